// Control and text identifiers of the performance page and of the device
// controls of the settings page (left-button lock, factory reset).
#pragma once

#include "ui/WindowIds.h"

namespace tq::perf {

// Performance page (DPI tab).
inline constexpr int kDpiCaption = 95;    // text 249
inline constexpr int kActiveCaption = 96; // text 171
inline constexpr int kDpiHelp = 97;       // tool tip 252
inline constexpr int kDpiReset = 98;      // tool tip 253
inline constexpr int kLightCaption = 99;  // text 260
inline constexpr int kFirstDpiLevel = 101;
inline constexpr int kLastDpiLevel = 106;
inline constexpr int kDpiSlider = 107;
inline constexpr int kSliderUp = 108;
inline constexpr int kSliderDown = 109;
inline constexpr int kRateCaption = 111; // text 255
inline constexpr int kRateHelp = 112;    // tool tip 256
inline constexpr int kRateReset = 113;   // tool tip 257
inline constexpr int kRate125 = 114;
inline constexpr int kRate1000 = 117;
inline constexpr int kDpiPanel = 118;      // ours: the panel behind the DPI levels
inline constexpr int kSettingsPanel = 119; // ours: the panel behind the other settings
inline constexpr int kLightArea = 121;
inline constexpr int kLightModeCaption = 122; // text 500
inline constexpr int kLightMode = 123;
inline constexpr int kSleepCaption = 125; // text 610
inline constexpr int kSleepLight = 126;
inline constexpr int kLiftCaption = 128; // text 560
inline constexpr int kLiftHelp = 129;    // tool tip 561
inline constexpr int kLift1mm = 130;
inline constexpr int kLift2mm = 131;
inline constexpr int kSensorCaption = 133; // text 573
inline constexpr int kSensorHelp = 134;
inline constexpr int kFirstSensor = 135;   // 135 to 137: texts 585 to 587
inline constexpr int kScrollCaption = 139; // text 600
inline constexpr int kScrollHelp = 140;    // tool tip 603
inline constexpr int kScrollStandard = 141;
inline constexpr int kScrollReversed = 142;
inline constexpr int kEsportsCaption = 144; // text 605
inline constexpr int kEsportsHelp = 145;    // tool tip 608
inline constexpr int kEsportsPerformance = 146;
inline constexpr int kEsportsPowerSaving = 147;
inline constexpr int kPalette = 148;      // ours: the colours of a level
inline constexpr int kUnsentMarker = 149; // ours: "Not yet written to the mouse"

// The key page's controls these settings reach (and kResponseTime,
// ui/WindowIds.h).
inline constexpr int kButtonOneSelector = 62;

// Settings page.
inline constexpr int kFactoryReset = 271;
inline constexpr int kLeftLock = 274;
inline constexpr int kDeviceSectionPanel = 280;  // ours
inline constexpr int kLeftLockCaption = 281;     // ours: text 275
inline constexpr int kFactoryResetCaption = 282; // ours: text 276

// Texts.
inline constexpr int kTextNotWritten = 750;
inline constexpr int kTextResetFailed = 751;
inline constexpr int kTextSliderName = 752;
inline constexpr int kTextStepUp = 753;
inline constexpr int kTextStepDown = 754;
inline constexpr int kTextLevelName = 755; // "DPI level %d"
inline constexpr int kTextHelpName = 776;  // "Help: %s"
inline constexpr int kTextPaletteName = 756;
inline constexpr int kTextPaletteOfLevel = 962; // "Colour of DPI level %d"
inline constexpr int kTextFirstSwatch = 757;    // 757 to 765: the swatches, the custom one last

} // namespace tq::perf
