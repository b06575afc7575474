// The controls from the keyboard, through real key events on the offscreen
// platform: Tab order, the keys each kind acts on and the codes they
// report, the focus ring, key capture and the dialog's own keys.
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/QtTestApp.h"
#include "ui/RecordingDialog.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace Tessel {
namespace {

using test::Note;

// Also records the keys no control took.
class KeyDialog : public test::RecordingDialog {
public:
    bool OnKey(const KeyPress& key) override {
        dialogKeys.push_back(key.key);
        return MDialog::OnKey(key);
    }
    std::vector<Key> dialogKeys;
};

// Shown and active, so that the focus and the keys reach it.
void Open(KeyDialog& dialog) {
    tq::test::EnsureApp();
    ASSERT_TRUE(dialog.Create(nullptr, u"keys", kStylePopup, 0, {0, 0, 600, 400}));
    dialog.ShowWindow(kShowNormal);
    QApplication::setActiveWindow(dialog.Widget());
    ASSERT_TRUE(tq::test::WaitUntil([&] { return dialog.Widget()->isActiveWindow(); }));
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { Open(dialog); }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // The control that has the focus, by identifier; 0 for none.
    int FocusedId() const {
        for (MControl* control : dialog.Controls())
            if (control->HasFocus())
                return control->GetID();
        return 0;
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(Focused() != nullptr ? Focused() : dialog.Widget(), key, mods);
    }
    KeyDialog dialog;
};

TEST_F(Keyboard, TabFollowsCreationOrderOverWhatAUserActsOn) {
    dialog.Create<MText>(1, {10, 10, 100, 30}, u"caption");
    dialog.Create<MButton>(2, {10, 40, 100, 70}, u"a");
    dialog.Create<MPicture>(3, {10, 80, 100, 110});
    dialog.Create<CCheckButton>(4, {10, 120, 100, 150}, u"b");
    dialog.Create<MEdit>(5, {10, 160, 100, 190});
    dialog.Create<MButton>(6, {10, 200, 100, 230}, u"hidden")->SetVisible(false);
    dialog.Create<CSwitchButton>(7, {10, 240, 100, 270})->SetEnabled(false);
    dialog.Create<CTextButton>(8, {10, 280, 100, 310}); // shows nothing
    dialog.Create<MSlider>(9, {200, 10, 400, 30});
    auto* tabs = dialog.Create<MTabCtrl>(10, {200, 40, 400, 100});
    tabs->AddItem(1, u"one", {});
    dialog.GetControl(2)->SetFocus();
    std::vector<int> forward{FocusedId()};
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Tab);
        forward.push_back(FocusedId());
    }
    EXPECT_EQ(forward, (std::vector<int>{2, 4, 5, 9, 10, 2}));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), 10);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), 9);
}

TEST_F(Keyboard, FocusRingShowsForTheKeyboardOnly) {
    auto* a = dialog.Create<MButton>(2, {10, 40, 100, 70}, u"a");
    auto* b = dialog.Create<MButton>(3, {10, 80, 100, 110}, u"b");
    const QImage plain = b->Widget()->grab().toImage();
    a->SetFocus();
    Press(Qt::Key_Tab);
    ASSERT_TRUE(b->HasFocus());
    EXPECT_TRUE(b->Widget()->ShowsFocusRing());
    EXPECT_NE(b->Widget()->grab().toImage(), plain);
    QTest::mouseClick(a->Widget(), Qt::LeftButton);
    EXPECT_TRUE(a->HasFocus());
    EXPECT_FALSE(a->Widget()->ShowsFocusRing());
}

