#include "ui/MControl.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Theme.h"
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <algorithm>

namespace Tessel {

// ---- ControlWidget -------------------------------------------------------

namespace detail {

ControlWidget::ControlWidget(MControl& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void ControlWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Canvas canvas{painter, rect(), hover_, pressed_, isEnabled()};
    owner_.Paint(canvas);
}

static MPoint ToPoint(const QPointF& p) {
    return {static_cast<int>(p.x()), static_cast<int>(p.y())};
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_.IsPassive())
        return event->ignore();
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
    owner_.OnPointerPress(ToPoint(event->position()));
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    if (owner_.IsPassive())
        return event->ignore();
    owner_.OnPointerMove(ToPoint(event->position()), pressed_);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_.IsPassive())
        return event->ignore();
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    pressed_ = false;
    update();
    const bool inside = rect().contains(event->position().toPoint());
    owner_.OnPointerRelease(ToPoint(event->position()), inside);
}

void ControlWidget::contextMenuEvent(QContextMenuEvent* event) {
    owner_.OnContextRequest({event->pos().x(), event->pos().y()});
}

void ControlWidget::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void ControlWidget::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

void ControlWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

// ---- Canvas ----------------------------------------------------------------

QFont Canvas::FontOf(const MControlFont& control) const {
    return MakeFont(control.GetFontName(), control.GetFontWidth(), control.bold_);
}

void Canvas::DrawTitle(const MControlFont& control, const QRect& r) const {
    QColor color = Argb(control.GetTextColor());
    if (!enabled)
        color.setAlpha(color.alpha() / 2);
    DrawTitle(control, r, color);
}

void Canvas::DrawTitle(const MControlFont& control, const QRect& r, const QColor& color) const {
    int flags = 0;
    switch (control.GetAlignment()) {
    case kAlignCenter:
        flags |= Qt::AlignHCenter;
        break;
    case kAlignRight:
        flags |= Qt::AlignRight;
        break;
    default:
        flags |= Qt::AlignLeft;
    }
    switch (control.GetVAlignment()) {
    case kVAlignTop:
        flags |= Qt::AlignTop;
        break;
    case kVAlignBottom:
        flags |= Qt::AlignBottom;
        break;
    default:
        flags |= Qt::AlignVCenter;
    }
    if (control.multiLine_)
        flags |= Qt::TextWordWrap;
    QString text = ToQString(control.GetTitle());
    QFont font = WithCjkFor(FontOf(control), text);
    // A wrapped text that does not fit shrinks rather than being cut off.
    if (control.multiLine_)
        while (font.pixelSize() > 9 &&
               QFontMetrics(font).boundingRect(r, flags, text).height() > r.height())
            font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(color);
    if (!control.multiLine_)
        text = painter.fontMetrics().elidedText(text, Qt::ElideRight, r.width());
    painter.drawText(r, flags, text);
}

} // namespace detail

// ---- MControl --------------------------------------------------------------

MControl::MControl(MDialog& dialog, int id, std::u16string_view className)
    : dialog_(dialog), id_(id), className_(className) {}

MControl::~MControl() = default;

void MControl::Attach(MControl* parent, detail::ControlWidget* widget) {
    parent_ = parent;
    widget_ = widget;
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    OnAttached();
}

void MControl::ApplyGeometry() {
    if (widget_ == nullptr)
        return;
    int x = rect_.left;
    int y = rect_.top;
    if (parent_ != nullptr) {
        x -= parent_->rect_.left;
        y -= parent_->rect_.top;
    }
    widget_->setGeometry(x, y, std::max(0, rect_.Width()), std::max(0, rect_.Height()));
    OnGeometryChanged();
    for (MControl* child : children_)
        child->ApplyGeometry();
}

void MControl::SetVisible(bool visible) {
    visible_ = visible;
    if (widget_ != nullptr)
        widget_->setVisible(visible && !rect_.IsEmpty());
}

void MControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_ != nullptr)
        widget_->setEnabled(enabled);
}

void MControl::SetRect(const MRect& rect) {
    rect_ = rect;
    ApplyGeometry();
    // A control without a rectangle stays out of sight until it gets one.
    SetVisible(visible_);
}

void MControl::SetTooltip(std::u16string_view text) {
    tooltip_ = text;
    if (widget_ != nullptr)
        widget_->setToolTip(detail::ToQString(text));
}

void MControl::UpdateControl() {
    if (widget_ != nullptr)
        widget_->update();
}

void MControl::AddMTimer() {
    dialog_.tickers_.push_back(this);
}

void MControl::Paint(detail::Canvas&) {}
void MControl::OnPointerPress(MPoint) {}
void MControl::OnPointerMove(MPoint, bool) {}
void MControl::OnPointerRelease(MPoint, bool) {}

void MControl::OnContextRequest(MPoint point) {
    Notify(kNotifyContextMenu, (static_cast<intptr_t>(point.y) << 16) | (point.x & 0xFFFF));
}

void MControl::Notify(int code, intptr_t param) {
    dialog_.DispatchNotify(id_, code, param);
}

// ---- MControlFont ----------------------------------------------------------

MControlFont::MControlFont(MDialog& dialog, int id, std::u16string_view className)
    : MControl(dialog, id, className), fontName_(Manager::GetFontName()),
      textColor_(detail::theme::kText) {}

void MControlFont::SetTitle(std::u16string_view title) {
    if (title_ == title)
        return;
    title_ = title;
    OnTitleChanged();
    UpdateControl();
}

void MControlFont::SetFont(std::u16string_view name, int size) {
    fontName_ = name;
    if (size > 0)
        fontSize_ = size;
    OnTitleChanged();
    UpdateControl();
}

void MControlFont::SetFontName(std::u16string_view name) {
    SetFont(name, 0);
}

void MControlFont::SetFontWidth(int size) {
    if (size > 0)
        fontSize_ = size;
    OnTitleChanged();
    UpdateControl();
}

void MControlFont::SetBold(bool bold) {
    bold_ = bold;
    UpdateControl();
}

void MControlFont::SetAlignment(int align) {
    align_ = align;
    UpdateControl();
}

void MControlFont::SetVAlignment(int valign) {
    valign_ = valign;
    UpdateControl();
}

void MControlFont::SetTextColor(uint32_t argb) {
    textColor_ = argb;
    UpdateControl();
}

void MControlFont::SetMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    UpdateControl();
}

} // namespace Tessel
