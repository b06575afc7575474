// The main window with the device worker over the simulated mouse: the
// start-up read, the connection display, hot-plug, the task queue, the
// write outcome's message box, the profile combo box and a close while the
// mouse never answers.
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "app/Simulation.h"
#include "app/Startup.h"
#include "app/SystemTextOutput.h"
#include "app/WriteOutcome.h"
#include "buttons/KeyPageIds.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "device/DeviceWorker.h"
#include "macros/MacroIds.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroModel.h"
#include "platform/DeviceTask.h"
#include "platform/SingleInstance.h"
#include "settings/SettingsIds.h"
#include "store/ConfigKeys.h"
#include "ui/CompositeControls.h"
#include "ui/FileDialog.h"
#include "ui/MacroList.h"
#include "ui/Manager.h"
#include "ui/MenuWnd.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tq::test {
namespace {

using PR = PageRefresh;
const std::vector<PR> kReadAllRefreshes = {PR::ProfileList, PR::KeyPage, PR::MacroList,
                                           PR::PerformancePage};

// The command code of every request report the mouse received.
std::vector<uint8_t> RequestCodes(const SimulatedMouse& mouse) {
    std::vector<uint8_t> codes;
    for (const SimIoEvent& e : mouse.IoLog())
        if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65)
            codes.push_back(e.bytes[2]);
    return codes;
}

size_t CountOf(const std::vector<uint8_t>& codes, uint8_t code) {
    return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
}

// Reads of the mouse's input reports logged after the first `from` events.
size_t PollReadsAfter(const SimulatedMouse& mouse, size_t from) {
    const std::vector<SimIoEvent> log = mouse.IoLog();
    return static_cast<size_t>(
        std::count_if(log.begin() + static_cast<long>(std::min(from, log.size())), log.end(),
                      [](const SimIoEvent& e) { return e.kind == SimIoEvent::Kind::Read; }));
}

std::u16string Title(Tessel::MControl* control) {
    auto* text = dynamic_cast<Tessel::MControlFont*>(control);
    return text != nullptr ? text->GetTitle() : u"<none>";
}

TEST_F(RealTimeWindowTest, StartsOnAWiredMouseAndReadsItOnce) {
    SimulatedMouse::SettingsBlock block = SimulatedMouse::FactorySettings();
    block[4] = 3; // the active DPI level: 3 (stored as index 2)
    mouse->SetSettings(0, block);
    mouse->Plug(SimInterface::Wired);
    Open(/*startWorker=*/true);

    EXPECT_TRUE(WaitUntil([&] { return window->Worker()->InitialReadDone(); }, 5000));
    // Idle passes poll the mouse; nothing is read again.
    const size_t logged = mouse->IoLog().size();
    EXPECT_TRUE(WaitUntil([&] { return PollReadsAfter(*mouse, logged) >= 1; }, 5000));
    const std::vector<uint8_t> codes = RequestCodes(*mouse);
    EXPECT_EQ(CountOf(codes, 0x0E), 1u); // the settings block, once
    EXPECT_EQ(CountOf(codes, 0x08), 6u); // the key tables of six profiles

    std::u16string value;
    ASSERT_TRUE(store.ConfigText(1, ConfigKey::dpi_index, value));
    EXPECT_EQ(value, u"2");
    std::vector<ButtonBinding> bindings;
    EXPECT_GT(store.ListBindings(1, bindings), 0);

    EXPECT_EQ(Title(Control(kStatusLabel)), LookUpText(51));
    auto* tabs = Control<Tessel::MTabCtrl>(kTabControl);
    EXPECT_TRUE(tabs->IsEnabled());
    EXPECT_EQ(tabs->GetSelectItem(), 1);
    window->ShowPage(kPageSettings); // the versions wait for their page
    EXPECT_FALSE(Title(Control(kFirmwareLabel)).empty());
    EXPECT_NE(Title(Control(kFirmwareLabel)), u"<none>");
    EXPECT_EQ(Title(Control(kSoftwareLabel)), u"V1.0.0");
    EXPECT_TRUE(Control<Tessel::BatteryCtrl>(kBattery)->HasLevel());
    EXPECT_EQ(Control<Tessel::BatteryCtrl>(kBattery)->GetValue(), 80);
    EXPECT_EQ(Control<Tessel::MComboBox>(kProfileCombo)->GetCount(), 5);
}

