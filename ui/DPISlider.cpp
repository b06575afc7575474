/*
 * A slider with three things of its own: a drag made from code that notifies like the user's, Home
 * and End keys bound to the level span, and an accessible value worked out from the knob's
 * position.
 */
#include "ui/DPISlider.h"

#include <algorithm>
#include <string>

namespace Tessel {

DPISlider::DPISlider(MDialog& dialog, int id) : MSlider(dialog, id, kClassName) {
    SetRange(0, kTrackEnd);
}

void DPISlider::DragTo(int position) {
    if (!IsEnabled())
        return;
    // Both notifications carry GetPos(), the position SetPos left behind, not the argument.
    SetPos(position);
    Notify(kNotifyTextChanging, GetPos());
    Notify(kNotifyClick, GetPos());
}

bool DPISlider::OnKey(const KeyPress& key) {
    if (key.Plain(Key::kHome) || key.Plain(Key::kEnd)) {
        if (IsEnabled())
            MoveTo(key.key == Key::kHome ? kFirstLevelPosition : kLastLevelPosition);
        return true;
    }
    return MSlider::OnKey(key);
}

// The dots per inch the knob stands for, inside what a level may hold.
std::optional<AccessibleRange> DPISlider::GetAccessibleRange() const {
    // Position 130 clamps to 128 and is reported as 12800; position 0 becomes 200.
    const int position = std::clamp(GetPos(), kFirstLevelPosition, kLastLevelPosition);
    return AccessibleRange{kFirstLevelPosition * 100, kLastLevelPosition * 100, position * 100};
}

std::u16string DPISlider::AccessibleValue() const {
    const std::string digits = std::to_string(GetAccessibleRange()->value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace Tessel
