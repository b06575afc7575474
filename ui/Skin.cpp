/*
 * Supplies the interface's pictures in two ways: from image files and by drawing them with
 * QPainter. LoadSkin reads a file once and keeps the pixmap, and DrawSkinState paints one state
 * out of a strip of them. DrawArt chooses a drawing by the file's bare name, as ArtName gives it,
 * and ArtSize gives a natural size for many of those names. Small icons are drawn in 24 x 24 units
 * after OnGrid has set the transform, while the background, the mouse and the panel use the target
 * rectangle directly. DrawSkinState and DrawArt return false when they painted nothing, so a
 * caller can try something else.
 */
#include "ui/detail/Skin.h"

#include "ui/Manager.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Theme.h"
#include <QHash>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace Tessel::detail {

namespace {

// The format by the file's suffix: without one, Qt asks every image plug-in
// in turn (and loads each) to recognise the file.
const char* ImageFormat(const QString& path) {
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return "PNG";
    if (path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return "JPG";
    return nullptr;
}

// With the format known the reader looks for no other: left to detect it,
// it asks every plug-in to judge the content before its own PNG reader.
QPixmap ReadImage(const QString& path) {
    const char* format = ImageFormat(path);
    QImageReader reader(path, format);
    // Detection stays on only when the suffix gave no format.
    reader.setAutoDetectImageFormat(format == nullptr);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// An unreadable file is cached too, as a null pixmap, so it is not tried again, and a file changed
// on disk keeps its old picture. The cache has no lock: call this on the GUI thread, where pixmaps
// belong.
QPixmap LoadSkin(std::u16string_view file) {
    static QHash<QString, QPixmap> cache;
    const std::u16string path = Manager::SkinPath(file);
    if (path.empty())
        return {};
    const QString key = ToQString(path);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, ReadImage(key));
    return it.value();
}

bool DrawSkinState(QPainter& painter, const QRectF& target, const QPixmap& strip, int states,
                   int state) {
    if (strip.isNull())
        return false;
    // Fewer than one state counts as one, which also avoids dividing by zero, and a state outside
    // the strip falls back to the first.
    states = states < 1 ? 1 : states;
    state = state < 0 || state >= states ? 0 : state;
    // States lie side by side at equal widths: in a strip 90 wide with 3 states, state 2 is the
    // part from 60 to 90.
    const qreal w = static_cast<qreal>(strip.width()) / states;
    painter.drawPixmap(target, strip, QRectF(w * state, 0, w, strip.height()));
    return true;
}

// Turns "skin/tab_dpi.png" into "tab_dpi". The folder goes first, so a dot in a folder name is not
// taken for the suffix. The result points into the caller's text and must not outlive it.
std::u16string_view ArtName(std::u16string_view file) {
    const size_t slash = file.find_last_of(u"\\/");
    if (slash != std::u16string_view::npos)
        file.remove_prefix(slash + 1);
    const size_t dot = file.rfind(u'.');
    if (dot != std::u16string_view::npos)
        file = file.substr(0, dot);
    return file;
}

namespace {

QPen Stroke(const QColor& color, qreal width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Icons are drawn on a 24 x 24 grid scaled into the target.
void OnGrid(QPainter& p, const QRectF& target) {
    // The shorter side sets the scale and the icon is centred: a target 48 wide and 36 high gives
    // a scale of 1.5 and a left margin of 6. Pen widths grow with it, so a 1.8 stroke becomes 2.7.
    // The transform stays until the painter is restored.
    const qreal side = std::min(target.width(), target.height());
    p.translate(target.center().x() - side / 2, target.center().y() - side / 2);
    p.scale(side / 24.0, side / 24.0);
}

// The order matters: the gradient covers everything, the glow blends over it, and the opaque
// header band then hides any glow that reaches it.
void DrawBackground(QPainter& p, const QRectF& r) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, Argb(theme::kWindowTop));
    fill.setColorAt(1, Argb(theme::kWindowBottom));
    p.fillRect(r, fill);
    // A soft glow behind the page centre and the header band.
    const QPointF centre = r.center() + QPointF(0, 40);
    const qreal radius = r.width() * 0.45;
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(61, 155, 233, 34));
    glow.setColorAt(1, QColor(61, 155, 233, 0));
    // Beyond its radius the glow is transparent: blend only its square.
    p.fillRect(r.intersected(QRectF(centre - QPointF(radius, radius), QSizeF(2, 2) * radius)),
               glow);
    // The band is 108 high, or as high as the target when that is less.
    const qreal header = std::min<qreal>(108, r.height());
    QLinearGradient band(r.topLeft(), QPointF(r.left(), r.top() + header));
    band.setColorAt(0, QColor(0x16, 0x22, 0x2D));
    band.setColorAt(1, QColor(0x12, 0x1B, 0x24));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), header), band);
    p.setPen(QPen(QColor(0x23, 0x33, 0x41), 1));
    p.drawLine(QPointF(r.left(), r.top() + header), QPointF(r.right(), r.top() + header));
    p.setPen(QPen(QColor(0x2A, 0x3A, 0x48), 1));
    p.setBrush(Qt::NoBrush);
    // An outline of width 1 on the full rectangle would fall outside its right and bottom edges,
    // hence the -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void DrawHome(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    QPainterPath path;
    path.moveTo(3, 11);
    path.lineTo(12, 3.5);
    path.lineTo(21, 11);
    p.drawPath(path);
    QPainterPath body;
    body.moveTo(5.5, 9.5);
    body.lineTo(5.5, 20);
    body.lineTo(18.5, 20);
    body.lineTo(18.5, 9.5);
    p.drawPath(body);
    p.drawRect(QRectF(10, 14, 4, 6));
}