// Each kind is prepared the same way: three items or a range of 0..19, the
// first item or position current.
MControl* Make(KeyDialog& dialog, std::u16string_view kind) {
    MControl* control = dialog.CreateControl(kind, 10, {10, 10, 310, 70}, u"x");
    if (auto* combo = dynamic_cast<MComboBox*>(control)) {
        for (int i = 0; i < 3; ++i)
            combo->AddItem(u"item", i);
        combo->SetCurSel(0);
    } else if (auto* slider = dynamic_cast<MSlider*>(control)) {
        slider->SetRange(0, 19);
    } else if (auto* tabs = dynamic_cast<MTabCtrl*>(control)) {
        tabs->SetItemSize(60, 60);
        for (int i = 1; i <= 3; ++i)
            tabs->AddItem(i, u"tab", {});
    }
    return control;
}

TEST_F(Keyboard, EachKindActsOnItsKeys) {
    const struct {
        std::u16string_view kind;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<Note> notes;
    } cases[] = {
        {u"MButton", Qt::Key_Space, {}, {{10, kNotifyClick, 0}}},
        {u"MButton", Qt::Key_Return, {}, {{10, kNotifyClick, 0}}},
        {u"MButton", Qt::Key_Enter, Qt::KeypadModifier, {{10, kNotifyClick, 0}}},
        {u"MButton", Qt::Key_Space, Qt::ControlModifier, {}},
        {u"CImageButton", Qt::Key_Space, {}, {{10, kNotifyClick, 0}}},
        // A check kind reports the state the key gave it.
        {u"CCheckButton", Qt::Key_Space, {}, {{10, kNotifyClick, 1}}},
        {u"CSwitchButton", Qt::Key_Return, {}, {{10, kNotifyClick, 1}}},
        {u"ColorButtonEx", Qt::Key_Space, {}, {{10, kNotifyClick, 1}}},
        {u"MSlider", Qt::Key_Right, {}, {{10, kNotifyTextChanging, 1}, {10, kNotifyClick, 1}}},
        {u"MSlider", Qt::Key_Up, {}, {{10, kNotifyTextChanging, 1}, {10, kNotifyClick, 1}}},
        {u"MSlider", Qt::Key_End, {}, {{10, kNotifyTextChanging, 19}, {10, kNotifyClick, 19}}},
        {u"MSlider", Qt::Key_PageUp, {}, {{10, kNotifyTextChanging, 1}, {10, kNotifyClick, 1}}},
        {u"MSlider", Qt::Key_Left, {}, {}}, // already at the start
        {u"DPISlider", Qt::Key_Right, {}, {{10, kNotifyTextChanging, 1}, {10, kNotifyClick, 1}}},
        {u"MComboBox", Qt::Key_Down, {}, {{10, kNotifyClick, 1}}},
        {u"MComboBox", Qt::Key_End, {}, {{10, kNotifyClick, 2}}},
        {u"MComboBox", Qt::Key_Up, {}, {}},
        {u"MTabCtrl", Qt::Key_Right, {}, {{10, kNotifyClick, 1}}},
        {u"MTabCtrl", Qt::Key_End, {}, {{10, kNotifyClick, 2}}},
        {u"MTabCtrl", Qt::Key_Left, {}, {}},
    };
    for (const auto& c : cases) {
        KeyDialog fresh;
        Open(fresh);
        MControl* control = Make(fresh, c.kind);
        ASSERT_NE(control, nullptr);
        control->SetFocus();
        ASSERT_TRUE(control->HasFocus());
        fresh.notes.clear();
        QTest::keyClick(Focused(), c.key, c.mods);
        EXPECT_EQ(fresh.notes, c.notes)
            << std::string(c.kind.begin(), c.kind.end()) << " key " << c.key;
    }
}

TEST_F(Keyboard, CheckBoxTogglesAndAHeldKeyClicksOnce) {
    auto* check = dialog.Create<CCheckButton>(4, {10, 10, 110, 40}, u"c");
    check->SetFocus();
    Press(Qt::Key_Space);
    EXPECT_TRUE(check->GetCheck());
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, {}, QStringLiteral(" "), true);
    QApplication::sendEvent(check->Widget(), &repeat);
    EXPECT_TRUE(check->GetCheck());
    EXPECT_EQ(dialog.notes.size(), 1u);
}

