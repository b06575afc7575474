/*
 * Shows the rows of a RowSource in a scrolling widget with one selected row, and describes them to
 * screen readers. Mouse and keys go through Choose, which selects the row and tells the source;
 * SetSelected alone does not tell it. The view's position is offset_, and target_ is where a glide
 * is heading; SetOffset clamps the position and copies it to the scroll bar with the bar's signals
 * blocked, so the two do not call each other in a loop. After the source's row count changes,
 * RowsChanged must run to bring selection, hover and scroll range back within bounds.
 */
#include "ui/detail/RowList.h"

#include "ui/detail/RowsAccessible.h"
#include "ui/detail/Theme.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace Tessel::detail {

namespace {

// Must agree with the width in the scroll bar's style sheet; RowRect takes the same amount off
// each row while the bar is visible.
constexpr int kBarWidth = 8;
constexpr int kGlideMs = 120;

// The list and its rows as list items; the selected row is the focus
// inside it.
class AccessibleRowList : public RowsAccessible {
public:
    explicit AccessibleRowList(RowList* list) : RowsAccessible(list, QAccessible::List) {}
    QString text(QAccessible::Text t) const override {
        // The value is the selected row's text, which SetSelected and RowsChanged keep in the
        // widget's accessible description.
        if (t == QAccessible::Value)
            return List()->Selected() < 0 ? QString() : List()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    int RowCount() const override { return List()->RowCount(); }
    RowFacts Row(int row) const override {
        RowFacts facts{List()->RowText(row), List()->RowRect(row), QAccessible::ListItem, {}};
        QAccessible::State& s = facts.state;
        const bool selected = List()->Selected() == row;
        s.selectable = true;
        s.selected = selected;
        s.focusable = true;
        s.focused = selected && List()->hasFocus();
        s.offscreen = facts.rect.bottom() < 0 || facts.rect.top() > List()->height();
        return facts;
    }
    QAccessibleInterface* focusChild() const override {
        const int row = List()->Selected();
        return List()->hasFocus() && row >= 0 ? RowChild(row) : nullptr;
    }

private:
    RowList* List() const { return static_cast<RowList*>(widget()); }
};

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* RowListFactory(const QString&, QObject* object) {
    if (auto* list = dynamic_cast<RowList*>(object))
        return new AccessibleRowList(list);
    return nullptr;
}

} // namespace

// The row height is kept at 1 or more because RowAt, painting and paging divide by it.
RowList::RowList(RowSource& source, QWidget* parent, int rowHeight)
    : QWidget(parent), source_(source), bar_(new QScrollBar(Qt::Vertical, this)),
      rowHeight_(std::max(1, rowHeight)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    bar_->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{background:transparent;width:8px;margin:0;}"
        "QScrollBar::handle:vertical{background:#3E5466;border-radius:4px;min-height:24px;}"
        "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
        "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}"));
    // SetOffset blocks the bar's signals, so this hears changes made through the bar itself.
    // Moving target_ along makes the next wheel step start from the new place.
    QObject::connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (glide_.state() != QAbstractAnimation::Running) {
            target_ = value;
            SetOffset(value);
        }
    });
    glide_.setDuration(kGlideMs);
    glide_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&glide_, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { SetOffset(value.toInt()); });
    SyncScrollBar();
}

// Ten rows of 30 in a height of 200 give 100. When all rows fit, the result is 0 and the list
// cannot scroll.
int RowList::MaxOffset() const {
    return std::max(0, source_.RowCount() * rowHeight_ - height());
}

// The rectangle is in widget coordinates, so a row scrolled out of view has a negative top or one
// beyond the height.
QRect RowList::RowRect(int row) const {
    return {0, row * rowHeight_ - offset_, width() - (bar_->isVisible() ? kBarWidth : 0),
            rowHeight_};
}

int RowList::RowAt(QPoint local) const {
    if (local.y() < 0 || local.y() >= height())
        return -1;
    // With offset 45 and rows of 30, y = 20 falls in row 65 / 30 = 2. Space below the last row
    // gives -1.
    const int row = (local.y() + offset_) / rowHeight_;
    return row < source_.RowCount() ? row : -1;
}