TEST_F(MainWindowTest, EachConnectionGivesItsDisplayRow) {
    struct Case {
        const char* name;
        std::function<void(SimulatedMouse&)> plug;
        int32_t status;
        bool tabsEnabled;
        int selectedTab;
        bool ready;
        bool bluetoothMessage;
        int32_t noDeviceText; // what the no-device text says where shown
        bool battery;         // a level to show
    };
    const Case cases[] = {
        {"none", [](SimulatedMouse&) {}, 50, false, 0, false, false, 57, false},
        {"wired", [](SimulatedMouse& m) { m.Plug(SimInterface::Wired); }, 51, true, 1, true, false,
         0, true},
        {"receiver linked", [](SimulatedMouse& m) { m.Plug(SimInterface::Receiver); }, 52, true, 1,
         true, false, 0, true},
        {"receiver unlinked",
         [](SimulatedMouse& m) {
             m.SetReceiverLinked(false);
             m.Plug(SimInterface::Receiver);
         },
         53, false, 0, false, false, kTextReceiverWithoutMouse, false},
        {"bluetooth", [](SimulatedMouse& m) { m.Plug(SimInterface::Bluetooth); }, 54, false, 0,
         true, true, kTextOverBluetooth, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (SimInterface i :
             {SimInterface::Wired, SimInterface::Receiver, SimInterface::Bluetooth})
            mouse->Unplug(i);
        mouse->SetReceiverLinked(true);
        c.plug(*mouse);
        Open();
        Drain();
        EXPECT_EQ(Title(Control(kStatusLabel)), LookUpText(c.status));
        auto* tabs = Control<Tessel::MTabCtrl>(kTabControl);
        EXPECT_EQ(tabs->IsEnabled(), c.tabsEnabled);
        EXPECT_EQ(tabs->GetSelectItem(), c.selectedTab);
        EXPECT_EQ(window->CurrentPage(), c.selectedTab == 0 ? kPageHome : kPageKeys);
        EXPECT_EQ(Control(kNoDevicePicture)->IsVisible(), !c.tabsEnabled);
        EXPECT_EQ(Control(kNoDeviceText)->IsVisible(), !c.tabsEnabled);
        if (c.noDeviceText != 0) {
            EXPECT_EQ(Title(Control(kNoDeviceText)), LookUpText(c.noDeviceText));
        }
        // Without a mouse the key page is not even built.
        for (int id : {kWriteButton, kReadButton})
            EXPECT_EQ(Control(id) != nullptr && Control(id)->IsVisible(), c.tabsEnabled) << id;
        // The display row leaves the battery and the mouse picture alone.
        EXPECT_TRUE(Control(kBattery)->IsVisible());
        EXPECT_TRUE(Control(kMousePicture)->IsVisible());
        // No battery report on these connections: no level, not 0 %.
        if (!c.battery) {
            EXPECT_FALSE(Control<Tessel::BatteryCtrl>(kBattery)->HasLevel());
        }
        EXPECT_EQ(window->IsDeviceReady(), c.ready);
        EXPECT_EQ(window->CurrentMessage(), c.bluetoothMessage ? LookUpText(56) : u"");
        if (c.bluetoothMessage) {
            // Cleared, then shown again by the layout of a resize.
            window->SetMessage({}, window->MessageRect(), 16);
            window->UISize(0, 0, 1000, 700);
            EXPECT_EQ(window->CurrentMessage(), LookUpText(56));
            EXPECT_EQ(window->MessageRect(), (Tessel::MRect{325, 200, 675, 280}));
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, TheBluetoothExplanationStaysUntilTheConnectionChanges) {
    mouse->Plug(SimInterface::Bluetooth);
    Open();
    Drain();
    ASSERT_EQ(window->CurrentMessage(), LookUpText(56));
    for (int id : {kBattery, kTabControl, kBackground})
        QTest::mouseClick(Control(id)->Widget(), Qt::LeftButton);
    Drain();
    EXPECT_EQ(window->CurrentMessage(), LookUpText(56));
    // Another message takes the place for its time and gives it back.
    window->SetMessage(u"Typed", window->MessageRect(), 16, 20);
    EXPECT_EQ(window->CurrentMessage(), u"Typed");
    EXPECT_TRUE(WaitUntil([&] { return window->CurrentMessage() == LookUpText(56); }, 2000));

    mouse->Unplug(SimInterface::Bluetooth);
    mouse->Plug(SimInterface::Wired);
    window->ApplyConnectionDisplay(RefreshDeviceState(window->ModeList(), link));
    EXPECT_EQ(window->CurrentMessage(), u"");
}

TEST_F(MainWindowTest, AMouseThatCannotBeOpenedIsNamedOnTheHomePage) {
    Open();
    DeviceState state;
    state.mouseNotOpened = true;
    window->ApplyConnectionDisplay(state);
    EXPECT_EQ(Title(Control(kNoDeviceText)), LookUpText(kTextMouseNotOpened));
    EXPECT_NE(LookUpText(kTextMouseNotOpened), u"");
    window->ApplyConnectionDisplay(DeviceState{});
    EXPECT_EQ(Title(Control(kNoDeviceText)), LookUpText(57));
}

TEST_F(MainWindowTest, UnplugAndPlugFollowTheMouse) {
    mouse->Plug(SimInterface::Wired);
    Open();
    AttachHotPlug(*mouse, *window);
    RunQueued(); // the initial read

    mouse->Unplug(SimInterface::Wired);
    Drain();
    // Each node of the mouse that goes away matches: one removal per node.
    const std::vector<DeviceTask> removed = window->Worker()->QueuedTasks();
    ASSERT_FALSE(removed.empty());
    for (DeviceTask code : removed)
        EXPECT_EQ(code, DeviceTask::DeviceRemoved);
    testClock.ClearSleeps();
    RunQueued();
    EXPECT_FALSE(window->DevicePresent());
    EXPECT_EQ(Title(Control(kStatusLabel)), LookUpText(50));
    EXPECT_FALSE(Control(kTabControl)->IsEnabled());
    EXPECT_TRUE(Control(kNoDeviceText)->IsVisible());
    EXPECT_TRUE(testClock.Sleeps().empty() || testClock.Sleeps()[0] != kArrivalWaitMs);

    mouse->Plug(SimInterface::Wired);
    Drain();
    // Until the refresh lists the mouse, each arriving node queues an arrival.
    const std::vector<DeviceTask> queued = window->Worker()->QueuedTasks();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front(), DeviceTask::DeviceArrived);
    testClock.ClearSleeps();
    mouse->ClearIoLog();
    Pass();
    ASSERT_FALSE(testClock.Sleeps().empty());
    EXPECT_EQ(testClock.Sleeps()[0], kArrivalWaitMs);
    EXPECT_TRUE(window->DevicePresent());
    EXPECT_EQ(Title(Control(kStatusLabel)), LookUpText(51));
    EXPECT_EQ(CountOf(RequestCodes(*mouse), 0x0E), 1u); // read, initial read already done
    RunQueued();

    // As the factory reset leaves it: the next arrival reads twice.
    window->Worker()->ClearInitialRead();
    mouse->Unplug(SimInterface::Wired);
    Drain();
    RunQueued();
    mouse->Plug(SimInterface::Wired);
    Drain();
    mouse->ClearIoLog();
    Pass();
    EXPECT_EQ(CountOf(RequestCodes(*mouse), 0x0E), 2u);
    EXPECT_TRUE(window->Worker()->InitialReadDone());
}

TEST_F(MainWindowTest, QueuedCodesRunInOrderOnePerPass) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    refreshes.clear();
    for (DeviceTask code :
         {DeviceTask::ProfileSwitched, DeviceTask::ReadAll, DeviceTask::ProfileSwitched})
        window->QueueTask(code);
    Pass();
    EXPECT_EQ(window->Worker()->QueuedTasks().size(), 2u);
    RunQueued();
    const std::vector<PR> expected = {
        // The profile switch, the read of every setting, the switch again.
        PR::ProfileList, PR::KeyPage,         PR::MacroList,       PR::PerformancePage,
        PR::KeyPage,     PR::PerformancePage, PR::MacroList,       PR::ProfileList,
        PR::KeyPage,     PR::MacroList,       PR::PerformancePage,
    };
    EXPECT_EQ(refreshes, expected);
}

TEST_F(MainWindowTest, EmojiWithoutTypingSaysSoOncePerRun) {
    UnavailableTextOutput unavailable;
    textOutput = &unavailable;
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    EXPECT_EQ(MessageOfEmojiPress(1), LookUpText(kTextEmojiNeedsX11));
    EXPECT_FALSE(LookUpText(kTextEmojiNeedsX11).empty());
    EXPECT_TRUE(MessageOfEmojiPress(2).empty());
}

TEST_F(MainWindowTest, WithoutAMouseOnlyArrivalAndRemovalRun) {
    Open();
    RunQueued();
    refreshes.clear();
    mouse->ClearIoLog();
    for (DeviceTask code : {DeviceTask::ProfileSwitched, DeviceTask::ApplyAll, DeviceTask::ReadAll,
                            DeviceTask::SendLightMode, DeviceTask::SendDpiLevel,
                            DeviceTask::WriteDefaults, DeviceTask::FactoryReset})
        window->QueueTask(code);
    RunQueued();
    EXPECT_TRUE(refreshes.empty());
    EXPECT_TRUE(RequestCodes(*mouse).empty());
    EXPECT_EQ(LastAnsweredMessageBox(), std::nullopt);

    window->QueueTask(DeviceTask::DeviceArrived);
    window->QueueTask(DeviceTask::DeviceRemoved);
    RunQueued();
    // The arrival reads, then makes the initial read still owed; the removal reads.
    std::vector<PR> thrice;
    for (int i = 0; i < 3; ++i)
        thrice.insert(thrice.end(), kReadAllRefreshes.begin(), kReadAllRefreshes.end());
    EXPECT_EQ(refreshes, thrice);
    EXPECT_EQ(Title(Control(kStatusLabel)), LookUpText(50));
}

// The write tasks' message box, as the mouse answered them.
TEST_F(MainWindowTest, WriteTasksTellWhatTheMouseTook) {
    struct Case {
        const char* name;
        DeviceTask task;
        std::function<void()> arrange;
        int32_t title;
        std::u16string message;
        bool stillPending; // the marker after the write (nothing was pending before)
    };
    auto silent = [this] { mouse->DropNextRequests(1 << 20); };
    auto limited = [this] {
        ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_group_value[2], u"12800"));
        mouse->ClampSettingsWord(13 + 2 * 2, 12000);
    };
    auto macros = [this] {
        for (int i = 0; i < 33; ++i) {
            MacroEvent e;
            e.macro_id = store.AddMacro(Format(u"macro %d", i));
            e.type = MacroStep::KeyDown;
            e.value = 65;
            (void)store.AddMacroEvent(e);
        }
    };
    const Case cases[] = {
        {"apply, all answered", DeviceTask::ApplyAll, [] {}, 115, LookUpText(210), false},
        // What the mouse did not answer is not called on it.
        {"apply, mouse silent", DeviceTask::ApplyAll, silent, 115, LookUpText(kTextWriteIncomplete),
         true},
        // The mouse took all it was sent: the box names the memory alone.
        {"apply, 33 macros", DeviceTask::ApplyAll, macros, 115,
         FormatText(LookUpText(kTextMacrosLeftOut), {int64_t{1}}), false},
        // It took the write and holds another value: read back, it is named,
        // and the store takes the mouse's value, so nothing stays pending.
        {"apply, a value the mouse limits", DeviceTask::ApplyAll, limited, 115,
         u"DPI level 3: sent 12800, the mouse holds 12000\n" + LookUpText(kTextMouseValuesKept),
         false},
        {"defaults, all answered", DeviceTask::WriteDefaults, [] {}, 112, LookUpText(212), false},
        {"defaults, mouse silent", DeviceTask::WriteDefaults, silent, 112,
         LookUpText(kTextDefaultsIncomplete), true},
    };
    mouse->Plug(SimInterface::Wired);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        RunQueued();
        c.arrange();
        SetNextMessageBoxAnswer(1);
        if (c.task == DeviceTask::ApplyAll) {
            // The click shows the wait dialog modally; the pass runs in its loop
            // and ends it.
            Tessel::Manager::PostToUI([this] { window->RunWorkerPass(); });
            window->OnMessage(kWriteButton, Tessel::kNotifyClick, 0);
            ASSERT_NE(window->HeldWaitDialog(), nullptr);
            EXPECT_FALSE(window->HeldWaitDialog()->IsModalRunning());
        } else {
            window->QueueTask(c.task);
            window->RunWorkerPass();
        }
        Drain();
        const auto box = LastAnsweredMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->title, LookUpText(c.title));
        EXPECT_EQ(box->message, c.message);
        EXPECT_EQ(window->Unsent().IsPending(1), c.stillPending);
        mouse->DropNextRequests(0);
        mouse->ClampSettingsWord(13 + 2 * 2, 0);
        window.reset();
        store.ClearAll();
    }
}