TEST_F(Keyboard, ArrowsMoveAlongTheRadiosOfTheGroup) {
    auto* a = dialog.Create<CRadioButton>(10, {10, 10, 110, 30}, u"a");
    auto* b = dialog.Create<CRadioButton>(11, {10, 40, 110, 60}, u"b");
    auto* other = dialog.Create<CRadioButton>(12, {10, 70, 110, 90}, u"other");
    auto* c = dialog.Create<CRadioButton>(13, {10, 100, 110, 120}, u"c");
    for (CRadioButton* radio : {a, b, c})
        radio->SetGroupName(u"G");
    other->SetGroupName(u"H");
    a->SetCheck(true);
    a->SetFocus();
    Press(Qt::Key_Down);
    EXPECT_TRUE(b->HasFocus());
    EXPECT_TRUE(b->GetCheck());
    EXPECT_FALSE(a->GetCheck());
    Press(Qt::Key_Right);
    EXPECT_TRUE(c->HasFocus()); // past the other group's radio
    Press(Qt::Key_Down);
    EXPECT_TRUE(a->HasFocus()); // round to the first
    EXPECT_EQ(
        dialog.notes,
        (std::vector<Note>{{11, kNotifyClick, 1}, {13, kNotifyClick, 1}, {10, kNotifyClick, 1}}));
    EXPECT_FALSE(other->GetCheck());
}

// A click moves the keyboard's place too, onto a radio button that is not
// its group's Tab stop, away from the field the focus was in.
TEST_F(Keyboard, AClickedRadioTakesTheFocus) {
    auto* edit = dialog.Create<MEdit>(9, {120, 10, 220, 30});
    auto* a = dialog.Create<CRadioButton>(10, {10, 10, 110, 30}, u"a");
    auto* b = dialog.Create<CRadioButton>(11, {10, 40, 110, 60}, u"b");
    for (CRadioButton* radio : {a, b})
        radio->SetGroupName(u"G");
    a->SetCheck(true);
    edit->SetFocus();
    ASSERT_TRUE(edit->HasFocus());
    QTest::mouseClick(b->Widget(), Qt::LeftButton, {}, b->Widget()->rect().center());
    EXPECT_TRUE(b->GetCheck());
    EXPECT_TRUE(b->HasFocus());
}

TEST_F(Keyboard, ComboOpensItsListFromTheKeyboard) {
    auto* combo = static_cast<MComboBox*>(Make(dialog, u"MComboBox"));
    combo->SetFocus();
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_F4}) {
        dialog.notes.clear();
        MComboBox::SetNextAnswer(2);
        Press(key);
        EXPECT_EQ(dialog.notes, (std::vector<Note>{{10, kNotifyClick, 2}})) << key;
        combo->SetCurSel(0);
    }
}

TEST_F(Keyboard, EditCommitsOnReturnAndEscPutsTheTextBack) {
    auto* edit = dialog.Create<MEdit>(5, {10, 10, 200, 40}, u"old");
    edit->SetFocus();
    QLineEdit* field = edit->Widget()->findChild<QLineEdit*>();
    ASSERT_TRUE(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, "new");
    dialog.notes.clear();
    Press(Qt::Key_Escape);
    EXPECT_EQ(edit->GetEditText(), u"old");
    EXPECT_EQ(field->text(), QStringLiteral("old"));
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{5, kNotifyTextChanging, 0}}));
    EXPECT_TRUE(dialog.dialogKeys.empty()); // the field took the first Esc
    Press(Qt::Key_Escape);
    EXPECT_EQ(dialog.dialogKeys, (std::vector<Key>{Key::kEscape})); // nothing left to undo
    QTest::keyClicks(field, "x");
    dialog.notes.clear();
    Press(Qt::Key_Return);
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{5, kNotifyEditEnd, 0}, {5, kNotifyClick, 0}}));
    EXPECT_EQ(dialog.dialogKeys.size(), 1u); // Return stayed with the field
    // Leaving after Return does not end the same editing twice.
    dialog.Create<MButton>(6, {10, 50, 100, 80}, u"b")->SetFocus();
    EXPECT_EQ(dialog.notes.size(), 2u);
}

