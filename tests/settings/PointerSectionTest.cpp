// The pointer section of the settings page over pointer settings in memory:
// what it shows of the desktop, what each control asks of it, and restore.
#include "settings/PointerSection.h"
#include "settings/PointerIds.h"
#include "support/FakePointerSettings.h"
#include "tests/settings/SettingsPageFixture.h"
#include "ui/ButtonControls.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

namespace tq {
namespace {

using Tessel::CCheckButton;
using Tessel::CRadioButton;
using Tessel::MSlider;
using Tessel::MText;
using Tessel::NumberEdit2;
using test::FakePointerSettings;
using Write = std::pair<PointerSetting, int32_t>;

// Checks the pointer section against settings held in memory, whose fields a test sets directly
// and whose writes are recorded in order as pairs of setting and value. Field values reach the
// controls when the page is opened or activated with true, so a test sets them before one of those
// calls. Input goes in either as real mouse events or as a control change followed by the
// notification the page would get. The tests then compare the controls and the exact list of
// writes, so a missing, extra or reordered write fails.
class PointerSectionTest : public test::SettingsPageTest {
protected:
    int SliderPos(int id) const { return Control<MSlider>(id)->GetPos(); }
    bool Checked(int id) const { return Control<CCheckButton>(id)->GetCheck(); }
    bool Enabled(int id) const { return Control(id)->IsEnabled(); }
    bool NoteShown(int id) const { return Control(id)->IsVisible(); }
    // Turns a slider position into a widget point for mouse events. The travel leaves 8 pixels
    // free at either end: on a slider 216 wide with a range of 10, position 5 lies at 8 + 5 * 200
    // / 10 = 108. The height is simply halved.
    QPoint SliderPoint(int id, int position) const {
        auto* slider = Control<MSlider>(id);
        const int width = slider->GetRect().Width() - 16;
        return {8 + position * width / (slider->GetMax() - slider->GetMin()),
                slider->GetRect().Height() / 2};
    }