// A value the mouse limits is said once: the store takes what the mouse
// holds, the page shows it, and the next apply sends it and reports nothing.
TEST_F(MainWindowTest, AValueTheMouseLimitsIsReportedOnce) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_group_value[5], u"10000"));
    mouse->ClampSettingsWord(13 + 2 * 5, 8000);
    auto apply = [this] {
        SetNextMessageBoxAnswer(1);
        Tessel::Manager::PostToUI([this] { window->RunWorkerPass(); });
        window->OnMessage(kWriteButton, Tessel::kNotifyClick, 0);
        Drain();
        return LastAnsweredMessageBox();
    };
    const auto first = apply();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->message, u"DPI level 6: sent 10000, the mouse holds 8000\n" +
                                  LookUpText(kTextMouseValuesKept));
    std::u16string held;
    ASSERT_TRUE(store.ConfigText(1, ConfigKey::dpi_group_value[5], held));
    EXPECT_EQ(held, u"8000");
    EXPECT_FALSE(window->Unsent().IsPending(1));
    const auto second = apply();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->message, LookUpText(210));
    // What went out the second time: 8000 at level 6 (payload bytes 23, 24).
    std::vector<uint8_t> block;
    for (const SimIoEvent& e : mouse->IoLog())
        if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65 && e.bytes[2] == 0x0F)
            block.assign(e.bytes.begin() + 1, e.bytes.end());
    ASSERT_EQ(block.size(), 64u);
    EXPECT_EQ(block[23] | (block[24] << 8), 8000);
}