void DrawKeys(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    QPainterPath mouse;
    // A corner radius of 6 is half the width of 12, so both ends are round.
    mouse.addRoundedRect(QRectF(6, 2.5, 12, 19), 6, 6);
    p.drawPath(mouse);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 9.5));
    p.drawLine(QPointF(6, 9.5), QPointF(18, 9.5));
    // The brush is set only now, so the outline above stays hollow and just this small shape is
    // filled.
    p.setBrush(c);
    p.drawRoundedRect(QRectF(11, 5, 2, 3), 1, 1);
}

void DrawDpi(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. This
    // arc runs from 20 to 160 degrees over the top, the next from 200 to 340 along the bottom.
    p.drawArc(QRectF(3, 5, 18, 18), 20 * 16, 140 * 16);
    p.drawArc(QRectF(3, 5, 18, 18), 200 * 16, 140 * 16);
    p.drawLine(QPointF(12, 14), QPointF(17, 8.5));
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 14), 1.6, 1.6);
    for (int i = 0; i < 5; ++i) {
        // The dots stand at 200, 145, 90, 35 and -20 degrees. The sine is subtracted because y
        // grows downwards, so the middle dot, at 90, is at (12, 7.5), above the centre.
        const qreal a = (200 - i * 55) * std::numbers::pi / 180.0;
        p.drawPoint(QPointF(12 + 6.5 * std::cos(a), 14 - 6.5 * std::sin(a)));
    }
}

void DrawMacro(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    p.drawLine(QPointF(4, 6), QPointF(13, 6));
    p.drawLine(QPointF(4, 12), QPointF(11, 12));
    p.drawLine(QPointF(4, 18), QPointF(13, 18));
    QPainterPath play;
    play.moveTo(15, 8);
    play.lineTo(21, 12);
    play.lineTo(15, 16);
    play.closeSubpath();
    p.setBrush(c);
    p.drawPath(play);
}

