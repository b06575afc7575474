// The DPI page's slider: its position counts hundreds of dots per inch.
// The track runs from 0 to 130, a little past the 2 to 128 (200 to 12800)
// that a level may hold, so that both ends are easy to reach with the
// pointer; the page moves the knob back into that span. The keyboard stays
// inside it (Home 2, End 128), and a screen reader hears dots per inch in
// the range a level may hold.
#pragma once
#include "ui/ValueControls.h"

namespace Tessel {

class DPISlider : public MSlider {
public:
    static constexpr std::u16string_view kClassName = u"DPISlider";
    static constexpr int kTrackEnd = 130;
    static constexpr int kFirstLevelPosition = 2;
    static constexpr int kLastLevelPosition = 128;
    DPISlider(MDialog& dialog, int id);
    // No notification.
    void SetProgress(int position) { SetPos(position); }
    int GetProgress() const { return GetPos(); }
    // Acts as the user dragging the knob to position (26) and letting go
    // (2): what a drag and the step buttons report.
    void DragTo(int position);

    bool OnKey(const KeyPress& key) override;
    std::u16string AccessibleValue() const override;
    std::optional<AccessibleRange> GetAccessibleRange() const override;
};

} // namespace Tessel