TEST_F(MainWindowTest, ReadButtonReadsBackUnderTheWaitDialog) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    refreshes.clear();
    mouse->ClearIoLog();
    Tessel::Manager::PostToUI([this] { window->RunWorkerPass(); });
    window->OnMessage(kReadButton, Tessel::kNotifyClick, 0);
    Drain();
    EXPECT_FALSE(window->HeldWaitDialog()->IsModalRunning());
    EXPECT_EQ(refreshes, (std::vector<PR>{PR::KeyPage, PR::PerformancePage, PR::MacroList}));
    EXPECT_EQ(CountOf(RequestCodes(*mouse), 0x0E), 1u);
}

// A click that comes while a removal is queued: the removal's refresh finds
// the mouse gone, so the click's task is dropped. Its wait dialog must end
// all the same (a guard ends a dialog left open, so the test cannot hang).
TEST_F(MainWindowTest, AWaitDialogEndsWhenItsTaskIsDroppedForWantOfAMouse) {
    for (int button : {kWriteButton, kReadButton}) {
        SCOPED_TRACE(button);
        mouse->Plug(SimInterface::Wired);
        Open();
        RunQueued();
        mouse->Unplug(SimInterface::Wired);
        window->QueueTask(DeviceTask::DeviceRemoved);
        bool leftOpen = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this, &leftOpen] {
            leftOpen = true;
            window->HeldWaitDialog()->DoCancel();
        });
        guard.start(2000);
        Tessel::Manager::PostToUI([this] {
            window->RunWorkerPass(); // the removal: the mouse is gone
            window->RunWorkerPass(); // the click's task, dropped
        });
        window->OnMessage(button, Tessel::kNotifyClick, 0);
        EXPECT_FALSE(leftOpen);
        EXPECT_FALSE(window->DevicePresent());
        window.reset();
    }
}

