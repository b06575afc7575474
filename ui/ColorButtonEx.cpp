#include "ui/ColorButtonEx.h"

#include "ui/detail/Canvas.h"
#include "ui/detail/Theme.h"

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

ColorButtonEx::ColorButtonEx(MDialog& dialog, int id) : CRadioButton(dialog, id, kClassName) {
    SetAlignment(kAlignCenter);
}

void ColorButtonEx::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const QRectF r = QRectF(canvas.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Argb(checked_       ? theme::kAccent
                       : canvas.hover ? theme::kBorderHover
                                      : theme::kBorder),
                  1));
    QColor fill = Argb(theme::kAccent);
    fill.setAlpha(70);
    p.setBrush(checked_ ? fill : Argb(theme::kControl));
    p.drawRoundedRect(r, 6, 6);
    canvas.DrawTitle(*this, canvas.rect, checked_ ? QColor(Qt::white) : Argb(GetTextColor()));
}

} // namespace Tessel
