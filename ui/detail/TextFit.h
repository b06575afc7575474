// Where controls shorten a text to their room: one place, so that the cut
// text recording (ui/TextFit.h) sees every cut.
#pragma once
#include "ui/TextFit.h"
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <string_view>

namespace Tessel {
class MControl;
}

namespace Tessel::detail {

void RecordCutText(const MControl& control, const QString& text);
// A text drawn by no control (a dialog's transient message), by its window.
void RecordCutText(std::u16string_view window, std::u16string_view kind, const QString& text);

// The text elided at the right to width; a cut is recorded for control.
QString FitText(const MControl& control, const QFontMetrics& metrics, const QString& text,
                int width);

// The largest pixel size, from the font's own down to smallest, at which text
// laid out with flags (word wrap) fits in room; smallest when none does, and
// then fits is false.
struct WrappedSize {
    int pixelSize = 0;
    bool fits = true;
};
WrappedSize FitWrappedText(QFont font, const QRect& room, int flags, const QString& text,
                           int smallest);

} // namespace Tessel::detail
