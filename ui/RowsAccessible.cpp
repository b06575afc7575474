// A widget's rows as accessibility children, and the interface of one row.
#include "ui/detail/RowsAccessible.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Tessel::detail {
namespace {

// One row; it lives as long as its widget's interface keeps it and reads the
// row afresh from that interface on every question.
class AccessibleRow final : public QAccessibleInterface {
public:
    AccessibleRow(QWidget* widget, int row) : widget_(widget), row_(row) {}

    // The source may shrink while a reader still holds this row. The interface then stays but
    // reports itself invalid, and it is valid again if the row count grows back.
    bool isValid() const override {
        const RowsAccessible* rows = Rows();
        return rows != nullptr && row_ < rows->RowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return widget_ != nullptr ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? Facts().name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = Facts().rect;
        // RowFacts holds the rectangle in widget coordinates, while accessibility clients expect
        // screen coordinates.
        return {widget_->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        return isValid() ? Facts().role : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        if (isValid())
            return Facts().state;
        QAccessible::State s;
        s.invalid = true;
        return s;
    }

private:
    // Null once the widget is gone, which the QPointer notices, or when its interface does not
    // describe rows.
    const RowsAccessible* Rows() const {
        if (widget_ == nullptr)
            return nullptr;
        return dynamic_cast<const RowsAccessible*>(
            QAccessible::queryAccessibleInterface(widget_.data()));
    }
    // Call only after isValid, since Rows may be null and the row may no longer exist.
    RowFacts Facts() const { return Rows()->Row(row_); }

    QPointer<QWidget> widget_;
    int row_;
};

} // namespace

// The rows were registered with QAccessible, which holds them by id, so they are deleted through
// it and not directly.
RowsAccessible::~RowsAccessible() {
    for (QAccessible::Id id : rows_)
        QAccessible::deleteAccessibleInterface(id);
}

// The rows come after the widget's own child widgets (a scroll bar).
int RowsAccessible::childCount() const {
    return QAccessibleWidget::childCount() + RowCount();
}

// With one scroll bar as child widget, child(0) is the bar and child(4) is row 3.
QAccessibleInterface* RowsAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets)
        return QAccessibleWidget::child(index);
    return RowChild(index - widgets);
}

QAccessibleInterface* RowsAccessible::RowChild(int row) const {
    if (row < 0 || row >= RowCount())
        return nullptr;
    // Interfaces are made on first request and rows_[i] always stands for row i, so asking for row
    // 3 first makes rows 0 to 3. Entries stay until the destructor runs, so a row keeps its id
    // however often it is asked for.
    while (static_cast<int>(rows_.size()) <= row) {
        auto* made = new AccessibleRow(widget(), static_cast<int>(rows_.size()));
        rows_.push_back(QAccessible::registerAccessibleInterface(made));
    }
    return QAccessible::accessibleInterface(rows_[static_cast<size_t>(row)]);
}

// Only rows handed out before can be found here; anything else is left to the base class, which
// knows the child widgets.
int RowsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (QAccessible::accessibleInterface(rows_[i]) == child)
            return QAccessibleWidget::childCount() + static_cast<int>(i);
    return QAccessibleWidget::indexOfChild(child);
}

} // namespace Tessel::detail
