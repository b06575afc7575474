// Recording on the macro page with input fed through the window's reader
// and virtual time for the pauses.
#include "MacroPageFixture.h"

#include "mouse/MacroModel.h"
#include "ui/WindowIds.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"

#include <QCursor>
#include <QTest>
#include <QWindow>

namespace tq::test {
namespace {

using namespace macro_ids;

class RecordingTest : public MacroPageTest {
protected:
    void SetUp() override {
        MacroPageTest::SetUp();
        id = AddMacro(u"m", {});
        QCursor::setPos(QPoint(0, 0)); // away from the record button
    }
    void Press(int32_t code, std::u16string name) { Feed(InputKind::Keyboard, false, code, name); }
    void Release(int32_t code, std::u16string name) { Feed(InputKind::Keyboard, true, code, name); }
    std::vector<Tessel::RecordItem> Records() { return Steps().GetRecordItems(); }
    int32_t id = 0;
};

TEST_F(RecordingTest, WithoutASelectedMacroNothingStarts) {
    List().SetCurSel(-1);
    Click(kRecordButton);
    EXPECT_FALSE(page.IsRecording());
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{
                  {u"Select a macro first, or create one with New macro.", u"Record"}}));
}

TEST_F(RecordingTest, RecordingLocksThePageAndTheTabsUntilItStops) {
    Click(kRecordButton);
    auto* record = Get<Tessel::CIconButton>(kRecordButton);
    ASSERT_TRUE(page.IsRecording());
    EXPECT_EQ(record->GetTitle(), u"Stop");
    EXPECT_EQ(record->GetIcon(), u"icon\\icon_stop_rec.png");
    for (int locked : {kTabControl, kMacroList, kNewButton, kImportButton, kExportButton,
                       kEventList, kInsertButton, kNoDelayRadio, kRepeatEdit, kUpButton})
        EXPECT_FALSE(Get(locked)->IsEnabled()) << locked;
    EXPECT_TRUE(record->IsEnabled());
    EXPECT_TRUE(Get(kStepsCaption)->IsEnabled());
    Click(kRecordButton);
    EXPECT_FALSE(page.IsRecording());
    EXPECT_EQ(record->GetTitle(), u"Record");
    EXPECT_EQ(record->GetIcon(), u"icon\\icon_rec.png");
    EXPECT_EQ(host.sink, nullptr);
    for (int unlocked : {kTabControl, kMacroList, kNewButton, kRepeatEdit})
        EXPECT_TRUE(Get(unlocked)->IsEnabled()) << unlocked;
    EXPECT_FALSE(Get(kFixedEdit)->IsEnabled()); // its radio is not checked
}

TEST_F(RecordingTest, MeasuredDelaysBetweenEventsAndNoneBeforeTheFirst) {
    Click(kRecordButton);
    Press(65, u"A");
    clock.Advance(300);
    Release(65, u"A");
    clock.Advance(20000);
    Press(160, u"LShift");
    Click(kRecordButton);
    const auto records = Records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0], (Tessel::RecordItem{u"↓  A", 2, 65, 50001}));
    EXPECT_EQ(records[1], (Tessel::RecordItem{u" -   300 ms", 1, 300, 50002}));
    EXPECT_EQ(records[2], (Tessel::RecordItem{u"↑  A", 3, 65, 50003}));
    EXPECT_EQ(records[3].value, 15000); // longer pauses are recorded as 15000
    EXPECT_EQ(records[4].text, u"↓  LShift");
    // Still held when the recording stopped: released at the end.
    EXPECT_EQ(records[5].text, u"↑  LShift");
    const auto stored = Stored(id);
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[4].value, 160);
    EXPECT_EQ(stored[4].record_index, 4);
    EXPECT_EQ(stored[5].type, MacroStep::KeyUp);
    EXPECT_EQ(stored[5].value, 160);
}

TEST_F(RecordingTest, FixedAndNoDelayModes) {
    Get<Tessel::CRadioButton>(kFixedRadio)->Click();
    EndEdit(kFixedEdit, u"25");
    Click(kRecordButton);
    Press(66, u"B");
    clock.Advance(700);
    Release(66, u"B");
    Click(kRecordButton);
    EXPECT_EQ(StepTexts(),
              (std::vector<std::u16string>{u" -   25 ms", u"↓  B", u" -   25 ms", u"↑  B"}));
    Get<Tessel::CRadioButton>(kNoDelayRadio)->Click();
    Click(kRecordButton);
    Press(67, u"C");
    clock.Advance(700);
    Release(67, u"C");
    Click(kRecordButton);
    EXPECT_EQ(Steps().GetItemCount(), 6);
    EXPECT_EQ(StepTexts()[5], u"↑  C");
}

