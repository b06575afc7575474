/*
 * Asks Qt for the pointer on its xcb platform; on another one the result is empty.
 */
#include "ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Tessel {

std::optional<MPoint> CursorPosition() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return std::nullopt;
    const QPoint point = QCursor::pos();
    return MPoint{point.x(), point.y()};
}

} // namespace Tessel
