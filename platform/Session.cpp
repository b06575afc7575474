/*
 * Detects a Wayland session from the environment alone; either variable is enough, and an empty
 * WAYLAND_DISPLAY counts as unset.
 */
#include "platform/Session.h"

#include <cstdlib>
#include <string_view>

namespace tq {

bool IsWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (type != nullptr && std::string_view(type) == "wayland") ||
           (display != nullptr && *display != '\0');
}

} // namespace tq
