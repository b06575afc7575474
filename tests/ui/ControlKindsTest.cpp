// Control kinds through real pointer and key events on the offscreen
// platform: each reports the codes its dialog relies on.
#include "ui/ButtonControls.h"
#include "ui/ColorButtonEx.h"
#include "ui/CompositeControls.h"
#include "ui/CustomControl.h"
#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/PaletteBar.h"
#include "ui/QtTestApp.h"
#include "ui/RecordingDialog.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Tessel {
namespace {

using test::Note;
using test::RecordingDialog;

// Drives each control kind with synthetic mouse, key and context events and checks the notes its
// dialog collects. A note holds the control's identifier, a code and a parameter, and comparing
// the whole list also proves that nothing else was reported. The fixture shows its dialog first so
// that the widgets can take events. The Modal tests at the end cover ending a dialog's loop, both
// from a task posted to the UI thread and from another thread.
class ControlKinds : public ::testing::Test {
protected:
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"test", kStylePopup, 0, {0, 0, 500, 400}));
        dialog.ShowWindow(kShowNormal);
    }
    QWidget* W(MControl* control) { return control->Widget(); }
    // Without a point it clicks the centre. A null QPoint is (0, 0), so a click on exactly that
    // corner cannot be asked for.
    void Click(MControl* control, QPoint at = {}) {
        QTest::mouseClick(W(control), Qt::LeftButton, {},
                          at.isNull() ? W(control)->rect().center() : at);
    }
    RecordingDialog dialog;
};

// A check kind reports the state the click gave it: checked from unchecked.
TEST_F(ControlKinds, EveryButtonKindReportsAClickWithCode2) {
    const struct {
        std::u16string_view kind;
        intptr_t value;
    } kinds[] = {{u"MButton", 0},      {u"CImageButton", 0},  {u"CTextButton", 0},
                 {u"CIconButton", 0},  {u"CHelpButton", 0},   {u"CCheckButton", 1},
                 {u"CRadioButton", 1}, {u"CSwitchButton", 1}, {u"CColorButton", 0},
                 {u"ColorButtonEx", 1}};
    int id = 100;
    for (const auto& [kind, value] : kinds) {
        // Every control gets a fresh identifier, since the dialog refuses one that is taken, even
        // by a hidden control.
        MControl* control = dialog.CreateControl(kind, id, {10, 10, 110, 40}, u"x");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClassName(), kind);
        // Leaves only the notes of the click that follows, so the comparison can be for equality.
        dialog.notes.clear();
        Click(control);
        EXPECT_EQ(dialog.notes, (std::vector<Note>{{id, kNotifyClick, value}})) << id;
        control->SetVisible(false);
        ++id;
    }
}

