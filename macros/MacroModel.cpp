/*
 * Makes the display texts of macro steps and converts a two-axis move to and from the single
 * integer that stores it. The functions keep no state. PackMoveXY and UnpackMoveXY share one bit
 * layout and have to change together, while ScrollDirection depends on the wording of a step's
 * description.
 */
#include "macros/MacroModel.h"

#include "platform/Text.h"

#include <algorithm>

namespace tq {

namespace {

int32_t LimitMagnitude(int32_t magnitude) {
    return std::clamp(magnitude, 0, kMaxMoveMagnitude);
}

std::u16string Decimal(int32_t value) {
    return Format(u"%d", value);
}

} // namespace

std::u16string_view MouseButtonName(int32_t buttonBit) {
    switch (buttonBit) {
    case kMouseLeft:
        return u"LB";
    case kMouseRight:
        return u"RB";
    case kMouseMiddle:
        return u"MB";
    case kMouseBackward:
        return u"Backward";
    case kMouseForward:
        return u"Forward";
    default:
        return {};
    }
}

std::u16string PauseStepText(int32_t ms) {
    return Format(u" -   %d ms", ms);
}

std::u16string PressStepText(std::u16string_view name) {
    return Format(u"↓  %s", name);
}

std::u16string ReleaseStepText(std::u16string_view name) {
    return Format(u"↑  %s", name);
}

// A type that is not one of the four single-direction moves gives an empty text.
std::u16string MoveStepText(int32_t type, int32_t distance) {
    switch (type) {
    case MacroStep::MoveUp:
        return Format(u"↑  %d", distance);
    case MacroStep::MoveDown:
        return Format(u"↓  %d", distance);
    case MacroStep::MoveLeft:
        return Format(u"←  %d", distance);
    case MacroStep::MoveRight:
        return Format(u"→  %d", distance);
    default:
        return {};
    }
}

// The low byte holds x and the next byte y, each with its top bit as the direction. Left 5, up 3
// gives 5 + 768 = 773, then 901 with the left bit and 33669 with the up bit. Magnitudes are
// limited first so that a negative one cannot disturb the other fields.
int32_t PackMoveXY(const MoveXYValue& move) {
    int32_t value = LimitMagnitude(move.x) + 256 * LimitMagnitude(move.y);
    if (move.left) {
        value |= 0x80;
    }
    if (move.up) {
        value |= 0x8000;
    }
    return value;
}

// The inverse of PackMoveXY: 901 is 0x0385, which gives x 5 to the left and y 3 downwards.
MoveXYValue UnpackMoveXY(int32_t value) {
    MoveXYValue move;
    move.x = value & 0x7F;
    move.left = (value & 0x80) != 0;
    move.y = (value >> 8) & 0x7F;
    move.up = (value & 0x8000) != 0;
    return move;
}

std::u16string InsertedMoveXYText(int32_t x, int32_t y) {
    return Format(u"→  %d, ↓  %d", x, y);
}

std::u16string MoveXYText(const MoveXYValue& move) {
    const std::u16string x = Decimal(LimitMagnitude(move.x));
    const std::u16string y = Decimal(LimitMagnitude(move.y));
    std::u16string text = Format(move.left ? u"←  %s" : u"→  %s", x);
    text += Format(move.up ? u",↑  %s" : u",↓  %s", y);
    return text;
}

// The direction is read from the step's description, not its value, so changing those texts
// changes what counts as scrolling. Steps other than button presses and releases give 0.
int ScrollDirection(const MacroEvent& event) {
    if (event.type != MacroStep::ButtonDown && event.type != MacroStep::ButtonUp) {
        return 0;
    }
    if (event.desc.find(kScrollUp) != std::u16string::npos) {
        return 1;
    }
    if (event.desc.find(kScrollDown) != std::u16string::npos) {
        return -1;
    }
    return 0;
}

} // namespace tq
