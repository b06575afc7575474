// The settings page's left-button lock and factory reset in the main window
// over the simulated mouse: every branch, what they store, and what the
// factory reset sends to the mouse.
#include "settings/FactoryReset.h"
#include "settings/PerformanceFixture.h"
#include "settings/UnsentChanges.h"
#include "store/ConfigKeys.h"
#include "support/FakePageHost.h"
#include "ui/NotifyRoutes.h"
#include "ui/ValueControls.h"
#include <gtest/gtest.h>

namespace tq::test {
namespace {

using namespace perf;

class DeviceSectionTest : public PerformanceTest {
protected:
    // The settings page shown, as its tab shows it.
    void OpenWith(SimInterface iface) {
        PerformanceTest::OpenWith(iface);
        window->ShowPage(kPageSettings);
    }
    // Stands in for the key page's selector of button 1.
    Tessel::MControl* Selector() {
        if (Control(kButtonOneSelector) == nullptr)
            window->Create<Tessel::MComboBox>(kButtonOneSelector, {10, 10, 100, 30});
        window->LeftLock()->ApplySelector();
        return Control(kButtonOneSelector);
    }
    void ClickLock(int answer) {
        SetNextMessageBoxAnswer(answer);
        Click(kLeftLock);
    }
    std::optional<MessageBoxRecord> Box() { return LastAnsweredMessageBox(); }
    int Profiles() {
        std::vector<ProfileRecord> list;
        return store.ListProfiles(list);
    }
};

TEST_F(DeviceSectionTest, UnlockingAsksFirstAndTheSelectorFollowsTheLock) {
    OpenWith(SimInterface::Wired);
    EXPECT_TRUE(Checked(kLeftLock));
    EXPECT_FALSE(Selector()->IsEnabled());
    ClickLock(2); // declined
    EXPECT_EQ(Box()->title, LookUpText(676));
    EXPECT_EQ(Box()->message, LookUpText(675));
    EXPECT_TRUE(Checked(kLeftLock));
    EXPECT_FALSE(Selector()->IsEnabled());
    EXPECT_EQ(Config(ConfigKey::leftbtn_lock), u"1");
    EXPECT_FALSE(Shown(kNotWrittenMarker));

    ClickLock(1);
    EXPECT_FALSE(Checked(kLeftLock));
    EXPECT_TRUE(Selector()->IsEnabled());
    EXPECT_EQ(Config(ConfigKey::leftbtn_lock), u"0");
    EXPECT_FALSE(Shown(kUnsentMarker)); // no command carries the lock

    (void)LastAnsweredMessageBox();
    ClickLock(2); // locking again asks nothing
    EXPECT_FALSE(Box().has_value());
    EXPECT_EQ(Config(ConfigKey::leftbtn_lock), u"1");
    EXPECT_FALSE(Selector()->IsEnabled());

    SetConfig(ConfigKey::leftbtn_lock, u"0"); // the refresh shows the store
    Refresh();
    EXPECT_FALSE(Checked(kLeftLock));
    EXPECT_TRUE(Selector()->IsEnabled());
    EXPECT_EQ(window->LeftLock()->LastState(), 0);
}

// Without a ready mouse, and over Bluetooth, neither part changes anything.
TEST_F(DeviceSectionTest, WithoutAConfigurableMouseLockAndResetOnlyTellWhy) {
    struct Case {
        const char* name;
        std::optional<SimInterface> iface;
        int text;
    };
    const Case cases[] = {{"no mouse", std::nullopt, 57},
                          {"Bluetooth", SimInterface::Bluetooth, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.iface)
            mouse->Plug(*c.iface);
        Open();
        RunQueued();
        window->ShowPage(kPageSettings);
        ASSERT_TRUE(store.IsOpened());
        // Without a mouse no read made the profiles.
        (void)store.RefreshProfileList([](int32_t) { return std::u16string(); });
        (void)store.AddMacro(u"kept");
        SetConfig(ConfigKey::leftbtn_lock, u"1");
        Refresh();
        Selector();

        ClickLock(1); // the switch turned off, then back on
        EXPECT_EQ(Box()->title, LookUpText(676));
        EXPECT_EQ(Box()->message, LookUpText(c.text));
        EXPECT_TRUE(Checked(kLeftLock));
        EXPECT_FALSE(Selector()->IsEnabled());
        EXPECT_EQ(Config(ConfigKey::leftbtn_lock), u"1");

        SetNextMessageBoxAnswer(1);
        Click(kFactoryReset);
        EXPECT_EQ(Box()->title, LookUpText(676));
        EXPECT_EQ(Box()->message, LookUpText(c.text));
        EXPECT_TRUE(window->Worker()->QueuedTasks().empty());
        std::vector<MacroDefinition> macros;
        EXPECT_EQ(store.ListMacros(macros), 1);
        window.reset();
        store.ClearAll();
        if (c.iface)
            mouse->Unplug(*c.iface);
    }
}

TEST_F(DeviceSectionTest, FactoryResetRebuildsTheDefaultsAndTheMouseGetsThem) {
    OpenWith(SimInterface::Wired);
    (void)store.AddMacro(u"gone");
    SetConfig(ConfigKey::dpi_group0_value, u"4000");
    ASSERT_TRUE(window->Worker()->InitialReadDone());

    SetNextMessageBoxAnswer(2); // declined: nothing
    Click(kFactoryReset);
    EXPECT_EQ(Box()->title, LookUpText(670));
    EXPECT_EQ(Box()->message, WithPointerDefaultsNote(LookUpText(671)));
    EXPECT_NE(Box()->message.find(LookUpText(kTextPointerDefaultsToo)), std::u16string::npos);
    EXPECT_EQ(Config(ConfigKey::dpi_group0_value), u"4000");

    SetNextMessageBoxAnswer(1);
    Click(kFactoryReset);
    EXPECT_EQ(Profiles(), 0); // emptied at once
    EXPECT_FALSE(window->Worker()->InitialReadDone());
    EXPECT_EQ(window->Worker()->QueuedTasks(), (std::vector<DeviceTask>{DeviceTask::FactoryReset}));
    EXPECT_TRUE(Shown(kUnsentMarker));
    RunQueued();
    EXPECT_EQ(Profiles(), 5);
    std::vector<MacroDefinition> macros;
    EXPECT_EQ(store.ListMacros(macros), 0);
    EXPECT_EQ(Config(ConfigKey::dpi_group0_value), u"800");

    // The settings block the mouse received: light mode 0, 1000 Hz, six
    // levels, active level 2, the default values, scroll 0, lift-off 1,
    // sensor 4 + 16, response 8, sleep 20, e-sports 1.
    const auto blocks = Requests(0x0F);
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<uint8_t> head(blocks[0].begin() + 9, blocks[0].begin() + 25);
    EXPECT_EQ(head, (std::vector<uint8_t>{0x00, 0x04, 0x06, 0x02, 0x20, 0x03, 0xB0, 0x04, 0x60,
                                          0x09, 0x10, 0x0E, 0x00, 0x19, 0x10, 0x27}));
    const std::vector<uint8_t> tail(blocks[0].begin() + 48, blocks[0].begin() + 54);
    EXPECT_EQ(tail, (std::vector<uint8_t>{0x00, 0x01, 0x30, 0x08, 0x14, 0x01}));
    EXPECT_EQ(Requests(0x09).size(), 5u);
    ASSERT_EQ(Requests(0x21).size(), 1u);
    EXPECT_EQ(Requests(0x21)[0][10], 0x00);
    EXPECT_FALSE(Shown(kUnsentMarker)); // the mouse took it whole

    // The next arrival reads the mouse again.
    mouse->ClearIoLog();
    window->QueueTask(DeviceTask::DeviceArrived);
    RunQueued();
    EXPECT_EQ(Requests(0x0E).size(), 2u); // the arrival's read, then the initial read
    EXPECT_TRUE(window->Worker()->InitialReadDone());
}

TEST_F(DeviceSectionTest, AResetWhoseDatabaseCannotBeReopenedSendsNothing) {
    OpenWith(SimInterface::Wired);
    FakePageHost host(*window); // answers the boxes from a list and records them
    UnsentChanges unsent;
    bool cleared = false;
    // An attribute that would leave the data folder: the store refuses it.
    FactoryReset reset(host, store, unsent,
                       {[] { return DataFolder(); }, [] { return std::u16string(u"../outside"); },
                        [&] { cleared = true; }});
    NotifyRoutes routes;
    reset.Route(routes);
    host.answers = {1};
    EXPECT_TRUE(routes.Route(kFactoryReset, Tessel::kNotifyClick, 0));
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::u16string>{WithPointerDefaultsNote(LookUpText(671)),
                                           LookUpText(kTextResetFailed)}));
    EXPECT_TRUE(host.queued.empty());
    EXPECT_FALSE(cleared);
    EXPECT_FALSE(unsent.IsPending(1));
}

} // namespace
} // namespace tq::test