// A disabled button ignores a full click. An enabled one that is pressed inside at (5, 5) but
// released at (300, 300), outside its 100 by 30 area, drops the click.
TEST_F(ControlKinds, DisabledButtonAndReleaseOutsideReportNothing) {
    auto* button = dialog.Create<MButton>(10, {10, 10, 110, 40}, u"OK");
    button->SetEnabled(false);
    Click(button);
    button->SetEnabled(true);
    QTest::mousePress(W(button), Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(W(button), Qt::LeftButton, {}, {300, 300});
    EXPECT_TRUE(dialog.notes.empty());
}

// Two clicks bring the switch back to off, so it is a toggle and not a one-way set.
TEST_F(ControlKinds, CheckAndSwitchToggleBeforeTheyReport) {
    auto* check = dialog.Create<CCheckButton>(10, {10, 10, 110, 40}, u"c");
    auto* toggle = dialog.Create<CSwitchButton>(11, {10, 50, 110, 80});
    Click(check);
    Click(toggle);
    EXPECT_TRUE(check->GetCheck());
    EXPECT_TRUE(toggle->GetCheck());
    Click(toggle);
    EXPECT_FALSE(toggle->GetCheck());
}

// Clicking b unchecks a because both are in "G". The checked control in "REPORTRATE" keeps its
// state, though it sits in the same dialog.
TEST_F(ControlKinds, RadioClearsOnlyItsOwnGroup) {
    auto* a = dialog.Create<CRadioButton>(10, {10, 10, 110, 30}, u"a");
    auto* b = dialog.Create<CRadioButton>(11, {10, 40, 110, 60}, u"b");
    auto* other = dialog.Create<ColorButtonEx>(12, {10, 70, 110, 90}, u"125Hz");
    a->SetGroupName(u"G");
    b->SetGroupName(u"G");
    other->SetGroupName(u"REPORTRATE");
    other->SetCheck(true);
    Click(a);
    Click(b);
    EXPECT_FALSE(a->GetCheck());
    EXPECT_TRUE(b->GetCheck());
    EXPECT_TRUE(other->GetCheck());
    Click(b); // a checked radio stays checked
    EXPECT_TRUE(b->GetCheck());
}

TEST_F(ControlKinds, ComboBoxChoosesItemsByData) {
    auto* combo = dialog.Create<MComboBox>(268, {10, 10, 200, 40});
    combo->AddItem(u"English", 1033);
    combo->AddItem(u"Español", 3082);
    // With items added but none chosen the data is -1.
    EXPECT_EQ(combo->GetCurData(), -1);
    EXPECT_TRUE(combo->SelectData(1033));
    // A value that no item has is refused and leaves the choice as it was, at index 0.
    EXPECT_FALSE(combo->SelectData(9999));
    EXPECT_EQ(combo->GetCurSel(), 0);
    // Supplies the answer for the next click, so no list has to be worked by hand. The note
    // carries the index 1, while GetCurData() gives that item's data, 3082. The earlier SelectData
    // calls left no note.
    MComboBox::SetNextAnswer(1);
    Click(combo);
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{268, kNotifyClick, 1}}));
    EXPECT_EQ(combo->GetCurData(), 3082);
}

