// Controls of the pointer section of the settings page (tab 6), and the
// texts of our own it shows.
#pragma once

namespace tq {

inline constexpr int kSpeedSlider = 238;    // range 0-19: speed - 1
inline constexpr int kSpeedLabel = 241;     // speed 1-20
inline constexpr int kPrecisionCheck = 242; // enhance pointer precision
inline constexpr int kWheelSlider = 244;    // range 0-11, written only
inline constexpr int kWheelLinesEdit = 247;
inline constexpr int kWheelPageRadio = 248;    // one page per notch
inline constexpr int kWheelLinesRadio = 249;   // a number of lines
inline constexpr int kDoubleClickSlider = 251; // step 0-10 of the table
inline constexpr int kDoubleClickLabel = 254;  // milliseconds

// Captions and the panel of our own beside them.
inline constexpr int kPointerPanel = 236;
inline constexpr int kPointerHeader = 237;
inline constexpr int kSpeedCaption = 239;
inline constexpr int kSpeedSlow = 240;
inline constexpr int kSpeedFast = 243;
inline constexpr int kWheelCaption = 245;
inline constexpr int kWheelLinesCaption = 246;
inline constexpr int kDoubleClickCaption = 250;
inline constexpr int kDoubleClickSlow = 252;
inline constexpr int kDoubleClickFast = 253;
// "Not offered by this desktop", one per setting, shown where it applies.
inline constexpr int kSpeedNote = 255;
inline constexpr int kPrecisionNote = 256;
inline constexpr int kWheelNote = 257;
inline constexpr int kDoubleClickNote = 258;

inline constexpr int kTextNotOffered = 832;

} // namespace tq
