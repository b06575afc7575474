#include "ui/detail/ArtAhead.h"

#include "ui/detail/SanitizerHandOff.h"
#include "ui/detail/Skin.h"
#include <QPainter>
#include <QRunnable>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <memory>

namespace Tessel::detail {

namespace {

// Below this many pixels a picture draws in less time than a thread takes
// to start.
constexpr int kPixelsWorthAThread = 128 * 128;

bool IsOpaque(const QImage& picture) {
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb all = 0xFF000000u;
        for (int x = 0; x < width; ++x)
            all &= line[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// Drawn as the control's paint draws it: the same hints, the same scale.
QImage DrawPicture(const ArtAhead::Key& key) {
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

std::atomic<int> gUnderWay{0};

// One drawing on a thread of Qt's pool, which deletes it once run. It is
// counted done before its picture is handed over, so whoever waited for the
// picture finds it counted.
class Drawing final : public QRunnable {
public:
    Drawing(const ArtAhead::Key& key, std::promise<QImage> drawn)
        : key_(key), drawn_(std::move(drawn)) {
        HandOver(this);
    }
    void run() override {
        TakeOver(this);
        QImage picture = DrawPicture(key_);
        --gUnderWay;
        drawn_.set_value(std::move(picture));
    }

private:
    ArtAhead::Key key_;
    std::promise<QImage> drawn_;
};

} // namespace

ArtAhead::~ArtAhead() {
    for (const std::shared_future<QImage>& drawing : stale_)
        drawing.wait();
    if (picture_.valid())
        picture_.wait();
}

void ArtAhead::Plan(const Key& key) {
    if (picture_.valid() && key == key_)
        return;
    key_ = key;
    // A drawing for an old key finishes on its own; the window's thread
    // does not wait for it here.
    std::erase_if(stale_, [](const std::shared_future<QImage>& drawing) {
        return drawing.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (picture_.valid())
        stale_.push_back(std::move(picture_));
    picture_ = {};
    if (key.pixels.width() * key.pixels.height() < kPixelsWorthAThread ||
        ArtSize(key.file).isEmpty())
        return;
    // On a thread of Qt's pool: the painter then fills on that thread alone
    // rather than handing each large fill out over the pool and waiting.
    // QPainter on a QImage is safe on any thread; the art draws no text.
    std::promise<QImage> drawn;
    picture_ = drawn.get_future().share();
    ++gUnderWay;
    QThreadPool::globalInstance()->start(new Drawing(key, std::move(drawn)));
}

int ArtAhead::DrawingsUnderWay() {
    return gUnderWay.load();
}

const QImage* ArtAhead::Picture(const Key& key) {
    if (!picture_.valid() || !(key == key_))
        return nullptr;
    return &picture_.get();
}

} // namespace Tessel::detail
