// The macro page's list kinds and menus through real pointer and key events
// on the offscreen platform.
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/MDialog.h"
#include "ui/MacroList.h"
#include "ui/MenuWnd.h"
#include "ui/QtTestApp.h"
#include "ui/RecordingDialog.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/RowList.h"
#include <QAccessible>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace Tessel {
namespace {

using test::Note;
using test::RecordingDialog;

// Drives the two list controls, the popup menu and the icon button inside one shown dialog, and
// judges them by what the dialog recorded. Events go to the row list inside each control, the
// control reports to the dialog, and the tests compare the notes as identifier, code and value, in
// order. Since notes pile up in the shared dialog, a test clears them after its preparation when
// that preparation reports something. Scrolling and posted messages finish later, so those tests
// wait for them before comparing.
class MacroControls : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use both list pointers
    // without checking them again.
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"test", kStylePopup, 0, {0, 0, 600, 500}));
        dialog.ShowWindow(kShowNormal);
        macros = dialog.Create<MacroList>(155, {10, 10, 210, 190});
        records = dialog.Create<CRecordList>(166, {250, 10, 550, 290});
        ASSERT_NE(macros, nullptr);
        ASSERT_NE(records, nullptr);
    }
    // Qt delivers a sent event to exactly the widget named, so the tests need this inner child and
    // not the control's outer widget.
    static detail::RowList* Rows(MControl* control) {
        return control->Widget()->findChild<detail::RowList*>();
    }
    // The point is in the row list's own coordinates, so it has to be paired with Rows(control) as
    // the event's target.
    static QPoint RowCentre(MControl* control, int row) {
        return Rows(control)->RowRect(row).center();
    }
    // Appends records whose last value goes up every second one: Fill(4) gives 0, 0, 1, 1.
    void Fill(int count) {
        for (int i = 0; i < count; ++i)
            records->InsertString(-1, u"step", 2, 65, i / 2);
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (const RecordItem& item : records->GetRecordItems())
            texts.push_back(item.text);
        return texts;
    }
    RecordingDialog dialog;
    MacroList* macros = nullptr;
    CRecordList* records = nullptr;
};

TEST_F(MacroControls, MacroListReportsChoiceByPointerAndKeyboard) {
    macros->AddString(u"Custom 1", 7);
    macros->AddString(u"Custom 2", 9);
    QTest::mouseClick(Rows(macros), Qt::LeftButton, {}, RowCentre(macros, 1));
    QTest::keyClick(Rows(macros), Qt::Key_Up);
    QTest::keyClick(Rows(macros), Qt::Key_Up); // already at the top: nothing
    // Three events but two notes: the click chose row 1, the first Up row 0, and the second Up had
    // nowhere to go.
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{155, 2, 1}, {155, 2, 0}}));
    EXPECT_EQ(macros->GetCurSel(), 0);
    EXPECT_EQ(macros->GetItemData(0), 7);
    // With two items, index 5 is out of range and answers -1, the same value that GetCurSel gives
    // for no selection.
    EXPECT_EQ(macros->GetItemData(5), -1);
}

TEST_F(MacroControls, DeletingAnItemKeepsTheSelectionOnTheSameItem) {
    for (intptr_t id : {1, 2, 3})
        macros->AddString(u"m", id);
    macros->SetCurSel(2);
    // The item with data 3 is selected at index 2. Removing index 0 moves it to index 1, and the
    // selection has to follow the item and not the number.
    ASSERT_TRUE(macros->DeleteString(0));
    EXPECT_EQ(macros->GetCurSel(), 1);
    EXPECT_EQ(macros->GetItemData(macros->GetCurSel()), 3);
    // This deletes the selected item itself, which leaves no selection; a neighbour is not chosen
    // in its place.
    ASSERT_TRUE(macros->DeleteString(1));
    EXPECT_EQ(macros->GetCurSel(), -1);
    EXPECT_FALSE(macros->DeleteString(4));
}

