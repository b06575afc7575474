// The main window's control identifiers and private messages by name. The
// pages name their own controls in their folders; these are the ones the
// window itself creates, places or reacts to.
#pragma once

#include "ui/WindowIds.h"

namespace tq {

// Main frame.
inline constexpr int kBackground = 30;
inline constexpr int kPagePicture = 31; // hidden while the home page shows
inline constexpr int kTitleArea = 32;
inline constexpr int kLogo = 33;
inline constexpr int kTitlePicture = 34;
inline constexpr int kTitle = 35;
inline constexpr int kCloseButton = 36;
inline constexpr int kMinimizeButton = 37;
inline constexpr int kMaximizeButton = 38;
inline constexpr int kBattery = 40;
inline constexpr int kStatusLabel = 41; // connection state
inline constexpr int kVersionText = 42;
inline constexpr int kFooter = 43;       // a line of ours: what is on the mouse (ApplyFooter)
inline constexpr int kFooterApply = 94;  // Apply beside it while changes are not on the mouse
inline constexpr int kStoreNotice = 710; // in the footer's place while the store has a problem

// Tab layouts: one per page, 51 the home page's.
inline constexpr int kFirstLayout = 46;
inline constexpr int kHomeLayout = 51;

// Home page.
inline constexpr int kMousePicture = 52;
inline constexpr int kNoDevicePicture = 53;
inline constexpr int kNoDeviceText = 54;
inline constexpr int kInfoText = 56;

// The caption of the profile choice over the pages (kProfileCombo).
inline constexpr int kProfileCaption = 59;
// Ours: "Not yet written to the mouse" beside the read and write buttons.
inline constexpr int kNotWrittenMarker = 93;

// Pages by tab item identifier.
inline constexpr int kPageHome = 1;
inline constexpr int kPageKeys = 2;
inline constexpr int kPageDpi = 3;
inline constexpr int kPageMacros = 4;
inline constexpr int kPageSettings = 6;

// The layout that holds a page: items 1 to 6 map to 51, 46, 47, 48, 49, 50.
constexpr int LayoutOfPage(int page) {
    return page == kPageHome ? kHomeLayout : kFirstLayout + page - 2;
}

// Private window messages.
inline constexpr unsigned kMsgCommand = 0x0111; // WM_COMMAND
inline constexpr unsigned kMsgTrayCallback = 1690;
inline constexpr unsigned kMsgExternalExit = 1691;
inline constexpr unsigned kMsgTaskDone = 1714;
inline constexpr unsigned kMsgApplyLanguage = 2022;
// Ours: plug (wParam 1) or unplug (wParam 0) the simulated mouse, sent by a
// later start with --sim-plug or --sim-unplug; ignored without --simulate.
inline constexpr unsigned kMsgSimulatedPlug = 1790;
// The popup's one command, and the mouse messages of kMsgTrayCallback.
inline constexpr unsigned kCommandExit = 100;
inline constexpr unsigned kCommandShow = 101; // ours: the tray icon's menu
inline constexpr int kTrayLeftDown = 513;
inline constexpr int kTrayLeftDoubleClick = 515;
inline constexpr int kTrayRightUp = 517;
inline constexpr int kExternalExitCode = 610;

} // namespace tq