TEST_F(Keyboard, NumberEditStepsWithTheArrows) {
    auto* number = dialog.Create<NumberEdit>(5, {10, 10, 200, 40}, u"9");
    number->SetFocus();
    dialog.notes.clear();
    Press(Qt::Key_Up);
    EXPECT_EQ(number->GetEditText(), u"10");
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(number->GetEditText(), u"8");
    EXPECT_EQ(dialog.notes, (std::vector<Note>(3, Note{5, kNotifyTextChanging, 0})));
}

// The capture rule: Space (or a click) starts a capture; while nothing is
// captured every key is, Tab and Esc among them; after that Tab moves on,
// Return ends it and stays, and any other key replaces the captured one.
TEST_F(Keyboard, KeyCaptureTakesTheFirstKeyThenTabMovesOn) {
    auto* before = dialog.Create<MButton>(2, {10, 10, 100, 40}, u"a");
    auto* capture = dialog.Create<MEdit>(35, {10, 50, 200, 80});
    dialog.Create<MButton>(3, {10, 90, 100, 120}, u"b");
    capture->SetKeyCapture(true);
    before->SetFocus();
    Press(Qt::Key_Tab); // the keyboard arriving does not start a capture
    ASSERT_TRUE(capture->HasFocus());
    EXPECT_FALSE(capture->IsEditing());
    QWidget* field = Focused();
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_TRUE(capture->IsEditing());
    // A modifier is not captured; the first key is, even Tab.
    QTest::keyClick(field, Qt::Key_Control);
    QTest::keyClick(field, Qt::Key_Tab);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(capture->HasFocus());
    EXPECT_TRUE(capture->IsEditing());
    EXPECT_TRUE(dialog.dialogKeys.empty());
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{35, kNotifyEditBegin, 0}}));
    // Return ends the capture and says that it was the ending key.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(capture->IsEditing());
    EXPECT_TRUE(capture->HasFocus());
    EXPECT_EQ(dialog.notes,
              (std::vector<Note>{
                  {35, kNotifyEditBegin, 0}, {35, kNotifyEditEnd, 13}, {35, kNotifyClick, 0}}));
    // Between captures Return is the dialog's; Space starts the next one,
    // and after its first key Tab moves on.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(dialog.dialogKeys.empty());
    QTest::keyClick(field, Qt::Key_Space);
    QTest::keyClick(field, Qt::Key_A);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(capture->IsEditing());
    EXPECT_EQ(FocusedId(), 3);
    EXPECT_EQ(dialog.notes.back(), (Note{35, kNotifyClick, 0}));
    EXPECT_EQ(dialog.notes[dialog.notes.size() - 2], (Note{35, kNotifyEditEnd, 9}));
}

TEST_F(Keyboard, CtrlTabChoosesTheNextAndPreviousPage) {
    auto* tabs = static_cast<MTabCtrl*>(Make(dialog, u"MTabCtrl"));
    dialog.Create<MButton>(2, {10, 100, 100, 130}, u"a")->SetFocus();
    dialog.notes.clear();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->GetSelectItem(), 1);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->GetSelectItem(), 2); // round from the first to the last
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{10, kNotifyClick, 1},
                                               {10, kNotifyClick, 0},
                                               {10, kNotifyClick, 2},
                                               {10, kNotifyClick, 0}}));
    EXPECT_EQ(FocusedId(), 2); // the focus stays where it was
}

} // namespace
} // namespace Tessel
