// The scrolling list of fixed-height rows behind the macro list and the
// event list: draws only the rows in view, scrolls by pixels with a short
// glide, keeps the selection in view and answers the keyboard and the
// accessibility tree as a list.
#pragma once
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWidget>

namespace Tessel::detail {

class RowList;

// What the list shows and whom it tells.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int RowCount() const = 0;
    virtual QString RowText(int row) const = 0;
    // What the row says to a screen reader besides its name.
    virtual QString RowDescription(int row) const {
        (void)row;
        return {};
    }
    virtual void PaintRow(QPainter& painter, const QRect& rect, int row, bool selected,
                          bool hover) = 0;
    // The user moved the selection to row (pointer or keyboard).
    virtual void RowChosen(int row) = 0;
    // Double click or F2 on a row.
    virtual void RowActivated(int row) { (void)row; }
    // Right click or the menu key; local is in the list's coordinates.
    virtual void ContextRequested(QPoint local) { (void)local; }
};

class RowList : public QWidget {
public:
    RowList(RowSource& source, QWidget* parent, int rowHeight);

    // Call after rows were added, removed or changed.
    void RowsChanged();
    // No notification; -1 clears.
    void SetSelected(int row);
    int Selected() const { return selected_; }
    int RowCount() const { return source_.RowCount(); }
    QString RowText(int row) const { return source_.RowText(row); }
    QString RowDescription(int row) const { return source_.RowDescription(row); }
    // Scrolls (without the glide) so that row is wholly in view.
    void EnsureVisible(int row);
    // The row's rectangle in the list's coordinates at the current offset.
    QRect RowRect(int row) const;
    int RowAt(QPoint local) const;
    int RowHeight() const { return rowHeight_; }
    int Offset() const { return offset_; }
    // The offset the list is gliding to (its offset when it stands still).
    int TargetOffset() const { return target_; }
    int MaxOffset() const;
    // Scrolls by pixels with the glide, as a wheel turn does.
    void ScrollBy(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SetOffset(int offset);
    void Choose(int row);
    void SyncScrollBar();
    RowSource& source_;
    QScrollBar* bar_;
    QVariantAnimation glide_;
    int rowHeight_;
    int offset_ = 0;
    int target_ = 0;
    int selected_ = -1;
    int hover_ = -1;
};

// The accessible name of a list, and its role as a list for screen readers.
void MakeAccessibleList(RowList& list, const QString& name);

} // namespace Tessel::detail