// Codes queued before the click (a profile switch, the light mode, the DPI
// level the mouse asked for) run first, with closing steps of their own:
// these must leave the click's wait dialog open until its own task has run.
TEST_F(MainWindowTest, AnEarlierTaskClosingLeavesALaterWaitDialogOpen) {
    mouse->Plug(SimInterface::Wired);
    for (DeviceTask earlier :
         {DeviceTask::ProfileSwitched, DeviceTask::SendLightMode, DeviceTask::SendDpiLevel}) {
        SCOPED_TRACE(TaskCode(earlier));
        Open();
        RunQueued();
        mouse->ClearIoLog();
        window->QueueTask(earlier);
        QTimer readPass;
        readPass.setSingleShot(true);
        QObject::connect(&readPass, &QTimer::timeout, [this] { window->RunWorkerPass(); });
        Tessel::Manager::PostToUI([this, &readPass] {
            window->RunWorkerPass(); // the earlier code, closing steps included
            readPass.start(50);      // the read, once what that pass posted is applied
        });
        window->OnMessage(kReadButton, Tessel::kNotifyClick, 0);
        EXPECT_EQ(CountOf(RequestCodes(*mouse), 0x0E), 1u) << "the dialog ended before its task";
        readPass.stop();
        window.reset();
    }
}

TEST_F(MainWindowTest, ChoosingAProfileMakesItActiveAndRefreshesThePages) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    auto* combo = Control<Tessel::MComboBox>(kProfileCombo);
    ASSERT_EQ(combo->GetCount(), 5);
    EXPECT_EQ(combo->GetItemText(0), LookUpText(800));
    EXPECT_EQ(combo->GetCurData(), 1);
    combo->Choose(2);
    EXPECT_EQ(store.GetActiveProfile(), 3);
    EXPECT_EQ(window->CurrentProfile(), 3);
    EXPECT_EQ(window->Worker()->QueuedTasks(),
              std::vector<DeviceTask>{DeviceTask::ProfileSwitched});
    refreshes.clear();
    Pass();
    EXPECT_EQ(refreshes, kReadAllRefreshes);
    EXPECT_EQ(combo->GetCurData(), 3);
}