TEST_F(MacroControls, InPlaceRenamingReports29OnlyWhenKept) {
    macros->AddString(u"Custom 1", 7);
    QTest::mouseClick(Rows(macros), Qt::LeftButton, {}, RowCentre(macros, 0));
    // The click that selects the row reports too. Dropping that note lets the later comparisons
    // see the renaming alone.
    dialog.notes.clear();
    QTest::mouseDClick(Rows(macros), Qt::LeftButton, {}, RowCentre(macros, 0));
    ASSERT_TRUE(macros->IsRenaming());
    auto* edit = Rows(macros)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Typing replaces the selected text; without this the new name would be mixed with the old
    // one.
    edit->selectAll();
    QTest::keyClicks(edit, "Fire");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(macros->GetItemText(0), u"Custom 1");
    EXPECT_TRUE(dialog.notes.empty());

    // F2 opens the editor on the row still selected from the click. The same QLineEdit is used
    // again, so the pointer found above has to outlive the cancelled renaming.
    QTest::keyClick(Rows(macros), Qt::Key_F2);
    edit->selectAll();
    QTest::keyClicks(edit, "Fire");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(macros->IsRenaming());
    EXPECT_EQ(macros->GetItemText(0), u"Fire");
    // Notes were not cleared after the Esc, so this single entry also shows that the cancelled
    // attempt reported nothing.
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{155, 29, 0}}));
}

TEST_F(MacroControls, ContextRequestsReport9WithTheScreenPoint) {
    macros->AddString(u"a", 1);
    records->InsertString(-1, u"x", 1, 10, 5);
    for (MControl* control : {static_cast<MControl*>(macros), static_cast<MControl*>(records)}) {
        const QPoint local = RowCentre(control, 0);
        // The event is sent directly, with no button press before it, so the choice of the row
        // comes from handling the context request itself. It carries the point twice, in the
        // list's coordinates and on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, local, Rows(control)->mapToGlobal(local));
        QApplication::sendEvent(Rows(control), &event);
    }
    // The right click also chose the row it landed on.
    EXPECT_EQ(dialog.notes,
              (std::vector<Note>{{155, 2, 0}, {155, 9, 0}, {166, 2, 0}, {166, 9, 0}}));
    const QPoint screen = Rows(records)->mapToGlobal(RowCentre(records, 0));
    EXPECT_EQ(records->LastContextPoint(), (MPoint{screen.x(), screen.y()}));
    // From the keyboard: the menu key, or Shift+F10, at the selected row;
    // a plain F10 and Ctrl+PageDown are not the list's.
    records->InsertString(-1, u"y", 1, 10, 6);
    dialog.notes.clear();
    QTest::keyClick(Rows(records), Qt::Key_Menu);
    QTest::keyClick(Rows(macros), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(Rows(macros), Qt::Key_F10);
    QTest::keyClick(Rows(records), Qt::Key_PageDown, Qt::ControlModifier);
    // Four keys, two notes, in the order pressed: the records' menu key, then Shift+F10 on the
    // macros.
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{166, 9, 0}, {155, 9, 0}}));
}

TEST_F(MacroControls, ListsAreListsForScreenReaders) {
    macros->SetAccessibleName(u"Macro list");
    macros->AddString(u"Fire", 1);
    macros->SetCurSel(0);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Rows(macros));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::List);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Macro list"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Fire"));
    EXPECT_EQ(Rows(records)->focusPolicy(), Qt::StrongFocus);
    // Its scroll bar is named for what it scrolls.
    for (QScrollBar* bar : Rows(macros)->findChildren<QScrollBar*>())
        EXPECT_EQ(bar->accessibleName(), QStringLiteral("Macro list"));
    // Without this the loop above would pass with no scroll bar to look at.
    EXPECT_FALSE(Rows(macros)->findChildren<QScrollBar*>().isEmpty());
}

// Both lists' rows are list items; the selected one is selected, and it is
// the focus while the list has it.
TEST_F(MacroControls, RowsAreListItems) {
    macros->AddString(u"Fire", 1);
    macros->AddString(u"Reload", 2);
    macros->SetCurSel(1);
    records->InsertString(-1, u"A down", 2, 65, 0);
    records->InsertString(-1, u"A up", 3, 65, 10);
    // A widget has the keyboard focus only in the active window, and the focused state is checked
    // below.
    QApplication::setActiveWindow(dialog.Widget());
    for (MControl* list : std::vector<MControl*>{macros, records}) {
        detail::RowList* rows = Rows(list);
        rows->SetSelected(1);
        rows->setFocus();
        ASSERT_TRUE(tq::test::WaitUntil([rows] { return rows->hasFocus(); }));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(rows);
        std::vector<QAccessibleInterface*> items;
        // The list may have other accessible children, such as scroll bars, so the rows are picked
        // out by role before they are counted.
        for (int i = 0; i < face->childCount(); ++i)
            if (face->child(i)->role() == QAccessible::ListItem)
                items.push_back(face->child(i));
        ASSERT_EQ(items.size(), 2u) << list->GetID();
        EXPECT_EQ(items[1]->text(QAccessible::Name), rows->RowText(1));
        EXPECT_FALSE(items[0]->state().selected);
        EXPECT_TRUE(items[1]->state().selected);
        EXPECT_TRUE(items[1]->state().focused);
        ASSERT_NE(face->focusChild(), nullptr);
        EXPECT_EQ(face->focusChild()->text(QAccessible::Name), rows->RowText(1));
    }
}

