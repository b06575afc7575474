// Pictures of windows written as PNG files quickly: each row filtered
// against the one above (the flat areas of a window pack well so) and packed
// at zlib's fastest level. Qt's writer tries every filter on every row,
// which took five times as long as drawing the window.
#pragma once
#include <QImage>
#include <QString>

namespace Tessel::detail {

// False when the file could not be written (nothing is left of it then).
[[nodiscard]] bool SavePng(const QImage& image, const QString& path);

} // namespace Tessel::detail