// On a slider 216 wide the positions run from x 8 to x 208. The press at 8 hits position 0, which
// it already has, so the first note comes from the move to 19.
TEST_F(ControlKinds, SliderReportsDragAs26AndReleaseAs2) {
    auto* slider = dialog.Create<MSlider>(238, {0, 0, 216, 20});
    slider->SetRange(0, 19);
    QTest::mousePress(W(slider), Qt::LeftButton, {}, {8, 10});
    // Built by hand to be a drag: a move has no button of its own, but the left one is listed as
    // held.
    QMouseEvent move(QEvent::MouseMove, QPointF(208, 10), W(slider)->mapToGlobal(QPointF(208, 10)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(W(slider), &move);
    QTest::mouseRelease(W(slider), Qt::LeftButton, {}, {208, 10});
    EXPECT_EQ(dialog.notes,
              (std::vector<Note>{{238, kNotifyTextChanging, 19}, {238, kNotifyClick, 19}}));
    EXPECT_EQ(slider->GetValue(), 19);
    slider->SetPos(50); // clamped, no report
    EXPECT_EQ(slider->GetPos(), 19);
    EXPECT_EQ(dialog.notes.size(), 2u);
}

TEST_F(ControlKinds, EditReportsStartTypingEndAndCommit) {
    auto* edit = dialog.Create<NumberEdit2>(247, {10, 10, 110, 40});
    QLineEdit* field = W(edit)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    // The field gets the keyboard focus only in an active window, and the first note expected
    // below comes from gaining it.
    QApplication::setActiveWindow(dialog.Widget());
    field->setFocus();
    EXPECT_TRUE(tq::test::WaitUntil([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, "3a5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(edit->GetEditText(), u"35"); // digits only
    // Start, one change for each of the two digits kept, end and commit make five. The last two
    // are found from the end of the list, so extra changes in between do no harm.
    ASSERT_GE(dialog.notes.size(), 5u);
    EXPECT_EQ(dialog.notes.front(), (Note{247, kNotifyEditBegin, 0}));
    EXPECT_EQ(dialog.notes[1], (Note{247, kNotifyTextChanging, 0}));
    const size_t n = dialog.notes.size();
    EXPECT_EQ(dialog.notes[n - 2], (Note{247, kNotifyEditEnd, 0}));
    EXPECT_EQ(dialog.notes[n - 1], (Note{247, kNotifyClick, 0}));
    // A title set by code must reach the inner line edit as well.
    edit->SetTitle(u"20");
    EXPECT_EQ(field->text(), QStringLiteral("20"));
}

// The identifiers skip 5, so position and identifier differ: the fifth item is at position 4 and
// has identifier 6.
TEST_F(ControlKinds, TabControlReportsThePositionOfTheChosenItem) {
    auto* tabs = dialog.Create<MTabCtrl>(45, {20, 40, 380, 100});
    for (int id : {1, 2, 3, 4, 6})
        tabs->AddItem(id, u"t", u"icon\\tab_home.png");
    // The fifth item starts at 4 * 75 = 300 and is 60 wide, so x 330 is its middle.
    Click(tabs, {4 * 75 + 30, 30}); // items of 60 with gaps of 15
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{45, kNotifyClick, 4}}));
    EXPECT_EQ(tabs->GetItemID(4), 6);
    EXPECT_EQ(tabs->GetItemID(5), -1);
    tabs->SetEnabled(false);
    Click(tabs, {30, 30});
    EXPECT_EQ(dialog.notes.size(), 1u);
}

// The parameter packs the point inside the control: y in the high half and x in the low 16 bits,
// so (5, 6) gives 6 * 65536 + 5 = 393221.
TEST_F(ControlKinds, ContextRequestReports9) {
    auto* button = dialog.Create<MButton>(60, {10, 10, 110, 40}, u"b");
    QContextMenuEvent event(QContextMenuEvent::Mouse, {5, 6}, W(button)->mapToGlobal(QPoint(5, 6)));
    QApplication::sendEvent(W(button), &event);
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{60, kNotifyContextMenu, (6 << 16) | 5}}));
}

TEST_F(ControlKinds, CreationRefusesUnknownClassesAndTakenIdentifiers) {
    EXPECT_EQ(dialog.CreateControl(u"NoSuchKind", 1, {0, 0, 10, 10}, u""), nullptr);
    ASSERT_NE(dialog.CreateControl(u"MText", 2, {0, 0, 10, 10}, u"a"), nullptr);
    EXPECT_TRUE(dialog.duplicates.empty());
    // A taken identifier is refused out loud: on the standard error and to
    // the dialog (the main window keeps the first control's route).
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialog.CreateControl(u"MButton", 2, {0, 0, 10, 10}, u"b"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("control identifier 2 is taken"), std::string::npos) << said;
    EXPECT_EQ(dialog.duplicates, std::vector<int>{2});
    MControl* palette = dialog.CreateControl(u"PaletteBar", 3, {0, 0, 10, 10}, u"");
    // The class name alone would not prove that the real class was made, so the type is checked
    // too.
    ASSERT_NE(dynamic_cast<PaletteBar*>(palette), nullptr);
    EXPECT_EQ(palette->GetClassName(), u"PaletteBar");
    // The refused button must leave the first control under identifier 2 untouched.
    EXPECT_EQ(dialog.GetControl<MText>(2)->GetTitle(), u"a");
}

// Children are given in dialog coordinates even inside a page, and the widget's place is the
// difference: 100 - 1 = 99 and 150 - 110 = 40. When the page moves by (10, 10) the offset shrinks
// to (89, 30), so the label stays where it was in the dialog.
TEST_F(ControlKinds, ContainersPlaceChildrenInDialogCoordinatesAndHideThem) {
    auto* page = dialog.Create<MTabLayout>(50, {1, 110, 499, 350});
    auto* label = dialog.Create<MText>(260, {100, 150, 200, 180}, u"1.0", page);
    EXPECT_EQ(W(label)->geometry(), QRect(99, 40, 100, 30));
    page->SetRect({11, 120, 499, 350});
    EXPECT_EQ(W(label)->geometry(), QRect(89, 30, 100, 30));
    EXPECT_TRUE(W(label)->isVisible());
    page->SetVisible(false);
    EXPECT_FALSE(W(label)->isVisible());
    // An empty rectangle means not placed yet, and such a control is not shown.
    auto* unplaced = dialog.Create<MText>(42, {}, u"1.2.0.1");
    EXPECT_FALSE(W(unplaced)->isVisible());
}

