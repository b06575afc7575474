/*
 * Ties toolkit controls to the Qt widgets that show them. ControlWidget turns Qt's events into
 * calls on its MControl, with points in design units; Canvas draws titles; MControl keeps the
 * state and passes it on to the widget. Setters store their value first and touch the widget only
 * if there is one, so they may run before Attach. What a control reports leaves through Notify,
 * which hands its id, a code and a parameter to the dialog.
 */
#include "ui/MControl.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/TextControls.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlAccessible.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace Tessel {

// ---- ControlWidget -------------------------------------------------------

namespace detail {

namespace {

// The keys the controls handle by name; any other key travels as its text.
constexpr std::pair<int, Key> kNamedKeys[] = {
    {Qt::Key_Space, Key::kSpace},   {Qt::Key_Return, Key::kReturn},
    {Qt::Key_Enter, Key::kReturn},  {Qt::Key_Escape, Key::kEscape},
    {Qt::Key_Tab, Key::kTab},       {Qt::Key_Backtab, Key::kBacktab},
    {Qt::Key_Left, Key::kLeft},     {Qt::Key_Right, Key::kRight},
    {Qt::Key_Up, Key::kUp},         {Qt::Key_Down, Key::kDown},
    {Qt::Key_Home, Key::kHome},     {Qt::Key_End, Key::kEnd},
    {Qt::Key_PageUp, Key::kPageUp}, {Qt::Key_PageDown, Key::kPageDown},
    {Qt::Key_F2, Key::kF2},         {Qt::Key_F4, Key::kF4},
    {Qt::Key_Delete, Key::kDelete}, {Qt::Key_Backspace, Key::kBackspace},
};

} // namespace

// A key missing from the table keeps Key::kOther and is known only by its text.
KeyPress ToKeyPress(const QKeyEvent& event) {
    KeyPress key;
    for (const auto& [qtKey, named] : kNamedKeys)
        if (event.key() == qtKey)
            key.key = named;
    const Qt::KeyboardModifiers mods = event.modifiers();
    key.ctrl = mods.testFlag(Qt::ControlModifier);
    key.shift = mods.testFlag(Qt::ShiftModifier);
    key.alt = mods.testFlag(Qt::AltModifier);
    key.repeat = event.isAutoRepeat();
    const QString text = event.text();
    // Only a single printable UTF-16 unit is passed on. Control characters, such as the one Return
    // produces, and characters that need a surrogate pair leave text at 0.
    if (text.size() == 1 && text.at(0).isPrint())
        key.text = text.at(0).unicode();
    return key;
}

ControlWidget::ControlWidget(MControl& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    InstallAccessibility();
    // Without tracking, Qt sends moves only while a button is held, and OnPointerMove would miss
    // plain hovering.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void ControlWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The kinds draw in design units; the dialog's display scale maps them.
    const double scale = owner_.GetDialog().DisplayScale();
    painter.scale(scale, scale);
    // Paint works from the unscaled size: a 100 by 40 control at scale 1.5 fills 150 by 100 * 0.6
    // = 60 pixels but still sees 100 by 40.
    const MRect& design = owner_.GetRect();
    Canvas canvas{painter, QRect(0, 0, design.Width(), design.Height()), hover_, pressed_,
                  isEnabled()};
    owner_.Paint(canvas);
    // Drawn after Paint so the ring lies on top. The inset of 1 keeps the 2 wide pen, centred on
    // its path, inside the rectangle.
    if (ShowsFocusRing()) {
        const MRect r = owner_.FocusRingRect();
        painter.setPen(QPen(Argb(theme::kAccentHover), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(r.left, r.top, r.Width(), r.Height()).adjusted(1, 1, -1, -1),
                                5, 5);
    }
}

void ControlWidget::keyPressEvent(QKeyEvent* event) {
    // A disabled control takes no key, so the event travels on to the parent widget.
    if (isEnabled() && owner_.OnKey(ToKeyPress(*event)))
        return event->accept();
    // Not ours: the container, then the dialog, hear it.
    event->ignore();
}

void ControlWidget::focusInEvent(QFocusEvent* event) {
    // A click gives the focus without the ring; Tab and the arrows show it.
    ring_ = event->reason() != Qt::MouseFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void ControlWidget::focusOutEvent(QFocusEvent* event) {
    ring_ = false;
    update();
    QWidget::focusOutEvent(event);
}

// The fraction is cut off: at scale 1.5, pixel 100 becomes design unit 66.
MPoint ControlWidget::ToPoint(const QPointF& p) const {
    const double scale = owner_.GetDialog().DisplayScale();
    return {static_cast<int>(p.x() / scale), static_cast<int>(p.y() / scale)};
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent widget, so a passive label or picture does not block
    // what it lies on.
    if (owner_.IsPassive())
        return event->ignore();
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
    // A radio button that is not its group's Tab stop still takes the focus
    // when clicked, as the keyboard's place follows the pointer's.
    if (focusPolicy() == Qt::NoFocus && IsActedOn(owner_.AccessibleRole()))
        setFocus(Qt::MouseFocusReason);
    owner_.OnPointerPress(ToPoint(event->position()));
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    if (owner_.IsPassive())
        return event->ignore();
    // pressed_ tells a drag from a hover. Qt keeps sending moves to the pressed widget outside its
    // bounds, so the point may be negative or beyond the size.
    owner_.OnPointerMove(ToPoint(event->position()), pressed_);
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (owner_.IsPassive())
        return event->ignore();
    // A release counts only if the press began here.
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before the handler is called, so a repaint while it runs already shows the control
    // as released.
    pressed_ = false;
    update();
    const bool inside = rect().contains(event->position().toPoint());
    owner_.OnPointerRelease(ToPoint(event->position()), inside);
}

// The second press counts as a press of its own too (its release clicks).
void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends a double click in place of the second press. Without this call pressed_ would stay
    // false and the release that follows would be dropped.
    mousePressEvent(event);
    if (!owner_.IsPassive() && event->button() == Qt::LeftButton)
        owner_.OnPointerDoubleClick(ToPoint(event->position()));
}

void ControlWidget::contextMenuEvent(QContextMenuEvent* event) {
    owner_.OnContextRequest(ToPoint(event->pos()));
}

void ControlWidget::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void ControlWidget::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}

// Canvas carries the enabled state, so a change of it needs a repaint.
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
    // Disabled text is drawn at half its own opacity: alpha 255 becomes 127.
    if (!enabled)
        color.setAlpha(color.alpha() / 2);
    DrawTitle(control, r, color);
}

