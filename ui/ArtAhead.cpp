#include "ui/detail/ArtAhead.h"

#include "ui/detail/Skin.h"
#include <QPainter>
#include <chrono>
#include <pthread.h>

namespace Tessel::detail {

namespace {

// Below this many pixels a picture draws in less time than a thread takes
// to start.
constexpr int kPixelsWorthAThread = 128 * 128;

bool IsOpaque(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

// Drawn as the control's paint draws it: the same hints, the same scale.
QImage DrawPicture(const ArtAhead::Key& key) {
    (void)pthread_setname_np(pthread_self(), "tq-art");
    QImage picture(key.pixels * key.pixelRatio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(key.pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(key.scale, key.scale);
    (void)DrawArt(painter, QRectF(QPointF(0, 0), key.design), key.file,
                  QColor::fromRgba(key.color));
    painter.end();
    // An opaque picture (the window's background) is copied where it is
    // shown, not blended pixel by pixel.
    if (IsOpaque(picture))
        (void)picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
}

} // namespace

void ArtAhead::Plan(const Key& key) {
    if (picture_.valid() && key == key_)
        return;
    key_ = key;
    // A drawing for the old key finishes on its own thread: dropping its
    // last handle would wait for it here, on the window's thread.
    if (picture_.valid())
        stale_.push_back(std::move(picture_));
    std::erase_if(stale_, [](const std::shared_future<QImage>& drawing) {
        return drawing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    picture_ = {};
    if (key.pixels.width() * key.pixels.height() < kPixelsWorthAThread ||
        ArtSize(key.file).isEmpty())
        return;
    // QPainter on a QImage is safe on any thread; the art draws no text.
    picture_ = std::async(std::launch::async, DrawPicture, key).share();
}

const QImage* ArtAhead::Picture(const Key& key) {
    if (!picture_.valid() || !(key == key_))
        return nullptr;
    return &picture_.get();
}

} // namespace Tessel::detail