void RowList::SetOffset(int offset) {
    offset = std::clamp(offset, 0, MaxOffset());
    if (offset == offset_)
        return;
    offset_ = offset;
    const QSignalBlocker block(bar_);
    bar_->setValue(offset_);
    update();
}

// Signals are blocked because setRange may clamp the bar's value and would otherwise report it
// back as a scroll. The value is set again at the end, since SetOffset returns early when the
// offset has not changed.
void RowList::SyncScrollBar() {
    const QSignalBlocker block(bar_);
    bar_->setGeometry(width() - kBarWidth, 0, kBarWidth, height());
    bar_->setRange(0, MaxOffset());
    bar_->setPageStep(std::max(1, height()));
    bar_->setSingleStep(rowHeight_);
    bar_->setVisible(MaxOffset() > 0);
    target_ = std::clamp(target_, 0, MaxOffset());
    SetOffset(offset_);
    bar_->setValue(offset_);
}

void RowList::RowsChanged() {
    // If row 5 was selected and 3 rows remain, row 2 becomes selected; an empty source gives -1.
    // The source gets no RowChosen for this.
    if (selected_ >= source_.RowCount())
        selected_ = source_.RowCount() - 1;
    if (hover_ >= source_.RowCount())
        hover_ = -1;
    SyncScrollBar();
    setAccessibleDescription(selected_ < 0 ? QString() : source_.RowText(selected_));
    update();
}

void RowList::SetSelected(int row) {
    // Any row outside the source clears the selection.
    selected_ = row < 0 || row >= source_.RowCount() ? -1 : row;
    setAccessibleDescription(selected_ < 0 ? QString() : source_.RowText(selected_));
    if (selected_ >= 0)
        EnsureVisible(selected_);
    update();
    if (hasFocus() && QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, accessibleDescription());
        QAccessible::updateAccessibility(&changed);
        if (selected_ >= 0) {
            // The row is the focus now: a screen reader reads it.
            QAccessibleInterface* self = QAccessible::queryAccessibleInterface(this);
            QAccessibleEvent focus(this, QAccessible::Focus);
            // The rows are the last children, after the child widgets. With one scroll bar, 10
            // rows and row 3 selected this is 11 - 10 + 3 = 4.
            focus.setChild(self->childCount() - source_.RowCount() + selected_);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

// Scrolls no further than needed to show the whole row. With rows of 30, a height of 100 and
// offset 0, row 5 ends at 180, so the offset becomes 80.
void RowList::EnsureVisible(int row) {
    if (row < 0 || height() <= 0)
        return;
    // A glide still running would move the view away again with its next step.
    glide_.stop();
    const int top = row * rowHeight_;
    int offset = offset_;
    if (top < offset)
        offset = top;
    else if (top + rowHeight_ > offset + height())
        offset = top + rowHeight_ - height();
    target_ = std::clamp(offset, 0, MaxOffset());
    SetOffset(target_);
}

void RowList::ScrollBy(int pixels) {
    // Adding to target_ rather than offset_ makes quick wheel steps add up: at 30 on the way to
    // 90, a further 90 leads to 180.
    target_ = std::clamp(target_ + pixels, 0, MaxOffset());
    glide_.stop();
    glide_.setStartValue(offset_);
    glide_.setEndValue(target_);
    glide_.start();
}

// Choosing the selected row again does nothing, so RowChosen reports changes only.
void RowList::Choose(int row) {
    if (row < 0 || row >= source_.RowCount() || row == selected_)
        return;
    SetSelected(row);
    source_.RowChosen(row);
}

void RowList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int count = source_.RowCount();
    const int first = offset_ / rowHeight_;
    // The last row is included even when partly visible. With offset 45, height 100 and rows of
    // 30, rows 1 to 4 are painted.
    const int last = std::min(count - 1, (offset_ + height()) / rowHeight_);
    for (int row = first; row <= last; ++row)
        source_.PaintRow(p, RowRect(row), row, row == selected_, row == hover_);
    // With no selected row to show the focus, a dotted frame on the first visible row does.
    if (hasFocus() && selected_ < 0 && count > 0) {
        p.setPen(QPen(Argb(theme::kAccent), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(RowRect(first).adjusted(1, 1, -2, -2));
    }
}

void RowList::resizeEvent(QResizeEvent*) {
    SyncScrollBar();
}

void RowList::wheelEvent(QWheelEvent* event) {
    const QPoint pixels = event->pixelDelta();
    // The sign turns because a wheel movement away from the user is positive while the offset
    // grows downwards. A usual notch of 120 scrolls 120 / 40 = 3 rows.
    const int delta = !pixels.isNull() ? -pixels.y() : -event->angleDelta().y() * rowHeight_ / 40;
    if (delta != 0)
        ScrollBy(delta);
    event->accept();
}

void RowList::mousePressEvent(QMouseEvent* event) {
    // Focus comes before Choose because SetSelected announces the row only while the list has
    // focus.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        Choose(RowAt(event->position().toPoint()));
}

void RowList::mouseMoveEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (row != hover_) {
        hover_ = row;
        update();
    }
}

void RowList::mouseDoubleClickEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= 0)
        source_.RowActivated(row);
}

