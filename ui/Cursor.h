// Where the pointer is, where the platform tells it.
#pragma once
#include "ui/Geometry.h"
#include <optional>

namespace Tessel {

// The pointer in screen coordinates on X11; nothing on platforms that do
// not tell a program where the pointer is (Wayland, offscreen).
std::optional<MPoint> CursorPosition();

} // namespace Tessel
