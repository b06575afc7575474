// The main window over the simulated mouse: a private home, a real store in
// it, a DeviceLink over the mouse and, by default, virtual time with the
// worker's passes driven by the test.
#pragma once
#include "app/AppFixture.h"
#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "mouse/EmojiTyping.h"
#include "platform/AppTitle.h"
#include "platform/Clock.h"
#include "store/DataStore.h"
#include "support/FakePointerSettings.h"
#include "support/TestClock.h"
#include <QCoreApplication>
#include <memory>

namespace tq::test {

class MainWindowTest : public AppHome {
protected:
    // Real time for the tests that run the worker's own thread.
    explicit MainWindowTest(Clock* realClock = nullptr)
        : clock(realClock != nullptr ? realClock : &testClock) {}

    void SetUp() override {
        AppHome::SetUp();
        ASSERT_TRUE(CreateFolderTree(DataFolder() + "db"));
    }
    void TearDown() override {
        window.reset(); // joins the worker before the link and mouse go
        AppHome::TearDown();
    }

    // Builds and initialises the window (the start-up refresh runs here).
    void Open(bool startWorker = false, bool fitFromTheStart = false) {
        MainWindowDevices devices;
        devices.link = &link;
        devices.store = &store;
        devices.hid = mouse;
        devices.clock = clock;
        devices.text = textOutput != nullptr ? textOutput : &text;
        devices.startWorker = startWorker;
        devices.watchHotPlug = false;
        devices.tray = std::move(traySurface);
        devices.pointer = &pointer;
        devices.trayHostGraceMs = trayHostGraceMs;
        window = std::make_unique<DeviceMainDlg>(std::move(devices));
        window->SetRefreshObserver([this](PageRefresh r) { refreshes.push_back(r); });
        if (fitFromTheStart)
            window->FitToScreenFromTheStart();
        ASSERT_TRUE(window->Create(nullptr, kAppTitle, 0, 0, {0, 0, 1121, 780}));
    }
    // Runs what the worker posted to this thread.
    static void Drain() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Pass() {
        window->RunWorkerPass();
        Drain();
    }
    // Passes until the queue is empty.
    void RunQueued() {
        while (!window->Worker()->QueuedTasks().empty())
            Pass();
    }
    // The mouse's emoji button pressed, the poll's passes run until the
    // window shows a message (a few at most): the message, empty for none.
    std::u16string MessageOfEmojiPress(uint8_t number) {
        window->SetMessage({}, window->MessageRect(), 16);
        mouse->EmitEmojiPressed(number);
        for (int i = 0; i < 5 && window->CurrentMessage().empty(); ++i) {
            testClock.Advance(1000);
            Pass();
        }
        return window->CurrentMessage();
    }
    template <class T = Tessel::MControl> T* Control(int id) const {
        return window->GetControl<T>(id);
    }

    TestClock testClock;
    Clock* clock;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(*clock);
    DeviceLink link{mouse, *clock};
    DataStore store;
    RecordingTextOutput text{*clock};
    FakePointerSettings pointer;
    TextOutput* textOutput = nullptr;         // another output than text, set before Open
    std::unique_ptr<TraySurface> traySurface; // the system tray when null
    int trayHostGraceMs = kTrayHostGraceMs;   // set before Open
    std::unique_ptr<DeviceMainDlg> window;
    std::vector<PageRefresh> refreshes; // as the window carries them out
};

class RealTimeWindowTest : public MainWindowTest {
protected:
    RealTimeWindowTest() : MainWindowTest(&SystemClock::Instance()) {}
};

} // namespace tq::test