// A wrapped text that does not fit shrinks down to this size, no further.
constexpr int kSmallestWrappedPixels = 9;

// Turns the control's alignment into Qt flags, then makes the text fit: wrapped text by a smaller
// font, a single line through FitText. Alignment values not listed here fall back to left and to
// the vertical centre.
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
    // Set before the fitting below, which measures with the same flags that drawText uses.
    if (control.multiLine_)
        flags |= Qt::TextWordWrap;
    QString text = ToQString(control.GetTitle());
    QFont font = WithCjkFor(FontOf(control), text);
    // A wrapped text that does not fit shrinks rather than being cut off.
    if (control.multiLine_) {
        const WrappedSize fitted = FitWrappedText(font, r, flags, text, kSmallestWrappedPixels);
        font.setPixelSize(fitted.pixelSize);
        if (!fitted.fits)
            RecordCutText(control, text);
    }
    // Has to precede FitText, which measures with the painter's current font.
    painter.setFont(font);
    painter.setPen(color);
    if (!control.multiLine_)
        text = FitText(control, painter.fontMetrics(), text, r.width());
    painter.drawText(r, flags, text);
}

} // namespace detail

// ---- MControl --------------------------------------------------------------

MControl::MControl(MDialog& dialog, int id, std::u16string_view className)
    : dialog_(dialog), id_(id), className_(className) {}

MControl::~MControl() = default;

// Stores both pointers before UpdateFocusPolicy and OnAttached, which may use them. Each call with
// a parent appends to its children_, so a control should be attached once.
void MControl::Attach(MControl* parent, detail::ControlWidget* widget) {
    parent_ = parent;
    widget_ = widget;
    if (parent_ != nullptr)
        parent_->children_.push_back(this);
    // Widgets join the focus chain as they are made: Tab follows creation.
    UpdateFocusPolicy();
    OnAttached();
}

