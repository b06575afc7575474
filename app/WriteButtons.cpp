/*
 * Remembers two flags, shown_ and pending_, and applies them to controls looked up by id on each
 * call. A control that does not exist yet is skipped, and a later Apply brings it into line with
 * the remembered flags.
 */
#include "app/WriteButtons.h"

#include "app/ControlIds.h"
#include "buttons/KeyPageIds.h"
#include "i18n/Language.h"
#include "settings/PerformanceIds.h"
#include "ui/TextControls.h"

namespace tq {

using namespace Tessel;

namespace {

constexpr int kActionButtons[] = {kWriteButton, kReadButton, KeyPageId::kRestoreDefaults,
                                  KeyPageId::kImport, KeyPageId::kExport};

} // namespace

void WriteButtons::BuildMarker(MControl& keysLayout) {
    auto* marker = window_.Create<MText>(kNotWrittenMarker, {}, {}, &keysLayout);
    if (marker == nullptr)
        return;
    marker->SetFontWidth(13);
    marker->SetAlignment(kAlignRight);
    marker->SetTextColor(0xFFF0B45A);
    // Stays hidden until ShowPending, directly or through Apply, finds the write button visible
    // and changes pending.
    marker->SetVisible(false);
    marker->SetTitle(LookUpText(perf::kTextNotWritten));
}

void WriteButtons::Layout(float scale) {
    MControl* marker = window_.GetControl(kNotWrittenMarker);
    MControl* write = window_.GetControl(kWriteButton);
    if (marker == nullptr || write == nullptr)
        return;
    // At scale 1, a button with right edge 500 and top 300 puts the marker at {80, 270, 500, 296};
    // the gap of 4 is not scaled.
    const MRect button = write->GetRect();
    const int height = static_cast<int>(26.0f * scale);
    marker->SetRect({button.right - static_cast<int>(420.0f * scale), button.top - height - 4,
                     button.right, button.top - 4});
}

void WriteButtons::Show(bool shown) {
    shown_ = shown;
    Apply();
}

void WriteButtons::ShowPending(bool pending) {
    pending_ = pending;
    MControl* marker = window_.GetControl(kNotWrittenMarker);
    MControl* write = window_.GetControl(kWriteButton);
    if (marker != nullptr)
        marker->SetVisible(write != nullptr && write->IsVisible() && pending_);
}

void WriteButtons::Apply() {
    for (int id : kActionButtons)
        if (MControl* control = window_.GetControl(id))
            control->SetVisible(shown_);
    // Comes after the loop because ShowPending reads the write button's visibility, which the loop
    // has just set.
    ShowPending(pending_);
}

} // namespace tq
