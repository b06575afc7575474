/*
 * Keeps a list of named rows, shows them through a RowList child and lets one row be renamed in
 * place. The items live in the control itself; Rows hands them to the list for text and painting
 * and turns the list's callbacks into notifications or a rename. The selection is kept by the list
 * widget, which exists only from OnAttached on, so items, marks and names may be set earlier while
 * selecting and renaming need the widget. A rename runs from BeginRename to EndRename, with
 * renaming_ holding the row's position in between and -1 otherwise.
 */
#include "ui/MacroList.h"

#include "ui/MDialog.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/RowList.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QKeyEvent>
#include <QLineEdit>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

constexpr int kRowHeight = 34;

// The in-place editor: Enter or leaving it keeps the text, Escape drops it.
class RenameEdit : public QLineEdit {
public:
    RenameEdit(MacroList& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Returning without calling the base class leaves the key event accepted, so it ends here
        // and does not go on to the dialog, where Esc and Return press the cancel and default
        // buttons.
        if (event->key() == Qt::Key_Escape) {
            owner_.EndRename(false);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            owner_.EndRename(true);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // EndRename hides the editor, which itself takes the focus away. By then renaming_ is
        // already -1, so this check keeps a finished or dropped rename from being committed a
        // second time.
        if (owner_.IsRenaming())
            owner_.EndRename(true);
    }

private:
    MacroList& owner_;
};

} // namespace

// Adapter between the control's items and the list widget. It holds no copy of the items, so a
// change to items_ shows once the list is told through RowsChanged.
class MacroList::Rows : public detail::RowSource {
public:
    explicit Rows(MacroList& owner) : owner_(owner) {}
    int RowCount() const override { return owner_.GetCount(); }
    // The note is added to this text only; PaintRow draws the bare name and a dot. "Copy" marked
    // with the note "no room" gives "Copy (no room)".
    QString RowText(int row) const override {
        const Item& item = owner_.items_[static_cast<size_t>(row)];
        QString text = detail::ToQString(item.text);
        if (item.marked && !owner_.markNote_.empty())
            text += QStringLiteral(" (") + detail::ToQString(owner_.markNote_) + u')';
        return text;
    }
    void PaintRow(QPainter& p, const QRect& rect, int row, bool selected, bool hover) override {
        const Item& item = owner_.items_[static_cast<size_t>(row)];
        const QRectF r = QRectF(rect).adjusted(4, 2, -4, -2);
        if (selected || hover) {
            p.setPen(Qt::NoPen);
            p.setBrush(selected ? Argb(0x553D9BE9) : Argb(theme::kControlHover));
            p.drawRoundedRect(r, 5, 5);
        }
        QRect textRect = rect.adjusted(14, 0, -10, 0);
        if (item.marked) {
            p.setPen(Qt::NoPen);
            p.setBrush(Argb(theme::kDanger));
            // The dot's centre is 16 pixels in from the right edge with radius 4, so it covers 12
            // to 20. The text area, already 10 short of the edge, gives up 16 more and ends at 26,
            // clear of the dot.
            p.drawEllipse(QPointF(rect.right() - 16, rect.center().y() + 0.5), 4, 4);
            textRect.adjust(0, 0, -16, 0);
        }
        p.setFont(detail::MakeFont(owner_.GetFontName(), owner_.GetFontWidth()));
        // Marked wins over selected: a marked row keeps its dim text even while it is the selected
        // one.
        p.setPen(item.marked ? Argb(theme::kTextDim)
                 : selected  ? QColor(Qt::white)
                             : Argb(owner_.GetTextColor()));
        const QString text = detail::ToQString(item.text);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   detail::FitText(owner_, p.fontMetrics(), text, textRect.width()));
    }
    void RowChosen(int row) override { owner_.Notify(kNotifyClick, row); }
    void RowActivated(int row) override { owner_.BeginRename(row); }
    void ContextRequested(QPoint local) override {
        const QPoint screen = list->mapToGlobal(local);
        // Stored before notifying, so that the handler can read LastContextPoint. The notification
        // carries the selected row, which is -1 when nothing is selected.
        owner_.contextPoint_ = {screen.x(), screen.y()};
        owner_.Notify(kNotifyContextMenu, owner_.GetCurSel());
    }

    MacroList& owner_;
    // Both pointers stay null until OnAttached; the control's methods test them for that reason.
    detail::RowList* list = nullptr;
    RenameEdit* edit = nullptr;
};

MacroList::MacroList(MDialog& dialog, int id)
    : MControlFont(dialog, id, kClassName), rows_(std::make_unique<Rows>(*this)) {}

// Defined here because Rows is only declared in the header, and unique_ptr needs the complete type
// to delete it.
MacroList::~MacroList() = default;

void MacroList::OnAttached() {
    rows_->list = new detail::RowList(*rows_, Widget(), kRowHeight);
    detail::MakeAccessibleList(*rows_->list, detail::ToQString(accessibleName_));
    // The editor is a child of the list, so a row's rectangle in list coordinates places it
    // directly and Qt deletes it along with the list.
    rows_->edit = new RenameEdit(*this, rows_->list);
    rows_->edit->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#17222C;color:white;border:1px solid #3D9BE9;border-radius:4px;"
        "padding:0 6px;selection-background-color:#3D9BE9;}"));
    // Limits the editor only; AddString and ModifyItemString take text of any length.
    rows_->edit->setMaxLength(259);
    rows_->edit->hide();
    OnGeometryChanged();
}

