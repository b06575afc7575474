// A large piece of the skin's vector art (the window's background, the
// mouse) takes a good part of a millisecond to draw: gradients over every
// pixel, curves with soft edges. Drawn ahead, on a thread of Qt's pool, into a
// picture of the control's size while the window is still being built, the
// first frame only copies it; later frames copy it too, until the size,
// scale or colour changes.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel::detail {

class ArtAhead {
public:
    ArtAhead() = default;
    // Waits for the drawings still under way: they use Qt's painting, which
    // must not outlive the application object that owns the picture.
    ~ArtAhead();
    ArtAhead(const ArtAhead&) = delete;
    ArtAhead& operator=(const ArtAhead&) = delete;

    struct Key {
        std::u16string file;
        QSize design;          // the control's size in design units
        QSize pixels;          // its widget's size
        double scale = 1;      // design units to pixels
        double pixelRatio = 1; // pixels to device pixels
        QRgb color = 0;
        bool operator==(const Key&) const = default;
    };

    // Starts drawing key's picture unless it is the one drawn or under way.
    // Small pictures are not worth a thread: they are drawn where shown.
    void Plan(const Key& key);
    // The picture drawn for key, once it is done; null when none was planned
    // for this key.
    const QImage* Picture(const Key& key);
    // Drawings of every picture still under way (what a closed window must
    // not leave behind).
    static int DrawingsUnderWay();

private:
    Key key_;
    std::shared_future<QImage> picture_;
    // Drawings for keys replaced before they were done.
    std::vector<std::shared_future<QImage>> stale_;
};

} // namespace Tessel::detail