// A switch the store refuses (a trigger stands in for a full disk) keeps
// the old profile, in the store and in the window.
TEST_F(MainWindowTest, ARefusedProfileSwitchKeepsTheOldProfile) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.DatabasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON t_profile_data WHEN "
                           "NEW.status = 1 BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    auto* combo = Control<Tessel::MComboBox>(kProfileCombo);
    combo->Choose(2);
    EXPECT_EQ(store.GetActiveProfile(), 1);
    EXPECT_EQ(window->CurrentProfile(), 1);
    EXPECT_EQ(combo->GetCurData(), 1);
    EXPECT_TRUE(window->Worker()->QueuedTasks().empty());
}

TEST_F(MainWindowTest, TheMacroPageShowsTheStoreAndTakesItsControlsAndMenus) {
    mouse->Plug(SimInterface::Wired);
    Open();
    (void)store.AddMacro(u"stored");
    RunQueued(); // the initial read refreshes the macro list
    window->ShowPage(kPageMacros);
    auto* list = Control<Tessel::MacroList>(macro_ids::kMacroList);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetItemText(0), u"stored");
    window->OnMessage(macro_ids::kNewButton, Tessel::kNotifyClick, 0);
    ASSERT_EQ(list->GetCount(), 2);
    // The macro list's menu posts 1709 to the window, which hands it on.
    Tessel::MenuWnd::SetNextAnswer(macro_ids::kItemCopy);
    window->OnMessage(macro_ids::kMacroList, Tessel::kNotifyContextMenu, 0);
    Drain();
    EXPECT_EQ(list->GetCount(), 3);
    std::vector<MacroDefinition> macros;
    ASSERT_TRUE(store.ListMacros(macros));
    EXPECT_EQ(macros.size(), 3u);
    window->Bridge()->FactoryResetApplied();
    Drain();
    EXPECT_EQ(refreshes.back(), PR::MacroEditingHidden);
}

TEST_F(RealTimeWindowTest, ClosingWhileTheMouseNeverAnswersEndsCleanly) {
    mouse->Plug(SimInterface::Wired);
    Open(/*startWorker=*/true);
    EXPECT_TRUE(WaitUntil([&] { return window->Worker()->InitialReadDone(); }, 5000));
    mouse->DropNextRequests(1 << 20);
    mouse->ClearIoLog();
    // The light mode, then the profile's pages: the first hangs for the
    // whole exchange ladder (about 4.1 s).
    window->QueueTask(DeviceTask::SendLightMode);
    window->QueueTask(DeviceTask::ReadAll);
    EXPECT_TRUE(
        WaitUntil([&] { return !RequestCodes(*mouse).empty(); }, 2000)); // the task has begun
    const auto start = std::chrono::steady_clock::now();
    window.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(6));
    for (uint8_t code : RequestCodes(*mouse))
        EXPECT_EQ(code, 0x21); // nothing of the read after the stop
    Drain();                   // changes still queued find the window gone
}

} // namespace
} // namespace tq::test

namespace tq::test {
namespace {

// Writes raw bytes to the instance socket, as any local program could.
bool SendRaw(const std::string& socketPath, const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return sent;
}

TEST_F(MainWindowTest, LaterStartsReachTheWindowThroughTheInstanceSocket) {
    const std::string folder = root + "/instance";
    ASSERT_TRUE(CreateFolderTree(folder));
    SingleInstance instance(folder);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    Open();
    std::vector<bool> plugs;
    window->SetSimulatedPlugHandler([&plugs](bool plug) { plugs.push_back(plug); });
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, *window);
    ASSERT_NE(watcher, nullptr);
    SingleInstance later(folder);

    // Not for other programs: the write outcome box; malformed lines; the
    // exit message without its code.
    ASSERT_TRUE(later.Send({{kMsgTaskDone, 0, 1}, {kMsgExternalExit, 0, 0}}));
    ASSERT_TRUE(SendRaw(instance.SocketPath(), "1691 0 610 x\n1691 0 6100\nzzz\n"));
    ASSERT_TRUE(later.Send({{kMsgSimulatedPlug, 0, 0}, {kMsgSimulatedPlug, 1, 0}}));
    EXPECT_TRUE(WaitUntil([&] { return plugs == (std::vector<bool>{false, true}); }));
    EXPECT_EQ(LastAnsweredMessageBox(), std::nullopt);
    EXPECT_TRUE(exitCodes.empty());

