/*
 * Keeps each profile's number as its combo item's data, which is how retitling, choosing and
 * reading back find a profile whatever its position. Build creates the controls without a place,
 * Layout positions them and Fill supplies the items. Controls are fetched by id on each call, and
 * a missing one is tolerated.
 */
#include "app/ProfileBar.h"

#include "app/ControlIds.h"
#include "i18n/Language.h"
#include "platform/Text.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

#include <vector>

namespace tq {

using namespace Tessel;

namespace {

constexpr uint32_t kCaptionColor = 0xFFB8D3EF;

} // namespace

void ProfileBar::Build() {
    if (auto* caption = window_.Create<MText>(kProfileCaption, {})) {
        caption->SetFontWidth(14);
        caption->SetAlignment(kAlignRight);
        caption->SetTextColor(kCaptionColor);
    }
    window_.Create<MComboBox>(kProfileCombo, {});
}

void ProfileBar::Layout(int right) {
    // Both controls hang from the right edge: with right at 1000 the caption spans 520 to 620 and
    // the combo box 630 to 810.
    if (MControl* caption = window_.GetControl(kProfileCaption))
        caption->SetRect({right - 480, 55, right - 380, 85});
    if (MControl* combo = window_.GetControl(kProfileCombo))
        combo->SetRect({right - 370, 52, right - 190, 88});
}

void ProfileBar::Fill(const ProfileChoices& choices) {
    auto* combo = window_.GetControl<MComboBox>(kProfileCombo);
    if (combo == nullptr)
        return;
    combo->RemoveAll();
    for (const ProfileChoice& item : choices.items)
        combo->AddItem(item.text, item.profile);
    // The list was emptied above, so the choice is made again once the items are back.
    combo->SelectData(choices.current);
}

// A profile's stored name is the number of its language text.
void ProfileBar::ApplyLanguage() {
    auto* combo = window_.GetControl<MComboBox>(kProfileCombo);
    std::vector<ProfileRecord> profiles;
    // With the store closed or no profile listed, the old titles stay.
    if (combo == nullptr || !store_.IsOpened() || store_.ListProfiles(profiles) <= 0)
        return;
    for (int position = 0; position < combo->GetCount(); ++position)
        for (const ProfileRecord& record : profiles)
            if (record.profile == combo->GetItemData(position))
                combo->SetItemText(position, LookUpText(ParseDecimal(record.name)));
}

bool ProfileBar::Choose(int32_t profile) {
    auto* combo = window_.GetControl<MComboBox>(kProfileCombo);
    return combo != nullptr && combo->IsEnabled() && combo->SelectData(profile);
}

bool ProfileBar::StoreChosen(int32_t profile) {
    if (store_.SetActiveProfile(profile))
        return true;
    // The refill puts the combo box back on the current profile of the refreshed list, with titles
    // in the present language.
    Fill(store_.RefreshProfileList([](int32_t id) { return LookUpText(id); }));
    return false;
}

std::optional<int32_t> ProfileBar::Chosen() const {
    auto* combo = window_.GetControl<MComboBox>(kProfileCombo);
    // Data below 1 is no profile number and counts as nothing chosen.
    if (combo == nullptr || combo->GetCurData() < 1)
        return std::nullopt;
    return static_cast<int32_t>(combo->GetCurData());
}

} // namespace tq