TEST_F(RecordingTest, ButtonsAreRecordedButNotTheRecordButtonsOwnClickNorMovesOrRepeats) {
    Click(kRecordButton);
    Feed(InputKind::Mouse, false, 2, u"RB");
    Feed(InputKind::Mouse, true, 2, u"RB");
    Feed(InputKind::Mouse, false, 0, u"");    // a move or a wheel turn: no name
    Feed(InputKind::Ignore, false, 65, u"A"); // a held key's repeat, as the reader marks it
    Press(66, u"B");
    Press(66, u"B"); // the same, from a reader that passed it on
    Release(66, u"B");
    Feed(InputKind::Other, false, 0, u"pad"); // another device
    const Tessel::MRect rect = Get(kRecordButton)->GetRect();
    const Tessel::MPoint centre =
        dialog.ClientToScreen({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    QCursor::setPos(centre.x, centre.y);
    ASSERT_EQ(QCursor::pos(), QPoint(centre.x, centre.y));
    Feed(InputKind::Mouse, false, 1, u"LB"); // the stop click
    Click(kRecordButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  RB", u"↑  RB", u"↓  B", u"↑  B"}));
}

TEST_F(RecordingTest, TheRecordLimitStopsWith200RecordsSaved) {
    Click(kRecordButton);
    for (int i = 0; i < 50; ++i) {
        Press(65, u"A");
        clock.Advance(5);
        Release(65, u"A");
        clock.Advance(5);
    }
    EXPECT_EQ(Steps().GetItemCount(), 199); // 100 events, 99 pauses
    EXPECT_TRUE(page.IsRecording());
    Press(66, u"B"); // its pause makes 200
    EXPECT_FALSE(page.IsRecording());
    EXPECT_EQ(host.sink, nullptr);
    ASSERT_EQ(Steps().GetItemCount(), 200);
    EXPECT_EQ(Records().back().type, MacroStep::Pause);
    EXPECT_EQ(Stored(id).size(), 200u);
    // A full list takes nothing more.
    Click(kRecordButton);
    Press(67, u"C");
    EXPECT_FALSE(page.IsRecording());
    EXPECT_EQ(Stored(id).size(), 200u);
}

// Keys held when the limit nears keep room for their releases: the saved
// macro holds at most 200 steps, every press with its release.
TEST_F(RecordingTest, TheRecordLimitKeepsRoomForTheReleasesOfHeldKeys) {
    Get<Tessel::CRadioButton>(kNoDelayRadio)->Click();
    Click(kRecordButton);
    for (int32_t key = 1000; page.IsRecording(); ++key)
        Press(key, Format(u"K%d", key));
    const auto stored = Stored(id);
    EXPECT_EQ(stored.size(), 200u);
    EXPECT_EQ(UnpairedCount(stored), 0u);
    EXPECT_EQ(stored[99].type, MacroStep::KeyDown);
    EXPECT_EQ(stored[100].type, MacroStep::KeyUp);
}

TEST_F(RecordingTest, TheWindowOnlyNoteShowsWhenTheReaderIsNotSystemWide) {
    EXPECT_FALSE(Get(kInputNote)->IsVisible());
    host.systemWide = false;
    FakePageHost otherHost;
    ASSERT_TRUE(otherHost.Open(Tessel::kStylePopup));
    PageDialog& other = otherHost.dialog;
    MacroPage otherPage{otherHost, store, clock};
    otherPage.Build(*other.Create<Tessel::MTabLayout>(48, {1, 110, 1120, 730}));
    otherPage.ApplyLanguage();
    auto* note = other.GetControl<Tessel::MText>(kInputNote);
    EXPECT_TRUE(note->IsVisible());
    EXPECT_EQ(note->GetTitle(), u"Records only while this window is active.");
}

// Whatever reloads the macro list while a recording runs (a profile change,
// a re-plug: both end in the worker's refresh) first stops the recording
// and saves it into the macro it was started on.
TEST_F(RecordingTest, ARefreshStopsTheRecordingIntoItsOwnMacro) {
    const int32_t second = AddMacro(u"second", {});
    List().Choose(1);
    ASSERT_EQ(SelectedId(), second);
    Click(kRecordButton);
    Press(65, u"A");
    Release(65, u"A");
    Press(66, u"B");
    page.RefreshMacroList();
    EXPECT_FALSE(page.IsRecording());
    EXPECT_EQ(host.sink, nullptr);
    EXPECT_EQ(Get<Tessel::CIconButton>(kRecordButton)->GetTitle(), u"Record");
    EXPECT_TRUE(Get(kTabControl)->IsEnabled());
    std::vector<std::u16string> texts;
    for (const MacroEvent& step : Stored(second))
        texts.push_back(step.desc);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"↓  A", u"↑  A", u"↓  B", u"↑  B"}));
    EXPECT_TRUE(Stored(id).empty()); // the first macro is untouched
}

// Keys typed while recording reach the window's controls no more: Space on
// the focused record button does not stop it. A release whose press came
// before the start is no step; Escape stops and is no step either.
TEST_F(RecordingTest, KeysWhileRecordingAreStepsAndNeverWorkTheWindow) {
    Get<Tessel::CRadioButton>(kNoDelayRadio)->Click();
    auto* record = Get(kRecordButton);
    const Tessel::MRect rect = record->GetRect();
    QWidget* face = record->Widget();
    face->setFocus();
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(rect.Width() / 2, rect.Height() / 2));
    ASSERT_TRUE(page.IsRecording());
    QWindow* window = dialog.Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    Release(32, u"Space"); // the key that started it, let go
    QTest::keyClick(window, Qt::Key_Space);
    Press(32, u"Space");
    Release(32, u"Space");
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(page.IsRecording());
    Press(27, u"Esc");
    EXPECT_FALSE(page.IsRecording());
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  Space", u"↑  Space"}));
    EXPECT_EQ(Stored(id).size(), 2u);
    // Stopped, the keys work the window again.
    face->setFocus();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(page.IsRecording());
}

} // namespace
} // namespace tq::test
