// Where controls shorten a text to their room: one place, so that the cut
// text recording (ui/TextFit.h) sees every cut.
#pragma once
#include "ui/TextFit.h"
#include <QFontMetrics>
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

} // namespace Tessel::detail
