// The accessible interface of a widget that lists rows of its own (a
// control's tabs and items, a scrolling list's rows): each row becomes an
// accessibility child after the widget's own child widgets, asked afresh
// of the widget on every question.
#pragma once
#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>
#include <vector>

namespace Tessel::detail {

// What a reader learns of one row.
struct RowFacts {
    QString name;
    QRect rect; // in the widget's coordinates
    QAccessible::Role role = QAccessible::ListItem;
    QAccessible::State state;
};

class RowsAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    ~RowsAccessible() override;

    virtual int RowCount() const = 0;
    // Asked only for 0 <= row < RowCount().
    virtual RowFacts Row(int row) const = 0;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    // The interface of row, made the first time it is asked for.
    QAccessibleInterface* RowChild(int row) const;

private:
    mutable std::vector<QAccessible::Id> rows_;
};

} // namespace Tessel::detail