void DrawGear(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen steps of 22.5 degrees alternate between radius 9 for a tooth and 7 for a gap.
        // Starting half a step back centres the first tooth on angle 0, from -11.25 to 11.25
        // degrees.
        const qreal a0 = (i * std::numbers::pi) / teeth - std::numbers::pi / (teeth * 2);
        const qreal a1 = a0 + std::numbers::pi / teeth;
        const qreal radius = i % 2 == 0 ? 9.0 : 7.0;
        const QPointF p0(12 + radius * std::cos(a0), 12 + radius * std::sin(a0));
        const QPointF p1(12 + radius * std::cos(a1), 12 + radius * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    p.drawPath(gear);
    p.drawEllipse(QPointF(12, 12), 3, 3);
}

void DrawSysButton(QPainter& p, std::u16string_view name, const QColor& c) {
    p.setPen(Stroke(c, 1.8));
    if (name == u"sysbtn_close") {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    } else if (name == u"sysbtn_min") {
        p.drawLine(QPointF(6, 15), QPointF(18, 15));
    } else if (name == u"sysbtn_maximize") {
        p.drawRect(QRectF(6, 6, 12, 12));
    } else {
        // Any other name that begins with sysbtn_ gets this square with the edge of a second one
        // behind it.
        p.drawRect(QRectF(6, 9, 9, 9));
        p.drawLine(QPointF(9, 6), QPointF(18, 6));
        p.drawLine(QPointF(18, 6), QPointF(18, 15));
    }
}

// The mouse seen from above: shell, split buttons, wheel, side buttons.
void DrawMouse(QPainter& p, const QRectF& r, const QColor& c) {
    const qreal w = r.width();
    const qreal h = r.height();
    // Places are given as fractions of the target, so the mouse stretches with it. In a target of
    // 220 x 340 at the origin, at(0.5, 0.02) is (110, 6.8).
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    QPainterPath shell;
    // Four curves run clockwise from the top centre and end where they began, so the fill has a
    // closed shape.
    shell.moveTo(at(0.5, 0.02));
    shell.cubicTo(at(0.9, 0.02), at(0.98, 0.25), at(0.96, 0.5));
    shell.cubicTo(at(0.94, 0.8), at(0.8, 0.98), at(0.5, 0.98));
    shell.cubicTo(at(0.2, 0.98), at(0.06, 0.8), at(0.04, 0.5));
    shell.cubicTo(at(0.02, 0.25), at(0.1, 0.02), at(0.5, 0.02));
    QLinearGradient fill(at(0, 0), at(1, 1));
    fill.setColorAt(0, QColor(0x1E, 0x2B, 0x37));
    fill.setColorAt(1, QColor(0x10, 0x18, 0x20));
    p.setBrush(fill);
    p.setPen(Stroke(c, 2));
    p.drawPath(shell);
    p.setBrush(Qt::NoBrush);
    // The inner lines use the same colour with a lower alpha, so they stay fainter than the shell.
    p.setPen(Stroke(QColor(c.red(), c.green(), c.blue(), 140), 1.5));
    p.drawLine(at(0.5, 0.03), at(0.5, 0.36));
    QPainterPath split;
    split.moveTo(at(0.05, 0.38));
    split.quadTo(at(0.5, 0.44), at(0.95, 0.38));
    p.drawPath(split);
    p.setPen(Stroke(Argb(theme::kAccent), 2));
    p.setBrush(QColor(61, 155, 233, 60));
    p.drawRoundedRect(QRectF(at(0.455, 0.1), at(0.545, 0.25)), w * 0.04, w * 0.04);
    p.setBrush(Qt::NoBrush);
    p.setPen(Stroke(QColor(c.red(), c.green(), c.blue(), 110), 1.5));
    p.drawRoundedRect(QRectF(at(0.02, 0.42), at(0.07, 0.5)), 3, 3);
    p.drawRoundedRect(QRectF(at(0.02, 0.53), at(0.07, 0.61)), 3, 3);
    p.setPen(Stroke(Argb(theme::kAccent), 3));
    p.drawLine(at(0.38, 0.9), at(0.62, 0.9));
}

// A circular arrow: back to the defaults.
void DrawReset(QPainter& p, const QColor& c) {
    p.setPen(Stroke(c, 2));
    const QRectF ring(5, 5, 14, 14);
    // The arc starts at the top and runs 280 degrees counterclockwise, which leaves a gap of 80
    // degrees at the upper right. The arrow head at the top points into that gap.
    p.drawArc(ring, 90 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(12, 1.5);
    head.lineTo(16, 5);
    head.lineTo(12, 8.5);
    p.drawPath(head);
}

// The slider's step buttons.
void DrawStep(QPainter& p, const QColor& c, bool plus) {
    // Both signs share the horizontal stroke; plus adds the vertical one.
    p.setPen(Stroke(c, 2.2));
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
    if (plus)
        p.drawLine(QPointF(12, 6), QPointF(12, 18));
}

// The record button's marks: a red dot to start, a red square to stop.
void DrawRecordMark(QPainter& p, bool stop) {
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(theme::kDanger));
    if (stop)
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
    else
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
}

void DrawChevron(QPainter& p, bool up, const QColor& c) {
    p.setPen(Stroke(c, 2));
    // Since y grows downwards, the upward tip at 8 is above its base at 15, and the downward tip
    // at 16 is below its base at 9.
    const qreal tip = up ? 8 : 16;
    const qreal base = up ? 15 : 9;
    p.drawLine(QPointF(6, base), QPointF(12, tip));
    p.drawLine(QPointF(12, tip), QPointF(18, base));
}

void DrawPanel(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Argb(theme::kBorder), 1));
    p.setBrush(Argb(theme::kPanelRaised));
    // The half pixel inset puts the border of width 1 on pixel centres, so its straight edges stay
    // sharp at whole coordinates.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace

