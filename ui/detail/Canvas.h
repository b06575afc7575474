// What a control draws on: the painter, its local rectangle and its pointer
// state.
#pragma once
#include "ui/MControl.h"
#include <QPainter>
#include <QRect>

namespace Tessel::detail {

struct Canvas {
    QPainter& painter;
    QRect rect;
    bool hover = false;
    bool pressed = false;
    bool enabled = true;

    QFont FontOf(const MControlFont& control) const;
    // The control's title in r with its font, colour and alignment.
    void DrawTitle(const MControlFont& control, const QRect& r) const;
    void DrawTitle(const MControlFont& control, const QRect& r, const QColor& color) const;
};

} // namespace Tessel::detail