    // The tray icon's popup menu, its exit item chosen.
    Tessel::MenuWnd::SetNextAnswer(kCommandExit);
    ASSERT_TRUE(later.Send({{kMsgTrayCallback, 0, kTrayRightUp}}));
    EXPECT_TRUE(WaitUntil([&] { return exitCodes == std::vector<int>{0}; }));
    ASSERT_TRUE(later.Send({{kMsgExternalExit, 0, kExternalExitCode}}));
    EXPECT_TRUE(WaitUntil([&] { return exitCodes == (std::vector<int>{0, 0}); }));
}

// Sixteen idle peers held open (any program of ours can make them) must
// not keep a later start's exit request out.
TEST_F(MainWindowTest, IdlePeersAtTheCapNeverKeepARequestOut) {
    const std::string folder = root + "/instance";
    ASSERT_TRUE(CreateFolderTree(folder));
    SingleInstance instance(folder);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    Open();
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, *window);
    std::vector<int> idle;
    for (size_t i = 0; i < SingleInstance::kMaxConnections; ++i) {
        idle.push_back(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s",
                      instance.SocketPath().c_str());
        ASSERT_EQ(::connect(idle.back(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    // qWaitFor, not QTRY_*: a QTRY macro that times out leaves a gtest case green.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return instance.OpenConnections() == SingleInstance::kMaxConnections; }, 5000));
    ASSERT_TRUE(SingleInstance(folder).Send({{kMsgExternalExit, 0, 610}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exitCodes.empty(); }, 5000));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    for (int fd : idle)
        ::close(fd);
}

// Requests keep coming while a modal loop runs (a flood of "1690 0 517"
// once overflowed the stack, each popup nesting one more): none of them may
// open another loop inside it, whatever the loop is.
TEST_F(MainWindowTest, RequestsDuringAModalLoopNeverNestAnother) {
    const std::string folder = root + "/instance";
    ASSERT_TRUE(CreateFolderTree(folder));
    SingleInstance instance(folder);
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    Open();
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, *window);
    SingleInstance later(folder);
    const InstanceMessage popup{kMsgTrayCallback, 0, kTrayRightUp};

    // Each case opens one modal loop (by a request, or as the user would)
    // and returns when it has ended; close ends it from inside.
    struct Case {
        const char* label;
        std::function<void()> open;
        std::function<void()> close;
    };
    std::unique_ptr<CUIMessageBox> box;
    const Case cases[] = {
        {"popup menu", [&] { ASSERT_TRUE(later.Send({popup})); }, [] {}},
        {"message box",
         [&] {
             box = std::make_unique<CUIMessageBox>(u"t", u"m", kMessageBoxOk);
             ASSERT_TRUE(box->Create(window.get(), u"MessageBox", 0, Tessel::kStyleExToolWindow,
                                     {0, 0, 430, 230}));
             (void)box->ShowModal(1);
         },
         [&] { box->EndDialog(0); }},
        {"file dialog",
         [&] { (void)Tessel::GetOpenFileName(window.get(), u"t", FromUtf8(root), u"*"); },
         [] {
             if (QWidget* dialog = QApplication::activeModalWidget())
                 dialog->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        constexpr int kRequests = 300;
        int sent = 0;
        int afterLast = 0;
        int deepest = 0;
        std::set<QWidget*> popups;
        bool closed = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            deepest = std::max(deepest, Tessel::Manager::ModalDepth());
            if (QWidget* menu = QApplication::activePopupWidget())
                popups.insert(menu);
            if (Tessel::Manager::ModalDepth() == 0 || closed)
                return; // the loop is not up yet, or over
            for (int i = 0; i < 5 && sent < kRequests; ++i, ++sent)
                (void)later.Send({popup});
            // Time for the last requests to be read and handled in the loop.
            if (sent == kRequests && ++afterLast > 30) {
                closed = true;
                // Any popup a request opened by mistake goes first, so a
                // failing case ends instead of hanging.
                while (QWidget* menu = QApplication::activePopupWidget())
                    menu->close();
                c.close();
            }
        });
        tick.start(2);
        c.open();
        EXPECT_TRUE(WaitUntil([&] { return closed && Tessel::Manager::ModalDepth() == 0; }, 20000));
        tick.stop();
        Drain();
        EXPECT_EQ(sent, kRequests);
        EXPECT_EQ(deepest, 1) << "a request opened a loop inside another";
        EXPECT_LE(popups.size(), 1u);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(exitCodes.empty());
    }
}

} // namespace
} // namespace tq::test

namespace tq::test {
namespace {

TEST(SimulateOption, KindsAndRefusals) {
    const struct {
        const char* argument;
        std::optional<SimulationKind> kind;
    } cases[] = {
        {"--simulate", SimulationKind::Wired},
        {"--simulate=wired", SimulationKind::Wired},
        {"--simulate=receiver", SimulationKind::Receiver},
        {"--simulate=receiver-unlinked", SimulationKind::ReceiverUnlinked},
        {"--simulate=bluetooth", SimulationKind::Bluetooth},
        {"--simulate=", std::nullopt},
        {"--simulate=usb", std::nullopt},
        {"--simulated", std::nullopt},
        {"-simulate", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSimulateOption(c.argument), c.kind) << c.argument;
}

} // namespace
} // namespace tq::test

namespace tq::test {
namespace {

struct CountingSink final : RawInputSink {
    void OnInput(const InputEvent&) override { ++events; }
    int events = 0;
};

// The key page lives in the window: the worker's refreshes reach it, its
// selectors' notifications are routed to it, and the window lends it its
// input reader.
TEST_F(MainWindowTest, KeyPageIsHostedRefreshedAndHeard) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    auto* selector = Control<Tessel::MComboBox>(KeyPageId::kRows[3].selector);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetCount(), 20);

