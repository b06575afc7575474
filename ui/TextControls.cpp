/*
 * Draws captions, still and animated pictures, and filled areas from the state their setters
 * store. MPicture shows the skin file when one loads; failing that, it looks for a picture that
 * ahead_ has drawn in advance, and only then draws the art during the paint. Planning and painting
 * build their key with the same ArtKey, which is what lets a planned picture be found again.
 * CGifPicture reuses image_ but paints for itself: SetRunState opens the file, so the image must
 * be set before it, OnTick moves frame_ on, and Paint shows that frame.
 */
#include "ui/TextControls.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/detail/ArtAhead.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Skin.h"
#include "ui/detail/Theme.h"
#include <QMovie>
#include <QPainterPath>
#include <memory>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

// ---- MText -------------------------------------------------------------------

MText::MText(MDialog& dialog, int id, std::u16string_view className)
    : MControlFont(dialog, id, className) {}

void MText::Paint(detail::Canvas& canvas) {
    canvas.DrawTitle(*this, canvas.rect);
}

// ---- MPicture ----------------------------------------------------------------

MPicture::MPicture(MDialog& dialog, int id, std::u16string_view className)
    : MControl(dialog, id, className), ahead_(std::make_unique<detail::ArtAhead>()) {}

// Defaulted here because the header only declares ArtAhead, and unique_ptr needs the complete type
// to delete it.
MPicture::~MPicture() = default;

void MPicture::SetImage(std::u16string_view file) {
    image_ = file;
    // Must follow the assignment, since the plan's key is built from image_.
    PlanArt();
    UpdateControl();
}

// Both the design size and the widget size are part of the key, so art planned for the old
// geometry no longer matches.
void MPicture::OnGeometryChanged() {
    PlanArt();
}

namespace {

// What the paint of picture draws its art for now: its place and size, the
// window's scale, the screen's pixel ratio.
detail::ArtAhead::Key ArtKey(const MPicture& picture) {
    const MRect& design = picture.GetRect();
    // Dereferenced below without a check, so callers need an attached widget; PlanArt tests for it
    // first.
    const QWidget* widget = picture.Widget();
    return {picture.GetImage(),
            QSize(design.Width(), design.Height()),
            widget->size(),
            picture.GetDialog().DisplayScale(),
            widget->devicePixelRatioF(),
            Argb(theme::kText).rgba()};
}

} // namespace

// Only art: a skin file is read (when shown), not drawn.
void MPicture::PlanArt() {
    if (!drawsArt_ || Widget() == nullptr || detail::ArtSize(image_).isEmpty() ||
        !Manager::SkinPath(image_).empty())
        return;
    ahead_->Plan(ArtKey(*this));
}

MSize MPicture::GetImageSize() const {
    if (image_.empty())
        return {};
    const QPixmap pixmap = detail::LoadSkin(image_);
    const QSize size = pixmap.isNull() ? detail::ArtSize(image_) : pixmap.size();
    return {size.width(), size.height()};
}

void MPicture::Paint(detail::Canvas& canvas) {
    if (image_.empty())
        return;
    const QPixmap pixmap = detail::LoadSkin(image_);
    if (!pixmap.isNull()) {
        // Stretches the file to the control's rectangle without keeping its proportions.
        canvas.painter.drawPixmap(canvas.rect, pixmap);
        return;
    }
    if (const QImage* picture = ahead_->Picture(ArtKey(*this))) {
        // Pixel for pixel onto the widget: the picture was drawn at its scale.
        // Without the smoothing hints Qt copies it as it is instead of
        // sampling each pixel through its scaled-drawing path.
        canvas.painter.save();
        // Drops the canvas's own transform, so that (0, 0) is the widget's corner and no scale is
        // applied a second time.
        canvas.painter.resetTransform();
        canvas.painter.setRenderHint(QPainter::Antialiasing, false);
        canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        canvas.painter.drawImage(QPointF(0, 0), *picture);
        canvas.painter.restore();
        return;
    }
    detail::DrawArt(canvas.painter, canvas.rect, image_, Argb(theme::kText));
}

