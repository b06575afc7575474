// Pages are built when their tab is first shown. What the worker and the
// mouse tell a page before then reaches it once it is: the window shows the
// same as if every page had been built at start.
#include "app/MainWindowFixture.h"
#include "settings/PerformanceIds.h"
#include "settings/SettingsIds.h"
#include "store/ConfigKeys.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/DPIControl.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

namespace tq::test {
namespace {

TEST_F(MainWindowTest, ANotificationForAPageNotYetShownReachesItWhenItIs) {
    mouse->Plug(SimInterface::Receiver);
    Open();
    RunQueued();
    EXPECT_EQ(window->CurrentPage(), kPageKeys);
    for (int page : {kPageDpi, kPageMacros, kPageSettings})
        EXPECT_FALSE(window->PageBuilt(page)) << page;
    ASSERT_EQ(Control(perf::kLightMode), nullptr);

    // The mouse changes its light mode, DPI level and rate; the left button
    // is unlocked in the store and the pages refreshed from it.
    mouse->EmitLightModeChanged(5);
    testClock.Advance(300);
    Pass();
    mouse->EmitDpiChanged(4, 3); // level 4, 500 Hz
    testClock.Advance(300);
    Pass();
    ASSERT_TRUE(store.SetConfigText(window->CurrentProfile(), ConfigKey::leftbtn_lock, u"0"));
    window->Bridge()->SettingsChanged(window->CurrentProfile());
    Drain();
    EXPECT_TRUE(Control(perf::kButtonOneSelector)->IsEnabled()); // the key page follows at once

    auto* tabs = Control<Tessel::MTabCtrl>(kTabControl);
    tabs->Choose(2); // the DPI tab
    ASSERT_TRUE(window->PageBuilt(kPageDpi));
    EXPECT_EQ(Control<Tessel::MComboBox>(perf::kLightMode)->GetCurData(), 5);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Control<Tessel::DPIControl>(perf::kFirstDpiLevel + i)->GetCheckState(),
                  i == 3 ? 1 : 0)
            << i;
    EXPECT_TRUE(Control<Tessel::CRadioButton>(perf::kRate125 + 2)->GetCheck()); // 500 Hz

    tabs->Choose(4); // the settings tab
    EXPECT_FALSE(Control<Tessel::CSwitchButton>(perf::kLeftLock)->GetCheck());
    // The mouse's version, read at start.
    EXPECT_NE(Control<Tessel::MText>(kFirmwareLabel)->GetTitle(), u"0.0.0");
}

} // namespace
} // namespace tq::test