    // Lives in the fixture so that it outlasts the page, which TearDown destroys before the
    // members go.
    FakePointerSettings desktop;
};

TEST(DoubleClickTableTest, StepsAndTimesBothWays) {
    // Each step to the right is 70 ms shorter: step 2 is 900 - 140 = 760, and the default 550 is
    // step 5.
    const int32_t times[] = {900, 830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
    for (int32_t step = 0; step <= 10; ++step) {
        EXPECT_EQ(DoubleClickTimeOfStep(step), times[step]);
        EXPECT_EQ(StepOfDoubleClickTime(times[step]), step);
    }
    // Step 0 is also the answer for 900, so a step of 0 alone does not tell which time is set.
    EXPECT_EQ(StepOfDoubleClickTime(500), 0); // not in the table
    EXPECT_EQ(DoubleClickTimeOfStep(11), 11); // outside: the value is the time
    EXPECT_EQ(DoubleClickTimeOfStep(-1), -1);
}

TEST_F(PointerSectionTest, ShowsTheDesktopsValues) {
    desktop.speed = 7;
    desktop.precision = false;
    desktop.wheelLines = 5;
    desktop.doubleClick = 550;
    Open(desktop);
    // The slider counts from 0 and the speed from 1, so speed 7 sits at position 6 while the label
    // shows the speed itself.
    EXPECT_EQ(SliderPos(kSpeedSlider), 6);
    EXPECT_EQ(Title(kSpeedLabel), u"7");
    EXPECT_FALSE(Checked(kPrecisionCheck));
    EXPECT_EQ(Title(kWheelLinesEdit), u"5");
    EXPECT_TRUE(Enabled(kWheelLinesEdit));
    EXPECT_TRUE(Checked(kWheelLinesRadio));
    EXPECT_FALSE(Checked(kWheelPageRadio));
    EXPECT_EQ(SliderPos(kWheelSlider), 3); // never read back
    EXPECT_EQ(SliderPos(kDoubleClickSlider), 5);
    EXPECT_EQ(Title(kDoubleClickLabel), u"550");
    for (int note : {kSpeedNote, kPrecisionNote, kWheelNote, kDoubleClickNote})
        EXPECT_FALSE(NoteShown(note)) << note;
    // Filling the controls must not be taken for user input; otherwise just opening the page would
    // write to the desktop.
    EXPECT_TRUE(desktop.writes.empty());
}

TEST_F(PointerSectionTest, OnePagePerNotchAndATimeOutsideTheTable) {
    // Scrolling by page is a special value of the same setting, not a number of lines. The field
    // therefore shows 0 and is disabled, and the page radio is checked.
    desktop.wheelLines = kWheelScrollPage;
    desktop.doubleClick = 500;
    Open(desktop);
    EXPECT_TRUE(Checked(kWheelPageRadio));
    EXPECT_FALSE(Checked(kWheelLinesRadio));
    EXPECT_EQ(Title(kWheelLinesEdit), u"0");
    EXPECT_FALSE(Enabled(kWheelLinesEdit));
    EXPECT_EQ(SliderPos(kDoubleClickSlider), 0);
    // The label shows the time as the desktop has it, even though the slider has no position for
    // it and falls back to 0.
    EXPECT_EQ(Title(kDoubleClickLabel), u"500");
}

TEST_F(PointerSectionTest, DraggingMovesTheNumberAndOnlyTheReleaseChangesTheDesktop) {
    Open(desktop);
    QWidget* slider = Control(kSpeedSlider)->Widget();
    // The fake's default speed of 10 puts the thumb at position 9, so the press lands on it.
    QTest::mousePress(slider, Qt::LeftButton, {}, SliderPoint(kSpeedSlider, 9));
    QTest::mouseMove(slider, SliderPoint(kSpeedSlider, 4));
    EXPECT_EQ(Title(kSpeedLabel), u"5");
    QTest::mouseMove(slider, SliderPoint(kSpeedSlider, 16));
    EXPECT_EQ(Title(kSpeedLabel), u"17");
    // The label has followed the drag to 5 and then 17, yet neither step may reach the desktop.
    EXPECT_TRUE(desktop.writes.empty());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, SliderPoint(kSpeedSlider, 16));
    // One write for the whole drag, with the speed and not the position: 16 + 1 = 17.
    EXPECT_EQ(desktop.writes, (std::vector<Write>{{PointerSetting::Speed, 17}}));
}

TEST_F(PointerSectionTest, EachControlChangesItsSetting) {
    Open(desktop);
    // The box starts checked, so the first click writes 0 and the second 1.
    Click(kPrecisionCheck);
    Click(kPrecisionCheck);
    Control<MSlider>(kDoubleClickSlider)->SetPos(2);
    page->OnNotify(kDoubleClickSlider, Tessel::kNotifyTextChanging, 2); // dragging: nothing
    page->OnNotify(kDoubleClickSlider, Tessel::kNotifyClick, 2);
    EXPECT_EQ(Title(kDoubleClickLabel), u"760");
    // The wheel slider's position is the number of lines itself, with no offset as the speed
    // slider has: 7 writes 7.
    Control<MSlider>(kWheelSlider)->SetPos(7);
    page->OnNotify(kWheelSlider, Tessel::kNotifyTextChanging, 7);
    page->OnNotify(kWheelSlider, Tessel::kNotifyClick, 7);
    // One entry per click or release. The changing notifications sent before the two releases add
    // nothing.
    const std::vector<Write> expected = {{PointerSetting::Precision, 0},
                                         {PointerSetting::Precision, 1},
                                         {PointerSetting::DoubleClick, 760},
                                         {PointerSetting::WheelLines, 7}};
    EXPECT_EQ(desktop.writes, expected);
}

TEST_F(PointerSectionTest, TheLinesFieldKeepsOneToTwenty) {
    Open(desktop);
    // Too large a number becomes 20; zero, a letter and an empty field become 1. A number already
    // in range keeps its text as typed, so 07 is not rewritten to 7, though 7 is what gets
    // written.
    const struct {
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {{u"35", u"20"}, {u"0", u"1"}, {u"a", u"1"},  {u"", u"1"},
                 {u"20", u"20"}, {u"1", u"1"}, {u"07", u"07"}};
    for (const auto& c : cases) {
        // All cases share one open page, so the writes of the previous case have to go first.
        desktop.writes.clear();
        Control<NumberEdit2>(kWheelLinesEdit)->SetTitle(c.typed);
        // While typing goes on the text is left alone, even when it is out of range; correcting it
        // here would make some numbers impossible to type. The correction comes with the end of
        // the edit.
        page->OnNotify(kWheelLinesEdit, Tessel::kNotifyTextChanging, 0);
        EXPECT_EQ(Title(kWheelLinesEdit), c.typed);
        page->OnNotify(kWheelLinesEdit, Tessel::kNotifyEditEnd, 0);
        EXPECT_EQ(Title(kWheelLinesEdit), c.shown) << ToUtf8(c.typed);
        page->OnNotify(kWheelLinesEdit, Tessel::kNotifyClick, 0);
        // The three notifications together give exactly one write, and it carries the corrected
        // value: 35 typed writes 20.
        EXPECT_EQ(desktop.writes,
                  (std::vector<Write>{{PointerSetting::WheelLines, ParseDecimal(c.shown)}}));
    }
}

TEST_F(PointerSectionTest, TheRadiosSwitchBetweenPagesAndThreeLines) {
    desktop.wheelLines = 8;
    Open(desktop);
    Click(kWheelPageRadio);
    EXPECT_FALSE(Checked(kWheelLinesRadio));
    EXPECT_EQ(Title(kWheelLinesEdit), u"0");
    EXPECT_FALSE(Enabled(kWheelLinesEdit));
    Click(kWheelLinesRadio);
    // Going back to lines gives the default 3, not the 8 that was set before the page radio was
    // chosen.
    EXPECT_EQ(Title(kWheelLinesEdit), u"3");
    EXPECT_TRUE(Enabled(kWheelLinesEdit));
    EXPECT_EQ(desktop.writes, (std::vector<Write>{{PointerSetting::WheelLines, kWheelScrollPage},
                                                  {PointerSetting::WheelLines, 3}}));
}

TEST_F(PointerSectionTest, RestoreChangesOnlyWhatDiffersFromTheDefaults) {
    Open(desktop); // the fake starts at every default
    page->RestorePointerDefaults();
    EXPECT_TRUE(desktop.writes.empty());

    // Assigning the fields changes the desktop without recording a write, so the list below holds
    // only what restore does. The activation lets the page see the new values first.
    desktop.speed = 3;
    desktop.precision = false;
    desktop.wheelLines = kWheelScrollPage;
    desktop.doubleClick = 200;
    page->OnActivate(true);
    page->RestorePointerDefaults();
    const std::vector<Write> expected = {{PointerSetting::Speed, 10},
                                         {PointerSetting::Precision, 1},
                                         {PointerSetting::WheelLines, 3},
                                         {PointerSetting::DoubleClick, 550}};
    EXPECT_EQ(desktop.writes, expected);
    // Restore also brings the controls up to date, with no further activation needed.
    EXPECT_EQ(SliderPos(kSpeedSlider), 9);
    EXPECT_EQ(Title(kSpeedLabel), u"10");
    EXPECT_TRUE(Checked(kPrecisionCheck));
    EXPECT_EQ(Title(kWheelLinesEdit), u"3");
    EXPECT_TRUE(Enabled(kWheelLinesEdit));
    EXPECT_TRUE(Checked(kWheelLinesRadio));
    EXPECT_FALSE(Checked(kWheelPageRadio));
    EXPECT_EQ(SliderPos(kDoubleClickSlider), 5);
    EXPECT_EQ(Title(kDoubleClickLabel), u"550");
}

TEST_F(PointerSectionTest, ActivationReloadsWhatChangedMeanwhile) {
    Open(desktop);
    desktop.speed = 18;
    desktop.doubleClick = 270;
    // Losing activation does not reload: the label still shows 10 although the desktop already has
    // 18.
    page->OnActivate(false);
    EXPECT_EQ(Title(kSpeedLabel), u"10");
    page->OnActivate(true);
    EXPECT_EQ(Title(kSpeedLabel), u"18");
    EXPECT_EQ(SliderPos(kSpeedSlider), 17);
    // 270 is the tenth time in the table, counted from 0 as step 9.
    EXPECT_EQ(SliderPos(kDoubleClickSlider), 9);
}

TEST_F(PointerSectionTest, WhatTheDesktopDoesNotOfferIsDisabledWithANote) {
    FakePointerSettings partial({PointerSetting::Speed, PointerSetting::DoubleClick});
    Open(partial);
    const std::u16string note = LookUpText(kTextNotOffered);
    // A text that cannot be found comes back empty, and the comparison of the note below would
    // then pass with nothing shown.
    ASSERT_FALSE(note.empty());
    for (int id :
         {kPrecisionCheck, kWheelSlider, kWheelLinesEdit, kWheelPageRadio, kWheelLinesRadio})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {kSpeedSlider, kDoubleClickSlider})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(NoteShown(kPrecisionNote));
    EXPECT_TRUE(NoteShown(kWheelNote));
    EXPECT_EQ(Title(kWheelNote), note);
    EXPECT_FALSE(NoteShown(kSpeedNote));
    EXPECT_FALSE(NoteShown(kDoubleClickNote));
    // Nothing a click does reaches a setting that is not offered, and
    // restore leaves it alone.
    Click(kPrecisionCheck);
    Click(kWheelPageRadio);
    // With both offered settings at their defaults restore has no reason to write them, so any
    // entry in the list would come from a setting that is not offered.
    partial.speed = 10;
    partial.doubleClick = 550;
    page->RestorePointerDefaults();
    EXPECT_TRUE(partial.writes.empty());
}

TEST_F(PointerSectionTest, ADesktopThatOffersNothingShowsNoValues) {
    auto none = CreateNoPointerSettings();
    Open(*none);
    for (int id : {kSpeedSlider, kPrecisionCheck, kWheelSlider, kWheelLinesEdit, kWheelPageRadio,
                   kWheelLinesRadio, kDoubleClickSlider})
        EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {kSpeedNote, kPrecisionNote, kWheelNote, kDoubleClickNote})
        EXPECT_TRUE(NoteShown(id)) << id;
    EXPECT_EQ(Title(kSpeedLabel), u"");
    EXPECT_EQ(Title(kDoubleClickLabel), u"");
    EXPECT_EQ(Title(kWheelLinesEdit), u"");
}

} // namespace
} // namespace tq