// ---- CGifPicture -------------------------------------------------------------

struct CGifPicture::Movie {
    // Owned through the raw movie_ pointer, which keeps QMovie out of the header.
    std::unique_ptr<QMovie> movie;
};

CGifPicture::CGifPicture(MDialog& dialog, int id) : MPicture(dialog, id, kClassName) {
    drawsArt_ = false;
}

CGifPicture::~CGifPicture() {
    delete movie_;
}

// The file is opened once, even when run is false, and a call that finds no path leaves the next
// one to try again. frame_ is kept, so a run stopped midway resumes where it was.
void CGifPicture::SetRunState(bool run, bool loopOnce) {
    running_ = run;
    loopOnce_ = loopOnce;
    if (movie_ == nullptr && !image_.empty()) {
        const std::u16string path = Manager::SkinPath(image_);
        if (!path.empty()) {
            movie_ = new Movie{std::make_unique<QMovie>(detail::ToQString(path))};
            // A count of 0, from an invalid file or an unknown length, makes Paint fall back to
            // the arc.
            frameCount_ = movie_->movie->isValid() ? movie_->movie->frameCount() : 0;
        }
    }
}

void CGifPicture::OnTick() {
    if (!running_)
        return;
    const int frames = frameCount_ > 0 ? frameCount_ : 36;
    // A single pass stops on its last frame: with 12 frames, the tick that finds frame_ at 11 ends
    // the run and leaves 11 showing.
    if (loopOnce_ && frame_ + 1 >= frames) {
        running_ = false;
        return;
    }
    frame_ = (frame_ + 1) % frames;
    UpdateControl();
}

void CGifPicture::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    if (movie_ != nullptr && frameCount_ > 0) {
        // The QMovie is never started; ticks set the pace, not the delays stored in the file.
        movie_->movie->jumpToFrame(frame_);
        p.drawPixmap(canvas.rect, movie_->movie->currentPixmap());
        return;
    }
    // A spinning arc: one turn per 36 ticks.
    const int side = std::min(canvas.rect.width(), canvas.rect.height()) - 24;
    const QRectF ring(canvas.rect.center().x() - side / 2.0, canvas.rect.center().y() - side / 2.0,
                      side, side);
    p.setPen(QPen(Argb(theme::kBorder), 5));
    p.drawEllipse(ring);
    QPen arc(Argb(theme::kAccent), 5);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock, so the minus
    // sign turns it clockwise. Frame 9 starts at -1440, which is six o'clock, and the arc spans
    // 100 degrees.
    p.drawArc(ring, -frame_ * 10 * 16, 100 * 16);
}

// ---- CArea, CRoundArea -------------------------------------------------------

CArea::CArea(MDialog& dialog, int id, std::u16string_view className)
    : MControl(dialog, id, className) {}

void CArea::SetBkColor(uint32_t argb) {
    color_ = argb;
    UpdateControl();
}

void CArea::SetBorderColor(uint32_t argb) {
    border_ = argb;
    UpdateControl();
}

void CArea::Paint(detail::Canvas& canvas) {
    if (color_ == 0 && border_ == 0)
        return;
    QPainter& p = canvas.painter;
    p.setPen(border_ != 0 ? QPen(Argb(border_), 1) : Qt::NoPen);
    p.setBrush(color_ != 0 ? QBrush(Argb(color_)) : Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel border, which is centred on its path, inside the
    // rectangle.
    p.drawRoundedRect(QRectF(canvas.rect).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
}

CRoundArea::CRoundArea(MDialog& dialog, int id) : CArea(dialog, id, kClassName) {
    radius_ = 10;
}

void CRoundArea::SetRadius(int radius) {
    radius_ = radius < 0 ? 0 : radius;
    UpdateControl();
}

} // namespace Tessel