void MacroList::OnGeometryChanged() {
    if (rows_->list != nullptr)
        rows_->list->setGeometry(Widget()->rect().adjusted(2, 4, -2, -4));
}

void MacroList::Paint(detail::Canvas& canvas) {
    (void)canvas; // the rows draw themselves; the panel behind is the page's
}

void MacroList::SetAccessibleName(std::u16string_view name) {
    accessibleName_ = name;
    if (rows_->list != nullptr)
        detail::MakeAccessibleList(*rows_->list, detail::ToQString(name));
}

int MacroList::AddString(std::u16string_view text, intptr_t data) {
    items_.push_back({std::u16string(text), data, false});
    if (rows_->list != nullptr)
        rows_->list->RowsChanged();
    return GetCount() - 1;
}

bool MacroList::DeleteString(int position) {
    if (position < 0 || position >= GetCount())
        return false;
    // renaming_ is a position, which the erase could shift or remove, so a running rename is
    // dropped first, whichever row it is on.
    if (renaming_ >= 0)
        EndRename(false);
    const int selected = GetCurSel();
    items_.erase(items_.begin() + position);
    if (rows_->list != nullptr) {
        // Keeps the same item selected after the rows move up. With row 3 selected, deleting row 1
        // selects 2, deleting row 3 clears the selection, and deleting row 5 leaves 3.
        rows_->list->SetSelected(selected == position  ? -1
                                 : selected > position ? selected - 1
                                                       : selected);
        rows_->list->RowsChanged();
    }
    return true;
}

void MacroList::ResetContent() {
    if (renaming_ >= 0)
        EndRename(false);
    items_.clear();
    if (rows_->list != nullptr) {
        rows_->list->SetSelected(-1);
        rows_->list->RowsChanged();
    }
}

int MacroList::GetCurSel() const {
    return rows_->list != nullptr ? rows_->list->Selected() : -1;
}

bool MacroList::SetCurSel(int position) {
    // -1 passes the range check and clears the selection. Before OnAttached there is no list to
    // hold a selection, so the call fails.
    if (position < -1 || position >= GetCount() || rows_->list == nullptr)
        return false;
    rows_->list->SetSelected(position);
    return true;
}

std::u16string MacroList::GetItemText(int position) const {
    if (position < 0 || position >= GetCount())
        return {};
    return items_[static_cast<size_t>(position)].text;
}

intptr_t MacroList::GetItemData(int position) const {
    // An item stored with data -1 cannot be told from a missing one by this result.
    if (position < 0 || position >= GetCount())
        return -1;
    return items_[static_cast<size_t>(position)].data;
}

bool MacroList::ModifyItemString(int position, std::u16string_view text) {
    if (position < 0 || position >= GetCount())
        return false;
    items_[static_cast<size_t>(position)].text = text;
    if (rows_->list != nullptr)
        rows_->list->RowsChanged();
    return true;
}

void MacroList::SetItemMarked(int position, bool marked) {
    if (position < 0 || position >= GetCount())
        return;
    items_[static_cast<size_t>(position)].marked = marked;
    if (rows_->list != nullptr)
        rows_->list->RowsChanged();
}

bool MacroList::IsItemMarked(int position) const {
    return position >= 0 && position < GetCount() && items_[static_cast<size_t>(position)].marked;
}

void MacroList::SetMarkNote(std::u16string_view note) {
    markNote_ = note;
    if (rows_->list != nullptr)
        rows_->list->RowsChanged();
}

bool MacroList::BeginRename(int position) {
    if (position < 0 || position >= GetCount() || rows_->edit == nullptr || !IsEnabled())
        return false;
    renaming_ = position;
    // Scrolling moves the rows, so the row is brought into view before RowRect is asked where to
    // put the editor.
    rows_->list->EnsureVisible(position);
    rows_->edit->setFont(detail::MakeFont(GetFontName(), GetFontWidth()));
    rows_->edit->setText(detail::ToQString(GetItemText(position)));
    rows_->edit->setGeometry(rows_->list->RowRect(position).adjusted(6, 3, -6, -3));
    rows_->edit->show();
    rows_->edit->setFocus(Qt::OtherFocusReason);
    rows_->edit->selectAll();
    return true;
}

bool MacroList::IsRenaming() const {
    return renaming_ >= 0;
}

void MacroList::EndRename(bool commit) {
    const int position = renaming_;
    if (position < 0)
        return;
    // Cleared before the editor is hidden: hiding it raises focusOutEvent, which would otherwise
    // commit the text that Escape is meant to drop.
    renaming_ = -1;
    const std::u16string text = detail::FromQString(rows_->edit->text());
    rows_->edit->hide();
    rows_->list->setFocus(Qt::OtherFocusReason);
    // The position is checked again because the focus change above can run other code. The typed
    // text is taken as it is, even when empty or unchanged, and is reported either way.
    if (!commit || position >= GetCount())
        return;
    items_[static_cast<size_t>(position)].text = text;
    rows_->list->RowsChanged();
    Notify(kNotifyEditEnd, position);
}

void MacroList::Choose(int position) {
    // Choosing the row that is already selected does nothing, so no second click is reported for
    // it.
    if (!IsEnabled() || position < 0 || position >= GetCount() || position == GetCurSel())
        return;
    SetCurSel(position);
    Notify(kNotifyClick, position);
}

} // namespace Tessel