void RowList::leaveEvent(QEvent*) {
    hover_ = -1;
    update();
}

void RowList::keyPressEvent(QKeyEvent* event) {
    // Ctrl+PageDown and the like belong to the dialog (the next page).
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int count = source_.RowCount();
    // A page is one row less than fits, so a row of context stays: 200 / 30 is 6, which gives 5.
    const int page = std::max(1, height() / rowHeight_ - 1);
    const int at = selected_;
    switch (event->key()) {
    case Qt::Key_Up:
        Choose(at <= 0 ? 0 : at - 1);
        break;
    case Qt::Key_Down:
        // Without a selection at is -1, so Down starts at row 0. In an empty list the result is
        // -1, which Choose rejects.
        Choose(std::min(count - 1, at + 1));
        break;
    case Qt::Key_Home:
        Choose(0);
        break;
    case Qt::Key_End:
        Choose(count - 1);
        break;
    case Qt::Key_PageUp:
        Choose(std::max(0, at - page));
        break;
    case Qt::Key_PageDown:
        Choose(std::min(count - 1, std::max(0, at) + page));
        break;
    case Qt::Key_F2:
        if (at >= 0)
            source_.RowActivated(at);
        break;
    case Qt::Key_F10: // Shift+F10, the menu key where a keyboard has none
        if (!(event->modifiers() & Qt::ShiftModifier)) {
            QWidget::keyPressEvent(event);
            break;
        }
        [[fallthrough]];
    case Qt::Key_Menu:
        // The menu opens at the selected row, or near the top left corner without one.
        source_.ContextRequested(at >= 0 ? RowRect(at).center() : QPoint(4, 4));
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void RowList::contextMenuEvent(QContextMenuEvent* event) {
    // A right click first selects the row under it, so the source sees that row chosen before the
    // menu request.
    if (event->reason() == QContextMenuEvent::Mouse)
        Choose(RowAt(event->pos()));
    source_.ContextRequested(event->reason() == QContextMenuEvent::Mouse
                                 ? event->pos()
                                 : (selected_ >= 0 ? RowRect(selected_).center() : QPoint(4, 4)));
    event->accept();
}

void MakeAccessibleList(RowList& list, const QString& name) {
    // The factory is global to the program, so the static keeps it from being installed once per
    // list.
    static const bool installed = [] {
        QAccessible::installFactory(RowListFactory);
        return true;
    }();
    (void)installed;
    list.setAccessibleName(name);
    // Its scroll bar is read as the list's, so a reader says what scrolls.
    for (QScrollBar* bar : list.findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        bar->setAccessibleName(name);
}

} // namespace Tessel::detail
