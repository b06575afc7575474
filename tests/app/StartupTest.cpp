// The real executable in a private home: first start, and a second start
// that asks the running window to come forward.
#include "app/Startup.h"
#include "app/AppFixture.h"
#include "app/DeviceMainDlg.h"
#include "buttons/TextOutput.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/SingleInstance.h"
#include "store/DataStore.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tq {
namespace {

const QString kProgram = QStringLiteral(TQ_PROGRAM_DIR "/tq2280vx");

class Startup : public test::AppHome {
protected:
    int RunProgram(const QStringList& arguments) {
        QProcess process;
        process.start(kProgram, arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

TEST_F(Startup, AFreshHomeGetsTheSettingsFileAndTheDataFolders) {
    const QString shot = QString::fromStdString(root + "/shot.png");
    EXPECT_EQ(RunProgram({QStringLiteral("--screenshot=") + shot}), 0);
    EXPECT_TRUE(QFileInfo(shot).size() > 0);
    AppSettings settings;
    EXPECT_TRUE(settings.Exists());
    EXPECT_EQ(settings.ReadValue("LCID"), 1033);
    EXPECT_EQ(settings.ReadDeviceType(), 101);
    EXPECT_TRUE(
        QDir(QString::fromStdString(root + "/Documents/TQ2280VX gaming mouse MouseDbFiles/db"))
            .exists());
}

TEST_F(Startup, EveryStartBeginsInEnglish) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    ASSERT_TRUE(settings.StoreLanguageId(2052));
    EXPECT_EQ(
        RunProgram({QStringLiteral("--screenshot=") + QString::fromStdString(root + "/s.png")}), 0);
    EXPECT_EQ(settings.ReadValue("LCID"), 1033);
}

TEST_F(Startup, ASecondStartExitsWith0AndBringsTheFirstForward) {
    // This process plays the first instance, started with "-hide".
    SingleInstance instance;
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    // Without a worker thread: this process forks the second start.
    TestClock clock;
    auto mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link(mouse, clock);
    DataStore store;
    RecordingTextOutput text(clock);
    MainWindowDevices devices{&link, &store, mouse, &clock, &text, false, false, nullptr};
    DeviceMainDlg window(std::move(devices));
    ASSERT_TRUE(window.Create(nullptr, kAppTitle, 0, 0, {0, 0, 1121, 780}));
    window.ShowWindow(Tessel::kShowMinimized);
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, window);
    ASSERT_NE(watcher, nullptr);

    QProcess second;
    second.start(kProgram, {});
    EXPECT_TRUE(tq::test::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(
        tq::test::WaitUntil([&] { return window.IsWindowVisible() && !window.IsIconic(); }, 5000));
}

} // namespace
} // namespace tq