// An unknown name draws nothing and returns false. The painter's transform, pen, brush and hints
// are the caller's again afterwards, because save and restore enclose every branch.
bool DrawArt(QPainter& painter, const QRectF& target, std::u16string_view file,
             const QColor& color) {
    const std::u16string_view name = ArtName(file);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon functions rely on starting without a brush: those that only set a pen would
    // otherwise fill their shapes with the caller's.
    painter.setBrush(Qt::NoBrush);
    bool drawn = true;
    if (name == u"background") {
        DrawBackground(painter, target);
    } else if (name == u"img_mouse") {
        DrawMouse(painter, target, color);
    } else if (name == u"img_area3") {
        DrawPanel(painter, target);
    } else if (name.starts_with(u"sysbtn_")) {
        OnGrid(painter, target);
        DrawSysButton(painter, name, color);
    } else if (name == u"btn_reset") {
        OnGrid(painter, target);
        DrawReset(painter, color);
    } else if (name == u"img_btn_addvalue" || name == u"img_btn_subtract") {
        OnGrid(painter, target);
        DrawStep(painter, color, name == u"img_btn_addvalue");
    } else if (name == u"icon_rec" || name == u"icon_stop_rec") {
        OnGrid(painter, target);
        DrawRecordMark(painter, name == u"icon_stop_rec");
    } else if (name == u"img_recorditem_up" || name == u"img_recorditem_down") {
        OnGrid(painter, target);
        // Grid drawings need OnGrid before them, as their coordinates run from 0 to 24 whatever
        // the target's size.
        DrawChevron(painter, name == u"img_recorditem_up", color);
    } else if (name.starts_with(u"tab_")) {
        // A tab name that matches none of the four below gets the gear, so every tab_ name draws
        // something.
        OnGrid(painter, target);
        if (name == u"tab_home")
            DrawHome(painter, color);
        else if (name == u"tab_key")
            DrawKeys(painter, color);
        else if (name == u"tab_dpi")
            DrawDpi(painter, color);
        else if (name == u"tab_macro")
            DrawMacro(painter, color);
        else
            DrawGear(painter, color);
    } else {
        drawn = false;
    }
    painter.restore();
    return drawn;
}

// A name without an entry gives an invalid size. That includes the record marks and the chevrons,
// which DrawArt can draw, so their size has to come from the caller.
QSize ArtSize(std::u16string_view file) {
    const std::u16string_view name = ArtName(file);
    if (name == u"background")
        return {1121, 780};
    if (name == u"img_mouse")
        return {220, 340};
    if (name == u"img_area3")
        return {300, 60};
    if (name.starts_with(u"sysbtn_"))
        return {20, 20};
    if (name.starts_with(u"tab_"))
        return {28, 28};
    if (name == u"btn_reset" || name == u"img_btn_addvalue" || name == u"img_btn_subtract")
        return {24, 24};
    return {};
}

} // namespace Tessel::detail
