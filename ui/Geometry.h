// Plain geometry of the toolkit: rectangles and points in pixels of the
// dialog's client area, right and bottom exclusive.
#pragma once

namespace Tessel {

struct MPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MPoint&) const = default;
};

struct MRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    // Left and top edges belong to the rectangle, right and bottom do not.
    bool Contains(MPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const MRect&) const = default;
};

struct MSize {
    int width = 0;
    int height = 0;
    bool operator==(const MSize&) const = default;
};

} // namespace Tessel
