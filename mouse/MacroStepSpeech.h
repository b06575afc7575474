// What a screen reader says for one macro step: the step in words of the
// current language ("Key A pressed, after 20 ms", "Left button released"),
// not the arrows and abbreviations the step list draws. Any view of the
// steps answers its rows with this, so every list of steps reads alike.
#pragma once

#include <cstdint>
#include <string>

namespace tq {

// The text identifiers of the spoken words; ours, in every language file.
namespace StepSpeechText {
inline constexpr int32_t kKeyPressed = 968;    // "Key %s pressed"
inline constexpr int32_t kKeyReleased = 969;   // "Key %s released"
inline constexpr int32_t kButtonPressed = 970; // "%s pressed", a button name below
inline constexpr int32_t kButtonReleased = 971;
inline constexpr int32_t kLeftButton = 972;
inline constexpr int32_t kRightButton = 973;
inline constexpr int32_t kMiddleButton = 974;
inline constexpr int32_t kBackButton = 975;
inline constexpr int32_t kForwardButton = 976;
inline constexpr int32_t kWheelUp = 977;
inline constexpr int32_t kWheelDown = 978;
inline constexpr int32_t kPointerMoved = 979; // "Pointer moved %s", one or two of the four below
inline constexpr int32_t kUp = 980;           // "up %d"
inline constexpr int32_t kDown = 981;
inline constexpr int32_t kLeft = 982;
inline constexpr int32_t kRight = 983;
inline constexpr int32_t kPause = 984; // "Pause of %d ms"
inline constexpr int32_t kAfter = 985; // "%s, after %d ms"
} // namespace StepSpeechText

// type and value as a MacroEvent holds them; elapsedMs the pauses before the
// step, summed (the list's time column). Empty for an unknown type.
std::u16string MacroStepSpeech(int32_t type, int32_t value, int64_t elapsedMs);

} // namespace tq
