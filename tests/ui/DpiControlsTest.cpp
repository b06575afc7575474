// The DPI page's own kinds through real pointer and key events on the
// offscreen platform: DPI levels, the DPI slider and the colour palette.
#include "ui/DPIControl.h"
#include "ui/DPISlider.h"
#include "ui/MDialog.h"
#include "ui/PaletteBar.h"
#include "ui/QtTestApp.h"
#include "ui/RecordingDialog.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace Tessel {
namespace {

using test::Note;

// Records every notification; a level typed above 12800 is limited, as the
// page does, to show that the field follows a value set while typing.
class LimitingDialog : public test::RecordingDialog {
public:
    // Records first, so the notes hold the value as typed and not the limited one. Sliders and
    // palettes report here too, and for them there is no level to limit.
    intptr_t OnMessage(int id, int code, intptr_t param) override {
        (void)RecordingDialog::OnMessage(id, code, param);
        if (auto* level = GetControl<DPIControl>(id);
            level != nullptr && code == kNotifyTextChanging && level->GetDPIValue() > 12800)
            level->SetDPIValue(12800);
        return 0;
    }
};

// Shows a dialog that limits typed levels, and offers helpers for clicks at a given point and for
// the line edit inside a level.
class DpiControls : public ::testing::Test {
protected:
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"test", kStylePopup, 0, {0, 0, 600, 300}));
        dialog.ShowWindow(kShowNormal);
    }
    static QWidget* W(MControl* control) { return control->Widget(); }
    static void ClickAt(MControl* control, QPoint at) {
        QTest::mouseClick(W(control), Qt::LeftButton, {}, at);
    }
    static QLineEdit* Field(DPIControl* level) { return W(level)->findChild<QLineEdit*>(); }
    // Makes a level 150 by 50 at the given x, starting at 800. Levels share a group unless another
    // is named, and a click clears the others in the group.
    DPIControl* Level(int id, int x, std::u16string_view group = u"MOUSE_DPICTRL") {
        auto* level = dialog.Create<DPIControl>(id, {x, 10, x + 150, 60});
        level->SetGroupName(group);
        level->SetDPIValue(800);
        return level;
    }
    LimitingDialog dialog;
};

TEST_F(DpiControls, AClickSelectsOneLevelOfItsGroupAndTheMarkOnlyReports) {
    DPIControl* a = Level(101, 10);
    DPIControl* b = Level(102, 170);
    DPIControl* other = Level(7, 330, u"ELSEWHERE");
    other->SetCheckState(1);
    a->SetColor(0x00FF00);
    ClickAt(a, {140, 8}); // beside the value field
    ClickAt(b, {140, 8});
    EXPECT_EQ(a->GetCheckState(), 0);
    EXPECT_EQ(b->GetCheckState(), 1);
    EXPECT_EQ(other->GetCheckState(), 1);
    // Asked from the control, so the click hits the mark wherever the layout puts it; 3 pixels in
    // keeps clear of the edge.
    const MRect mark = a->ColorMarkRect();
    ClickAt(a, {mark.left + 3, mark.top + 3});
    EXPECT_EQ(dialog.notes, (std::vector<Note>{{101, kNotifyClick, 0},
                                               {102, kNotifyClick, 0},
                                               {101, kNotifyColorMark, 0x00FF00}}));
    EXPECT_EQ(a->GetCheckState(), 0); // the mark does not select
}

TEST_F(DpiControls, TypingReports26AndEnterCommitsWith29) {
    DPIControl* level = Level(103, 10);
    QLineEdit* field = Field(level);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("800"));
    QApplication::setActiveWindow(dialog.Widget());
    field->setFocus();
    ASSERT_TRUE(tq::test::WaitUntil([&] { return field->hasFocus(); }));
    // Typing then replaces the 800 instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, "1x25"); // digits only
    EXPECT_EQ(level->GetDPIValue(), 125);
    QTest::keyClick(field, Qt::Key_Return);
    // Three changes, 1, 12 and 125, and the commit. The refused x leaves no note, and neither does
    // gaining the focus.
    ASSERT_EQ(dialog.notes.size(), 4u);
    EXPECT_EQ(dialog.notes[0], (Note{103, kNotifyTextChanging, 1}));
    EXPECT_EQ(dialog.notes[2], (Note{103, kNotifyTextChanging, 125}));
    EXPECT_EQ(dialog.notes[3], (Note{103, kNotifyEditEnd, 125}));
}

