// What the fields of a macro and its steps mean (MacroDefinition and
// MacroEvent of the store), the limits that hold for them, and the texts the
// event list shows for each kind of step.
#pragma once

#include "store/Records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// MacroEvent::type.
namespace MacroStep {
inline constexpr int32_t Pause = 1;      // value: milliseconds
inline constexpr int32_t KeyDown = 2;    // value: virtual-key code
inline constexpr int32_t KeyUp = 3;      // value: virtual-key code
inline constexpr int32_t ButtonDown = 4; // value: mouse button bit
inline constexpr int32_t ButtonUp = 5;
// One wheel notch each. The step editor makes them in twos, as a button
// step's press and release: value kWheelFirst, then kWheelSecond.
inline constexpr int32_t WheelUp = 6;
inline constexpr int32_t WheelDown = 7;
inline constexpr int32_t MoveUp = 8; // value: distance
inline constexpr int32_t MoveDown = 9;
inline constexpr int32_t MoveLeft = 10;
inline constexpr int32_t MoveRight = 11;
inline constexpr int32_t MoveXY = 12; // value: PackMoveXY
} // namespace MacroStep

// MacroDefinition::play_type. Only the button code carries it to the mouse,
// which plays the two repeat modes itself.
namespace PlayType {
inline constexpr int32_t Repeat = 0;            // play play_times times
inline constexpr int32_t WhileHeld = 1;         // repeats while the button is held
inline constexpr int32_t UntilPressedAgain = 2; // repeats until the button is pressed again
} // namespace PlayType

// MacroDefinition::delay_type: which pauses a recording inserts.
namespace DelayType {
inline constexpr int32_t None = 0;
inline constexpr int32_t Measured = 1;
inline constexpr int32_t Fixed = 2; // delay_time before every event
} // namespace DelayType

// Mouse button bits of the button steps.
inline constexpr int32_t kMouseLeft = 1;
inline constexpr int32_t kMouseRight = 2;
inline constexpr int32_t kMouseMiddle = 4;
inline constexpr int32_t kMouseBackward = 8;
inline constexpr int32_t kMouseForward = 16;

// The macro page creates at most this many macros, and the mouse's macro
// image has room for as many.
inline constexpr int kMaxMacros = 32;
// A recording stops when the event list holds this many records, pauses included.
inline constexpr int kRecordLimit = 200;
inline constexpr int32_t kMinPauseMs = 1;
inline constexpr int32_t kMaxPauseMs = 15000;
inline constexpr int32_t kMinFixedDelayMs = 10;
inline constexpr int32_t kDefaultFixedDelayMs = 10;
inline constexpr int32_t kMaxFixedDelayMs = 15000;
inline constexpr int32_t kMinPlayTimes = 1;
inline constexpr int32_t kMaxPlayTimes = 255;
inline constexpr int32_t kMaxMoveMagnitude = 15;

// The values of the two wheel steps the step editor makes together.
inline constexpr int32_t kWheelFirst = 1;
inline constexpr int32_t kWheelSecond = 2;

// The names the event list shows for wheel steps.
inline constexpr std::u16string_view kScrollUp = u"Scroll Up";
inline constexpr std::u16string_view kScrollDown = u"Scroll Down";

// "LB", "RB", "MB", "Backward" or "Forward"; empty for any other value.
[[nodiscard]] std::u16string_view MouseButtonName(int32_t buttonBit);

// " -   %d ms".
[[nodiscard]] std::u16string PauseStepText(int32_t ms);
// "↓  %s" for a press, "↑  %s" for a release.
[[nodiscard]] std::u16string PressStepText(std::u16string_view name);
[[nodiscard]] std::u16string ReleaseStepText(std::u16string_view name);
// The text of a move step of types 8 to 11 ("↑  %d" ...); empty for other types.
[[nodiscard]] std::u16string MoveStepText(int32_t type, int32_t distance);

// A move by X and Y: magnitudes 0 to 15, X in bits 0-6 with bit 7 when it
// goes left, Y in bits 8-14 with bit 15 when it goes up.
struct MoveXYValue {
    int32_t x = 0;
    bool left = false;
    int32_t y = 0;
    bool up = false;
};
// Magnitudes outside 0 to 15 are limited to that range.
[[nodiscard]] int32_t PackMoveXY(const MoveXYValue& move);
[[nodiscard]] MoveXYValue UnpackMoveXY(int32_t value);
// "→  %d, ↓  %d" of a move just inserted with X and Y.
[[nodiscard]] std::u16string InsertedMoveXYText(int32_t x, int32_t y);
// "←  %s" or "→  %s" with X, then ",↑  %s" or ",↓  %s" with Y, as the move
// editor writes it (magnitudes limited as in PackMoveXY).
[[nodiscard]] std::u16string MoveXYText(const MoveXYValue& move);

// Earlier versions stored a wheel step as a button step (type 4 or 5) whose
// text names the wheel. Makes such a step the wheel step it means (type 6
// or 7, value kept); true when it changed. Steps read from the store or a
// file pass through this once, so nothing else reads meaning from a text.
bool UpgradeWheelStep(MacroEvent& event);
void UpgradeWheelSteps(std::span<MacroEvent> events);

// The step each step belongs with, or -1: a key or button press with the
// first later release of the same key or button not yet taken, and the two
// wheel steps the step editor makes together (kWheelFirst with the next
// kWheelSecond of the same direction).
[[nodiscard]] std::vector<int> PairSteps(std::span<const MacroEvent> events);

// True for a key or button press.
[[nodiscard]] bool IsPress(const MacroEvent& event);

// The releases that presses without one need, newest press first, to go at
// the end of the steps so that a macro never leaves a key or button held.
[[nodiscard]] std::vector<MacroEvent> MissingReleases(std::span<const MacroEvent> events);

// The number of presses without a release and releases without a press.
[[nodiscard]] size_t UnpairedCount(std::span<const MacroEvent> events);

} // namespace tq