    ButtonBinding shiftA;
    shiftA.profile = window->CurrentProfile();
    shiftA.key_code = 4;
    shiftA.macro_type = 22;
    shiftA.macro_value = 4;
    shiftA.macro_value2 = 2;
    shiftA.macro_desc = u"Shift + A";
    ASSERT_NE(store.SaveBinding(shiftA), 0);
    window->QueueTask(DeviceTask::ProfileSwitched);
    RunQueued();
    EXPECT_EQ(selector->GetTitle(), u"Shift + A");

    selector->Choose(3); // Forward
    ButtonBinding stored;
    ASSERT_TRUE(store.GetBinding(window->CurrentProfile(), 4, stored));
    EXPECT_EQ(stored.macro_type, 5);

    CountingSink sink;
    EXPECT_TRUE(window->RegisterInput(sink));
    EXPECT_FALSE(window->InputIsSystemWide()) << "offscreen: only our own windows' input";
    window->ReleaseInput();
}

} // namespace
} // namespace tq::test

namespace tq::test {
namespace {

// Real keys through the window's own reader (offscreen: our windows'
// events): Tab, Esc and Return are taken as the key to assign, neither
// moving the focus nor closing the dialog, and OK stores their usage.
TEST_F(MainWindowTest, CaptureFieldTakesTabEscAndReturnAsKeys) {
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    struct Case {
        Qt::Key key;
        std::u16string name;
        int32_t usage;
    };
    const Case cases[] = {
        {Qt::Key_Tab, u"Tab", 43}, {Qt::Key_Escape, u"Esc", 41}, {Qt::Key_Return, u"Enter", 40}};
    for (const Case& c : cases) {
        bool stillOpen = false;
        std::u16string shown;
        MouseKeyConfigDlg::SetNextUserActions([&](MouseKeyConfigDlg& d) {
            d.ShowWindow(Tessel::kShowNormal);
            QApplication::setActiveWindow(d.Widget());
            ASSERT_TRUE(WaitUntil([&] { return d.Widget()->isActiveWindow(); }));
            auto* field = d.GetControl<Tessel::MEdit>(KeyDialogId::kCapture);
            field->SetFocus();
            EXPECT_FALSE(d.IsCapturing()) << "the focus alone shows the stored key";
            QWindow* handle = d.Widget()->windowHandle();
            QTest::keyClick(handle, Qt::Key_Space);
            ASSERT_TRUE(d.IsCapturing());
            // No input method stands between the keys and the capture.
            EXPECT_FALSE(QApplication::focusWidget()->testAttribute(Qt::WA_InputMethodEnabled));
            QTest::keyPress(handle, c.key);
            QTest::keyRelease(handle, c.key);
            EXPECT_TRUE(d.IsCapturing()) << "a captured key does not end the capture";
            QTest::keyClick(handle, Qt::Key_Return); // ends it, keeping the key
            stillOpen = !d.IsCapturing() && field->HasFocus();
            shown = field->GetTitle();
            d.DispatchNotify(KeyDialogId::kOk, Tessel::kNotifyClick, 0);
        });
        Control<Tessel::MComboBox>(KeyPageId::kRows[3].selector)->Choose(14); // Keyboard key
        EXPECT_TRUE(stillOpen) << "Return ends the capture; the focus stays";
        EXPECT_EQ(shown, c.name);
        ButtonBinding stored;
        ASSERT_TRUE(store.GetBinding(window->CurrentProfile(), 4, stored)) << c.key;
        EXPECT_EQ(stored.macro_type, 22);
        EXPECT_EQ(stored.macro_value, c.usage) << c.key;
    }
}

} // namespace
} // namespace tq::test
