// A recording in the whole window: keys typed into it reach the macro page
// through the window's own reader, and what reloads the macro list while
// the recording runs (a profile chosen, the mouse unplugged and plugged)
// leaves the recording in the macro it was started on.
#include "app/ControlIds.h"
#include "app/MainWindowFixture.h"
#include "app/Simulation.h"
#include "macros/MacroIds.h"
#include "platform/DeviceTask.h"
#include "ui/CIconButton.h"
#include "ui/MacroList.h"
#include "ui/ValueControls.h"
#include "ui/detail/DialogWidget.h"

#include <QTest>
#include <QWindow>

namespace tq::test {
namespace {

class MacroRecordingWindowTest : public MainWindowTest {
protected:
    std::vector<std::u16string> StepTexts(int32_t macro_id) {
        std::vector<MacroEvent> steps;
        (void)store.ListMacroEvents(macro_id, steps);
        std::vector<std::u16string> texts;
        for (const MacroEvent& step : steps)
            texts.push_back(step.desc);
        return texts;
    }
};

TEST_F(MacroRecordingWindowTest, AReloadDuringARecordingKeepsItInItsMacro) {
    for (const bool replug : {false, true}) {
        SCOPED_TRACE(replug ? "unplugged and plugged" : "profile chosen");
        mouse->Plug(SimInterface::Wired);
        Open();
        window->ShowPage(kPageMacros);
        window->ShowWindow(Tessel::kShowNormal);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Widget()));
        const int32_t first = store.AddMacro(u"first");
        const int32_t second = store.AddMacro(u"second");
        RunQueued(); // the initial read refreshes the macro list
        auto* list = Control<Tessel::MacroList>(macro_ids::kMacroList);
        ASSERT_EQ(list->GetCount(), 2);
        list->Choose(1);
        auto* record = Control<Tessel::CIconButton>(macro_ids::kRecordButton);
        record->Click();
        ASSERT_EQ(record->GetTitle(), u"Stop");
        for (const Qt::Key key : {Qt::Key_A, Qt::Key_B})
            QTest::keyClick(window->Widget()->windowHandle(), key);
        if (replug) {
            AttachHotPlug(*mouse, *window);
            mouse->Unplug(SimInterface::Wired);
            Drain();
            RunQueued();
            mouse->Plug(SimInterface::Wired);
            Drain();
            RunQueued();
        } else {
            Control<Tessel::MComboBox>(kProfileCombo)->Choose(2);
            RunQueued();
        }
        EXPECT_EQ(record->GetTitle(), u"Record");
        EXPECT_EQ(StepTexts(second),
                  (std::vector<std::u16string>{u"↓  A", u"↑  A", u"↓  B", u"↑  B"}));
        EXPECT_TRUE(StepTexts(first).empty());
        window.reset();
        ASSERT_TRUE(store.DeleteMacro(first) && store.DeleteMacro(second));
    }
}

// Keys typed into the window while it records are steps and never work its
// controls; Escape stops the recording and is no step.
TEST_F(MacroRecordingWindowTest, EscapeStopsARecordingTypedIntoTheWindow) {
    mouse->Plug(SimInterface::Wired);
    Open();
    window->ShowPage(kPageMacros);
    window->ShowWindow(Tessel::kShowNormal);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Widget()));
    const int32_t id = store.AddMacro(u"typed");
    RunQueued();
    auto* record = Control<Tessel::CIconButton>(macro_ids::kRecordButton);
    record->Click();
    ASSERT_EQ(record->GetTitle(), u"Stop");
    QWindow* typed = window->Widget()->windowHandle();
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return})
        QTest::keyClick(typed, key);
    EXPECT_EQ(record->GetTitle(), u"Stop");
    QTest::keyClick(typed, Qt::Key_Escape);
    EXPECT_EQ(record->GetTitle(), u"Record");
    EXPECT_EQ(StepTexts(id), (std::vector<std::u16string>{u"↓  Space", u"↑  Space", u"↓  Tab",
                                                          u"↑  Tab", u"↓  Enter", u"↑  Enter"}));
}

} // namespace
} // namespace tq::test
