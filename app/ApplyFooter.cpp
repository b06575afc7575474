/*
 * Remembers the last state given to Show, so that a change of language or page can redraw the line
 * by calling Show again with the stored values. Build creates the two controls; the other methods
 * look them up by identifier and skip one that does not exist. A click comes back through
 * OnNotify, which runs the callback given to the constructor.
 */
#include "app/ApplyFooter.h"

#include "app/ControlIds.h"
#include "i18n/Language.h"
#include "ui/ButtonControls.h"
#include "ui/TextControls.h"

namespace tq {

using namespace Tessel;

namespace {

constexpr uint32_t kQuietColor = 0xFF6F8499;
constexpr uint32_t kUnsentColor = 0xFFF0B45A; // as the pages' markers

} // namespace

ApplyFooter::ApplyFooter(MDialog& window, std::function<void()> apply)
    : window_(window), apply_(std::move(apply)) {}

void ApplyFooter::Build() {
    if (auto* note = window_.Create<MText>(kFooter, {}, {})) {
        note->SetFontWidth(12);
        note->SetAlignment(kAlignCenter);
        note->SetTextColor(kQuietColor);
    }
    if (auto* apply = window_.Create<MButton>(kFooterApply, {}, {})) {
        apply->SetImage(u"img_button.png", 4);
        apply->SetVisible(false);
    }
}

// Left of the link button, the Apply button at the line's end.
void ApplyFooter::Layout(int right, int bottom) {
    // Left edge of a centred column 300 wide: with right at 1000 it is 350, so the note spans 190
    // to 680 and the button 690 to 800.
    const int column = (right - 300) / 2;
    if (MControl* note = window_.GetControl(kFooter))
        note->SetRect({column - 160, bottom - 40, column + 330, bottom - 10});
    if (MControl* apply = window_.GetControl(kFooterApply))
        apply->SetRect({column + 340, bottom - 42, column + 450, bottom - 8});
}

void ApplyFooter::ApplyLanguage() {
    if (auto* apply = window_.GetControl<MControlFont>(kFooterApply))
        apply->SetTitle(LookUpText(22));
    // Show looks its texts up anew; readGaps_ goes by value, so Show can move the copy back into
    // the member.
    Show(pending_, deviceReady_, storeProblem_, readGaps_);
}

// What could not be read is said beside the unsent changes, and never
// hidden behind a claim that the mouse holds the settings.
void ApplyFooter::Show(bool pending, bool deviceReady, bool storeProblem, std::u16string readGaps) {
    pending_ = pending;
    deviceReady_ = deviceReady;
    storeProblem_ = storeProblem;
    readGaps_ = std::move(readGaps);
    // Gaps count only with a mouse ready, while the unsent text also shows without one.
    const bool gaps = deviceReady && !readGaps_.empty();
    if (auto* note = window_.GetControl<MText>(kFooter)) {
        std::u16string line;
        if (pending)
            line = LookUpText(kTextFooterUnsent);
        if (gaps)
            line += (line.empty() ? u"" : u" ") + readGaps_;
        else if (!pending && deviceReady)
            line = LookUpText(kTextFooterOnMouse);
        note->SetTitle(line);
        note->SetTooltip(gaps ? line : std::u16string());
        note->SetTextColor(pending || gaps ? kUnsentColor : kQuietColor);
        note->SetVisible(!storeProblem);
    }
    if (MControl* apply = window_.GetControl(kFooterApply))
        apply->SetVisible(pending && deviceReady && !storeProblem && !pageHasApply_);
}

void ApplyFooter::SetPageHasApply(bool hasApply) {
    pageHasApply_ = hasApply;
    Show(pending_, deviceReady_, storeProblem_, readGaps_);
}

bool ApplyFooter::OnNotify(int id, int code) {
    if (id != kFooterApply)
        return false;
    // Other codes from the button are consumed too, without starting a write.
    if (code == kNotifyClick && apply_)
        apply_();
    return true;
}

} // namespace tq
