/*
 * Turns macro steps into the texts of the event list, packs and unpacks moves by X and Y, and
 * matches each press with its release. PairSteps does the matching, and both MissingReleases and
 * UnpairedCount work from its result, so they agree on what counts as unpaired. Wheel steps still
 * stored as button steps must go through UpgradeWheelSteps first, since the pairing looks at type
 * and value and would take them for button presses. Nothing here keeps state between calls.
 */
#include "mouse/MacroModel.h"

#include "platform/Text.h"

#include <algorithm>

namespace tq {

namespace {

// A negative magnitude becomes 0, not its absolute value: the direction is carried by the left and
// up flags alone.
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

// X 5 to the left and Y 3 upwards give 5 + 768 = 773, then 901 with bit 7 and 33669 with bit 15.
// The limit of 15 keeps X clear of its direction bit and of Y's byte.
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

// Masks seven bits without applying the limit of 15, so a value not made by PackMoveXY can give
// magnitudes up to 127.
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

// A second call on the same step returns false, because its type is then no longer a button type.
bool UpgradeWheelStep(MacroEvent& event) {
    if (event.type != MacroStep::ButtonDown && event.type != MacroStep::ButtonUp)
        return false;
    if (event.desc.find(kScrollUp) != std::u16string::npos)
        event.type = MacroStep::WheelUp;
    else if (event.desc.find(kScrollDown) != std::u16string::npos)
        event.type = MacroStep::WheelDown;
    else
        return false;
    return true;
}

void UpgradeWheelSteps(std::span<MacroEvent> events) {
    for (MacroEvent& event : events)
        (void)UpgradeWheelStep(event);
}

bool IsPress(const MacroEvent& event) {
    return event.type == MacroStep::KeyDown || event.type == MacroStep::ButtonDown;
}

namespace {

// The type that ends what a step of this type starts, 0 when it starts
// nothing.
int32_t ClosingType(const MacroEvent& event) {
    switch (event.type) {
    case MacroStep::KeyDown:
        return MacroStep::KeyUp;
    case MacroStep::ButtonDown:
        return MacroStep::ButtonUp;
    case MacroStep::WheelUp:
    case MacroStep::WheelDown:
        return event.value == kWheelFirst ? event.type : 0;
    default:
        return 0;
    }
}

// A wheel step closes on the fixed second value, while a key or button must carry the same value
// as its press.
bool Closes(const MacroEvent& opening, const MacroEvent& step) {
    if (step.type != ClosingType(opening))
        return false;
    if (opening.type == MacroStep::WheelUp || opening.type == MacroStep::WheelDown)
        return step.value == kWheelSecond;
    return step.value == opening.value;
}

} // namespace

// Openings are taken in list order and each claims the first free match after it. With A down, A
// down, A up, A up, step 0 pairs with 2 and step 1 with 3. The search starts behind the opening,
// so a release that comes before its press stays at -1.
std::vector<int> PairSteps(std::span<const MacroEvent> events) {
    std::vector<int> partner(events.size(), -1);
    for (size_t i = 0; i < events.size(); ++i) {
        if (partner[i] >= 0 || ClosingType(events[i]) == 0)
            continue;
        for (size_t j = i + 1; j < events.size(); ++j) {
            if (partner[j] < 0 && Closes(events[i], events[j])) {
                partner[i] = static_cast<int>(j);
                partner[j] = static_cast<int>(i);
                break;
            }
        }
    }
    return partner;
}

std::vector<MacroEvent> MissingReleases(std::span<const MacroEvent> events) {
    const std::vector<int> partner = PairSteps(events);
    std::vector<MacroEvent> releases;
    // The test reads i before lowering it, so the unsigned index runs from the last step down to 0
    // and an empty list is skipped.
    for (size_t i = events.size(); i-- > 0;) {
        if (!IsPress(events[i]) || partner[i] >= 0)
            continue;
        // Copying the press keeps its value, which is what makes the release match the same key or
        // button. The record id is cleared so that the new step does not pass for the stored
        // press.
        MacroEvent release = events[i];
        release.record_id = 0;
        release.type =
            events[i].type == MacroStep::KeyDown ? MacroStep::KeyUp : MacroStep::ButtonUp;
        // "↓  A" becomes "↑  A".
        if (release.desc.starts_with(u"↓"))
            release.desc[0] = u'↑';
        releases.push_back(std::move(release));
    }
    return releases;
}

size_t UnpairedCount(std::span<const MacroEvent> events) {
    const std::vector<int> partner = PairSteps(events);
    size_t count = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const bool release =
            events[i].type == MacroStep::KeyUp || events[i].type == MacroStep::ButtonUp;
        // Wheel and move steps are not counted even when they have no partner. A down followed by
        // B up counts as 2.
        if ((IsPress(events[i]) || release) && partner[i] < 0)
            ++count;
    }
    return count;
}

} // namespace tq
