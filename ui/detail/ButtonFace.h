// The theme's plain button face, for the button kinds of several files.
#pragma once
#include "ui/detail/Canvas.h"

namespace Tessel::detail {

// state: 0 normal, 1 hover, 2 pressed, 3 disabled.
void DrawButtonFace(const Canvas& canvas, int state);

} // namespace Tessel::detail
