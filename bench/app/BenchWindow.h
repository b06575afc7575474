// What the window benchmarks share: a private home set up before the
// application object, the build's program folder after it, the event loop
// run for a while, and the main window with its worker over the wired
// simulated mouse in real time, its initial read done.
#pragma once
#include "app/DeviceMainDlg.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "i18n/Language.h"
#include "mouse/EmojiTyping.h"
#include "platform/AppTitle.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

namespace tq::bench {

// HOME and the config folder in home; offscreen unless a platform is set.
inline void EnterPrivateHome(const QTemporaryDir& home) {
    const std::string root = home.path().toStdString();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// After the application object: the build's program folder, English, the
// data folder.
inline void UseBuildProgramFolder() {
    OverrideProgramFolder(FromUtf8(TQ_PROGRAM_DIR));
    SetCurrentLanguageId(kEnglishLanguageId);
    (void)CreateFolderTree(DataFolder() + "db");
}

inline void Spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct WindowRig {
    Clock& clock = SystemClock::Instance();
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    DataStore store;
    RecordingTextOutput text{clock};
    std::unique_ptr<DeviceMainDlg> window;

    explicit WindowRig(bool plugged = true, uint32_t latencyMs = 1) {
        mouse->SetLatencyMs(latencyMs);
        if (plugged)
            mouse->Plug(SimInterface::Wired);
        MainWindowDevices devices;
        devices.link = &link;
        devices.store = &store;
        devices.hid = mouse;
        devices.clock = &clock;
        devices.text = &text;
        devices.watchHotPlug = false;
        window = std::make_unique<DeviceMainDlg>(std::move(devices));
        if (!window->Create(nullptr, kAppTitle, 0, 0, {0, 0, 1121, 780}))
            std::exit(2);
        QElapsedTimer t;
        t.start();
        // Without a mouse the initial read is dropped.
        while (t.elapsed() < 5000 && (plugged ? !window->Worker()->InitialReadDone()
                                              : window->Worker()->TasksTaken() == 0))
            Spin(10);
        Spin(100);
    }
    ~WindowRig() { window.reset(); }
    WindowRig(const WindowRig&) = delete;
    WindowRig& operator=(const WindowRig&) = delete;
};

} // namespace tq::bench
