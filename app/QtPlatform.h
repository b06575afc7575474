// Which Qt platform plug-in the window runs on, chosen before Qt starts.
// In a Wayland session with XWayland the window runs on X11 on purpose:
// emoji typing reaches X11 programs there (XTest), the window draws and
// behaves as on any X11 desktop, and no Wayland plug-in is needed, so Qt
// prints no warning for a missing one. A platform that QT_QPA_PLATFORM
// names, or that a Wayland session without XWayland needs, must be
// installed: Qt aborts without one, so the start ends with one line first.
#pragma once
#include <string>

namespace tq {

// Sets QT_QPA_PLATFORM to xcb in a Wayland session with XWayland unless
// the user chose a platform. Returns why Qt could not start (the message
// for standard error), empty when it can.
[[nodiscard]] std::string ChooseQtPlatform();

} // namespace tq