// TakesFocus is asked afresh here, and the setters for title, tooltip and accessible name call
// this after their change.
void MControl::UpdateFocusPolicy() {
    if (widget_ != nullptr)
        widget_->setFocusPolicy(TakesFocus() ? Qt::StrongFocus : Qt::NoFocus);
}

void MControl::ApplyGeometry() {
    if (widget_ == nullptr)
        return;
    // Edges are scaled, not sizes, so neighbours stay flush at any scale.
    int x = ToPixels(rect_.left);
    // At scale 1.25, edges 10 and 21 land on 13 and 26, a width of 13, and a neighbour starting at
    // 21 also starts at 26. Scaling the width 11 by itself would give 14 and overlap it by a
    // pixel.
    int y = ToPixels(rect_.top);
    const int right = ToPixels(rect_.right);
    const int bottom = ToPixels(rect_.bottom);
    const int width = std::max(0, right - x);
    const int height = std::max(0, bottom - y);
    // rect_ is in dialog coordinates, but Qt places a child relative to its parent. Subtracting
    // the parent's rounded edge cancels the parent's own rounding, so the child lands on its exact
    // dialog pixel.
    if (parent_ != nullptr) {
        x -= ToPixels(parent_->rect_.left);
        y -= ToPixels(parent_->rect_.top);
    }
    widget_->setGeometry(x, y, width, height);
    OnGeometryChanged();
    // A child's offset depends on this control's edges, so it is worked out again although its own
    // rect_ has not changed.
    for (MControl* child : children_)
        child->ApplyGeometry();
}

int MControl::ToPixels(int value) const {
    return static_cast<int>(std::lround(value * dialog_.DisplayScale()));
}

// Not an exact inverse, as both ways round: at scale 0.5, 3 becomes 2 pixels, which come back as
// 4.
int MControl::FromPixels(int value) const {
    return static_cast<int>(std::lround(value / dialog_.DisplayScale()));
}

void MControl::SetVisible(bool visible) {
    // Keeps what the caller asked for even while an empty rectangle hides the widget; SetRect
    // applies it again later.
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
    UpdateFocusPolicy();
    AnnounceName();
}

// The reason given is not the mouse's, so focusInEvent turns the focus ring on.
void MControl::SetFocus() {
    if (widget_ != nullptr)
        widget_->setFocus(Qt::OtherFocusReason);
}

// Climbs from the focused widget towards the root. Meeting this control's widget or its focus
// proxy first means yes; meeting another control's widget first means the focus belongs to that
// one.
bool MControl::HasFocus() const {
    if (widget_ == nullptr)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    // A field of the control's own counts (a DPI level's value being
    // edited), a control inside a container does not.
    for (const QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        if (w == widget_ || w == widget_->focusProxy())
            return true;
        if (dynamic_cast<const detail::ControlWidget*>(w) != nullptr)
            return false;
    }
    return false;
}

void MControl::SetAccessibleName(std::u16string_view name) {
    accessibleName_ = name;
    UpdateFocusPolicy();
    AnnounceName();
}

AccessRole MControl::AccessibleRole() const {
    return IsPassive() ? AccessRole::kDecoration : AccessRole::kGroup;
}

// An explicit name wins over the tooltip, and the tooltip over the caption found nearby.
std::u16string MControl::AccessibleName() const {
    if (!accessibleName_.empty())
        return accessibleName_;
    if (!tooltip_.empty())
        return tooltip_;
    // Only what a user acts on is called by the text beside it; a panel
    // or a picture is not.
    return IsActedOn(AccessibleRole()) ? CaptionText() : std::u16string{};
}

// Left empty when the tooltip already serves as the name, so a screen reader does not say it
// twice.
std::u16string MControl::AccessibleDescription() const {
    return GetTooltip() != AccessibleName() ? GetTooltip() : std::u16string();
}

AccessibleItem MControl::AccessibleItemAt(int) const {
    return {};
}

bool MControl::OnKey(const KeyPress&) {
    return false;
}

