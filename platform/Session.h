// What kind of desktop session the program runs in.
#pragma once

namespace tq {

// True in a Wayland session (XDG_SESSION_TYPE is "wayland" or WAYLAND_DISPLAY
// is set). An X display there is XWayland: keys injected or heard through it
// reach only the programs that run under X11, not the Wayland ones.
[[nodiscard]] bool IsWaylandSession();

} // namespace tq