// No call takes the message down; it has to vanish by itself while WaitUntil is waiting.
TEST_F(ControlKinds, TransientMessageShowsAndGoesAway) {
    dialog.SetMessage(u"Bluetooth", {75, 200, 425, 280}, 16, 30);
    EXPECT_EQ(dialog.CurrentMessage(), u"Bluetooth");
    EXPECT_TRUE(tq::test::WaitUntil([&] { return dialog.CurrentMessage().empty(); }, 2000));
}

// The picture covers the whole window, so the drag starts on a control and not on the bare dialog.
// The window moves by the pointer's travel: 90 - 50 = 40 and 70 - 50 = 20.
TEST_F(ControlKinds, DragOnTheBackgroundMovesAWindowThatAllowsIt) {
    auto* picture = dialog.Create<MPicture>(30, {0, 0, 500, 400});
    picture->SetImage(u"background.png");
    dialog.EnableWndDrag(true);
    const QPoint before = dialog.Widget()->pos();
    QWidget* target = W(picture);
    QTest::mousePress(target, Qt::LeftButton, {}, {50, 50});
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 70), target->mapToGlobal(QPointF(90, 70)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    QTest::mouseRelease(target, Qt::LeftButton, {}, {90, 70});
    EXPECT_EQ(dialog.Widget()->pos() - before, QPoint(40, 20));
}

// ---- Modal loops and the hand-over to the UI thread ---------------------------

class Modal : public ::testing::Test {
protected:
    // The window is not shown here; that is left to ShowModal.
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"m", kStylePopup, 0, {0, 0, 200, 100}));
    }
    RecordingDialog dialog;
};

TEST_F(Modal, ShowModalReturnsTheCodeThatEndedIt) {
    const struct {
        void (*end)(MDialog&);
        int code;
    } cases[] = {{[](MDialog& d) { d.DoOK(); }, kDoOK},
                 {[](MDialog& d) { d.DoCancel(); }, kDoCancel},
                 {[](MDialog& d) { d.EndDialog(7); }, 7}};
    for (const auto& c : cases) {
        // Posted first because ShowModal blocks, so the task runs inside its loop. The captured
        // references stay valid, since the loop ends only through this task. One dialog serves all
        // three cases, so an old result must not leak into the next run.
        Manager::PostToUI([&] { c.end(dialog); });
        EXPECT_EQ(dialog.ShowModal(1), c.code);
        EXPECT_FALSE(dialog.IsModalRunning());
    }
}

// The worker posts 50 tasks and then ends the dialog. All 50 must have run, in order, when
// ShowModal returns, so the end may not overtake work posted before it.
TEST_F(Modal, AnotherThreadEndsTheLoopAndPostsInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        // The index is captured by value because the loop has moved on by the time a task runs.
        for (int i = 0; i < 50; ++i)
            Manager::PostToUI([&order, i] { order.push_back(i); });
        dialog.PostMessage(1714, 0, 1);
        dialog.DoOK();
    });
    EXPECT_EQ(dialog.ShowModal(0), kDoOK);
    worker.join();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

// The end is remembered: a loop started after DoCancel() must return that code and not wait for
// another.
TEST_F(Modal, EndBeforeTheLoopStartsReturnsAtOnce) {
    dialog.DoCancel();
    EXPECT_EQ(dialog.ShowModal(0), kDoCancel);
}

} // namespace
} // namespace Tessel
