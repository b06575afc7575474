// Skin images from the program folder, and the toolkit's own drawings that
// stand in for them when a file is absent.
#pragma once
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <string_view>

namespace Tessel::detail {

// The image, or a null pixmap when the skin folder lacks it. Cached.
QPixmap LoadSkin(std::u16string_view file);

// Draws state `state` of a strip of `states` images side by side into
// target; false when the pixmap is null.
bool DrawSkinState(QPainter& painter, const QRectF& target, const QPixmap& strip, int states,
                   int state);

// The base name of an image file without folder and extension:
// "icon\tab_home.png" -> "tab_home".
std::u16string_view ArtName(std::u16string_view file);

// Draws the toolkit's own picture for an image name when it knows one;
// false otherwise.
bool DrawArt(QPainter& painter, const QRectF& target, std::u16string_view file,
             const QColor& color);

// The natural size of the toolkit's own picture; 0x0 when it has none.
QSize ArtSize(std::u16string_view file);

} // namespace Tessel::detail