// In the control's own coordinates, hence the origin of 0 and not rect_ itself.
MRect MControl::FocusRingRect() const {
    return {0, 0, rect_.Width(), rect_.Height()};
}

void MControl::AnnounceValue() {
    if (widget_ != nullptr)
        detail::AnnounceValue(widget_);
}

void MControl::AnnounceState() {
    if (widget_ != nullptr)
        detail::AnnounceState(widget_);
}

void MControl::AnnounceName() {
    if (widget_ != nullptr)
        detail::AnnounceName(widget_);
}

void MControl::AnnounceItems() {
    if (widget_ != nullptr)
        detail::AnnounceItems(widget_);
}

// Pages put a text before a switch or a combo on the same row, or above a
// field; that text is what the control is called.
std::u16string MControl::CaptionText() const {
    const MText* best = nullptr;
    bool bestBeside = false;
    // For a control from y 100 to 130 with left edge 200, a text from y 105 to 125 ending at x 190
    // is beside it, as it spans the middle, 115. A text ending at y 97 that overlaps it sideways
    // is above it. Both tests allow 4 units of overlap.
    const int middle = (rect_.top + rect_.bottom) / 2;
    for (MControl* control : dialog_.Controls()) {
        auto* text = dynamic_cast<const MText*>(control);
        if (text == nullptr || text == this || text->parent_ != parent_ || !text->visible_ ||
            text->GetTitle().empty() || text->rect_.IsEmpty())
            continue;
        const MRect& r = text->rect_;
        const bool beside = r.top <= middle && middle < r.bottom && r.right <= rect_.left + 4;
        const bool above = r.bottom <= rect_.top + 4 && rect_.top - r.bottom < 40 &&
                           r.left < rect_.right && rect_.left < r.right;
        // A text beside the control beats any text above it. Among those beside, the one reaching
        // furthest right wins; among those above, the lowest. On a tie the earlier control in the
        // dialog's list stays.
        if (beside && (!bestBeside || r.right > best->rect_.right)) {
            best = text;
            bestBeside = true;
        } else if (above && !bestBeside && (best == nullptr || r.bottom > best->rect_.bottom)) {
            best = text;
        }
    }
    return best != nullptr ? best->GetTitle() : std::u16string{};
}

void MControl::UpdateControl() {
    if (widget_ != nullptr)
        widget_->update();
}

// Each call adds an entry to the dialog's list, so a control calling it twice is listed twice.
void MControl::AddMTimer() {
    dialog_.tickers_.push_back(this);
}

// These do nothing by default, so a kind of control overrides only the events it needs.
void MControl::Paint(detail::Canvas&) {}
void MControl::OnPointerPress(MPoint) {}
void MControl::OnPointerMove(MPoint, bool) {}
void MControl::OnPointerRelease(MPoint, bool) {}

void MControl::OnContextRequest(MPoint point) {
    // Packs y above the low 16 bits and x into them: x 5, y 2 gives 131077. The mask keeps a
    // negative x from overwriting the y part.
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
    // Setting the same title again skips the hook, the repaint and the announcement.
    if (title_ == title)
        return;
    title_ = title;
    OnTitleChanged();
    UpdateControl();
    UpdateFocusPolicy();
    AnnounceName();
}

// The title ranks below an explicit name but above the tooltip and the caption, which the base
// class supplies when there is no title.
std::u16string MControlFont::AccessibleName() const {
    if (!ExplicitAccessibleName().empty() || title_.empty())
        return MControl::AccessibleName();
    return title_;
}

void MControlFont::SetFont(std::u16string_view name, int size) {
    fontName_ = name;
    // A size of 0 or less keeps the current one, which SetFontName relies on.
    if (size > 0)
        fontSize_ = size;
    // The title is the same, but a new font changes its measurements, so the title hook runs here
    // too.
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

// The top byte is the opacity, which DrawTitle halves for a disabled control.
void MControlFont::SetTextColor(uint32_t argb) {
    textColor_ = argb;
    UpdateControl();
}

// Switches DrawTitle between shrinking a wrapped text and fitting a single line to the width.
void MControlFont::SetMultiLine(bool multiLine) {
    multiLine_ = multiLine;
    UpdateControl();
}

} // namespace Tessel