TEST_F(MacroControls, InsertStringTakesAnIndexOrTheEnd) {
    records->InsertString(-1, u"a", 2, 65, 1);
    records->InsertString(-1, u"c", 3, 65, 1);
    records->InsertString(1, u"b", 1, 10, 2);
    // An index past the end appends. The list grows as a; a c; a b c; a b c d; and then z goes in
    // front.
    records->InsertString(99, u"d", 1, 10, 3);
    records->InsertString(0, u"z", 1, 10, 4);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"z", u"a", u"b", u"c", u"d"}));
    RecordItem item;
    ASSERT_TRUE(records->GetRecordInfo(2, item));
    EXPECT_EQ(item, (RecordItem{u"b", 1, 10, 2}));
    // Five records have the indices 0 to 4, so 5 is the first one refused.
    EXPECT_FALSE(records->GetRecordInfo(5, item));
}

TEST_F(MacroControls, TwoHundredRecordsScrollByPixelsToTheEnd) {
    Fill(200);
    detail::RowList* rows = Rows(records);
    // The furthest offset puts the last row's lower edge at the bottom of the view. Rows 20 high
    // in a view of 280 would give 200 * 20 - 280 = 3720.
    const int bottom = 200 * rows->RowHeight() - rows->height();
    ASSERT_EQ(rows->MaxOffset(), bottom);
    rows->ScrollBy(45); // not a whole row: the list moves by pixels
    ASSERT_TRUE(tq::test::WaitUntil([&] { return rows->Offset() == 45; }));
    for (int i = 0; i < 20; ++i)
        rows->ScrollBy(1000);
    // The target is limited at once, while the shown offset gets there over time; hence the wait
    // on the next line.
    EXPECT_EQ(rows->TargetOffset(), bottom);
    ASSERT_TRUE(tq::test::WaitUntil([&] { return rows->Offset() == bottom; }));
    QTest::keyClick(rows, Qt::Key_Home);
    // Read without waiting: Home and End have to jump, unlike ScrollBy.
    EXPECT_EQ(rows->Offset(), 0);
    QTest::keyClick(rows, Qt::Key_End);
    EXPECT_EQ(records->GetCurSel(), 199);
    EXPECT_TRUE(rows->rect().contains(rows->RowRect(199)));
    records->ResetContent();
    EXPECT_EQ(rows->Offset(), 0);
    EXPECT_EQ(records->GetCurSel(), -1);
}

TEST_F(MacroControls, MenuPostsItsMessageWithTheChosenItem) {
    MenuWnd menu;
    menu.Create(&dialog, 1710, 170);
    menu.AddMenu(101, u"Key press");
    // The answer stands in for the user's choice and has to be set before the menu is tracked.
    MenuWnd::SetNextAnswer(101);
    EXPECT_EQ(menu.TrackAndPost({10, 10}), 101);
    MenuWnd::SetNextAnswer(0); // dismissed: nothing posted
    EXPECT_EQ(menu.TrackAndPost({10, 10}), 0);
    ASSERT_TRUE(tq::test::WaitUntil([&] { return !dialog.posted.empty(); }));
    // Leaves time for a second message to arrive, so that one posted for the dismissed menu would
    // show up in the comparison.
    QTest::qWait(10);
    EXPECT_EQ(dialog.posted, (std::vector<Note>{{1710, 0, 101}}));
}

TEST_F(MacroControls, IconButtonKeepsItsIconAndClicks) {
    auto* record = dialog.Create<CIconButton>(170, {10, 300, 160, 340}, u"Record");
    record->SetIcon(u"icon\\icon_rec.png");
    record->Click();
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{170, 2, 0}}));
    record->SetIcon(u"icon\\icon_stop_rec.png");
    EXPECT_EQ(record->GetIcon(), u"icon\\icon_stop_rec.png");
}

} // namespace
} // namespace Tessel
