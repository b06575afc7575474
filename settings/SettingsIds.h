// Controls of the settings page (tab 6).
#pragma once

namespace tq {

inline constexpr int kFirmwareLabel = 260; // the mouse's firmware version
inline constexpr int kReceiverLabel = 261; // the receiver's; "0.0.0" without one
inline constexpr int kSoftwareLabel = 262; // software version of config.xml
inline constexpr int kAutostartSwitch = 265;
inline constexpr int kLanguageCombo = 268;
inline constexpr int kMouseSettingsButton = 276; // opens the desktop's mouse settings

// Captions and panels of our own beside them.
inline constexpr int kFirmwareCaption = 263;
inline constexpr int kReceiverCaption = 264;
inline constexpr int kSoftwareCaption = 266;
inline constexpr int kAutostartCaption = 267;
inline constexpr int kLanguageCaption = 269;
inline constexpr int kMouseSettingsCaption = 270;
inline constexpr int kGeneralPanel = 277;
inline constexpr int kAboutPanel = 278;
inline constexpr int kAboutHeader = 279;

// The notification-area icon: its switch (on unless turned off here) and
// its caption, the last row of the general panel.
inline constexpr int kTrayIconSwitch = 296;
inline constexpr int kTrayIconCaption = 297;
// Below them where the desktop has no notification area to show it in.
inline constexpr int kTrayIconNote = 298;
// Its value in the settings file: 1 when the icon is turned off.
inline constexpr char kNoTrayIconValue[] = "NoTrayIcon";
inline constexpr int kTextTrayIconSwitch = 744;
inline constexpr int kTextNoNotificationArea = 987;

} // namespace tq