// Covers the dialog setting a value from inside the field's own change report, and a field with no
// digits left.
TEST_F(DpiControls, AValueLimitedWhileTypedShowsAndAnEmptiedFieldStaysEmpty) {
    DPIControl* level = Level(104, 10);
    QLineEdit* field = Field(level);
    QApplication::setActiveWindow(dialog.Widget());
    field->setFocus();
    ASSERT_TRUE(tq::test::WaitUntil([&] { return field->hasFocus(); }));
    field->selectAll();
    // Up to 9999 the value is under the limit. The fifth digit makes 99999, which the dialog sets
    // to 12800 during the report, and the field must show that.
    QTest::keyClicks(field, "99999");
    EXPECT_EQ(field->text(), QStringLiteral("12800"));
    EXPECT_EQ(level->GetDPIValue(), 12800);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // The value is 0 but the field must not show "0", or the user could not clear it to type anew.
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(level->GetDPIValue(), 0);
    level->SetEnabled(false); // the field loses the focus: that commits
    // Counted after disabling, so the note of the commit is not mistaken for one from the calls
    // below.
    const size_t before = dialog.notes.size();
    level->Click();
    level->ClickColorMark();
    EXPECT_EQ(dialog.notes.size(), before); // disabled: nothing more
}

// The track is 276 wide. Dragging to x 275, its last pixel, gives 130, with one report during the
// move and one on release.
TEST_F(DpiControls, SliderTrackRunsPastTheLastLevelAndADragReports26Then2) {
    auto* slider = dialog.Create<DPISlider>(107, {0, 100, 276, 130});
    EXPECT_EQ(slider->GetMax(), DPISlider::kTrackEnd);
    QTest::mousePress(W(slider), Qt::LeftButton, {}, {8, 15});
    QMouseEvent move(QEvent::MouseMove, QPointF(275, 15), W(slider)->mapToGlobal(QPointF(275, 15)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(W(slider), &move);
    QTest::mouseRelease(W(slider), Qt::LeftButton, {}, {275, 15});
    EXPECT_EQ(dialog.notes,
              (std::vector<Note>{{107, kNotifyTextChanging, 130}, {107, kNotifyClick, 130}}));
    // Set by code, the progress is held as given.
    slider->SetProgress(24);
    EXPECT_EQ(slider->GetProgress(), 24);
}

// Three colours and the custom swatch make four. Swatches start every 30 pixels, so the second has
// its middle at 42 and the custom one, index 3, at 102.
TEST_F(DpiControls, PaletteReportsTheChosenColourAndTheCustomSwatchAsksForOne) {
    auto* palette = dialog.Create<PaletteBar>(148, {10, 200, 300, 224});
    palette->SetColors({255, 65280, 16711680});
    palette->SetCustomSwatch(true);
    ASSERT_EQ(palette->SwatchCount(), 4);
    ClickAt(palette, {30 + 12, 12}); // second swatch: 24 wide and 6 apart
    // Stands in for the user's pick and has to be set before the click that asks for it.
    PaletteBar::SetNextCustomAnswer(0x123456);
    ClickAt(palette, {3 * 30 + 12, 12});
    PaletteBar::SetNextCustomAnswer(std::nullopt); // cancelled
    // A cancelled pick reports nothing and keeps the earlier colour.
    palette->Choose(3);
    // The last swatch ends at 3 * 30 + 24 = 114, so x 280 hits none although it is inside the
    // control.
    ClickAt(palette, {280, 12}); // beyond the swatches
    EXPECT_EQ(dialog.notes,
              (std::vector<Note>{{148, kNotifyClick, 65280}, {148, kNotifyClick, 0x123456}}));
    EXPECT_EQ(palette->GetSelectedColor(), 0x123456u);
}

} // namespace
} // namespace Tessel
