#include "ui/TextFit.h"

#include "ui/MControl.h"
#include "ui/MDialog.h"
#include "ui/detail/QtText.h"
#include "ui/detail/TextFit.h"
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace Tessel {

namespace {

std::atomic<bool> gRecording{false};

struct Recorded {
    std::mutex mutex;
    std::vector<CutText> texts;
};

Recorded& Cuts() {
    static Recorded recorded;
    return recorded;
}

} // namespace

void SetCutTextRecording(bool on) {
    gRecording.store(on);
}

bool IsCutTextRecording() {
    return gRecording.load();
}

std::vector<CutText> CutTexts() {
    std::lock_guard lock(Cuts().mutex);
    return Cuts().texts;
}

void ClearCutTexts() {
    std::lock_guard lock(Cuts().mutex);
    Cuts().texts.clear();
}

namespace detail {

namespace {

void Record(CutText cut) {
    std::lock_guard lock(Cuts().mutex);
    if (std::find(Cuts().texts.begin(), Cuts().texts.end(), cut) == Cuts().texts.end())
        Cuts().texts.push_back(std::move(cut));
}

} // namespace

void RecordCutText(const MControl& control, const QString& text) {
    if (gRecording.load())
        Record({control.GetDialog().GetTitle(), control.GetID(), control.GetClassName(),
                text.toStdU16String()});
}

void RecordCutText(std::u16string_view window, std::u16string_view kind, const QString& text) {
    if (gRecording.load())
        Record({std::u16string(window), 0, std::u16string(kind), text.toStdU16String()});
}

// Most texts fit: one measure tells, where eliding lays the text out and
// builds a copy whatever its width.
QString FitText(const MControl& control, const QFontMetrics& metrics, const QString& text,
                int width) {
    if (text.indexOf(u'\n') < 0 && metrics.horizontalAdvance(text) <= width)
        return text;
    QString fitted = metrics.elidedText(text, Qt::ElideRight, width);
    if (fitted != text)
        RecordCutText(control, text);
    return fitted;
}

namespace {

int WrappedHeight(QFont& font, int pixelSize, const QRect& room, int flags, const QString& text) {
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).boundingRect(room, flags, text).height();
}

} // namespace

// Each size measured is a font of its own for Qt to find and set up, so the
// search starts where the text's area says it fits (a wrapped text's height
// grows about with the square of its size) and steps from there, rather
// than trying every size down from the largest.
WrappedSize FitWrappedText(QFont font, const QRect& room, int flags, const QString& text,
                           int smallest) {
    const int largest = font.pixelSize();
    const int height = WrappedHeight(font, largest, room, flags, text);
    if (height <= room.height() || largest <= smallest)
        return {largest, height <= room.height()};
    const double scale = std::sqrt(std::max(0, room.height()) / static_cast<double>(height));
    int size = std::clamp(static_cast<int>(largest * scale), smallest, largest - 1);
    if (WrappedHeight(font, size, room, flags, text) <= room.height()) {
        while (size + 1 < largest &&
               WrappedHeight(font, size + 1, room, flags, text) <= room.height())
            ++size;
        return {size, true};
    }
    while (size > smallest) {
        --size;
        if (WrappedHeight(font, size, room, flags, text) <= room.height())
            return {size, true};
    }
    return {smallest, false};
}

} // namespace detail
} // namespace Tessel
