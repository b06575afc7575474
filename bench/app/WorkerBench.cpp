// The main window with its worker over the simulated mouse in real time:
//   1. the largest delay of a 10 ms timer on the user-interface thread while
//      task 6 runs against a mouse that never answers (goal: under 50 ms);
//   2. idle cost: CPU seconds per second over 10 s with a mouse present and
//      nothing to do (goal: under 0.01);
//   3. apply latency: the click on control 88 to the last report of task 6
//      reaching the mouse, against the floor of 2 ms per exchange (1 ms each
//      way) plus the task's 100 ms closing pause.
// Run offscreen in a private home; prints the figures.
#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "buttons/TextOutput.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "i18n/Language.h"
#include "platform/AppTitle.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "ui/Manager.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/resource.h>

namespace {

using namespace tq;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Rig {
    Clock& clock = SystemClock::Instance();
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    DataStore store;
    RecordingTextOutput text{clock};
    std::unique_ptr<DeviceMainDlg> window;

    Rig() {
        mouse->SetLatencyMs(1);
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
        while (!window->Worker()->InitialReadDone() && t.elapsed() < 5000)
            Spin(10);
        Spin(100);
    }
    ~Rig() { window.reset(); }
};

void TimerDelayDuringHangingTask() {
    Rig rig;
    rig.mouse->DropNextRequests(1 << 20);
    rig.window->QueueTask(6);
    QElapsedTimer t;
    t.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = t.elapsed();
        worst = std::max(worst, now - last - 10);
        last = now;
    });
    timer.start(10);
    Spin(6000);
    timer.stop();
    std::printf("timer 10 ms during task 6 (mouse silent, 6 s): largest extra delay %lld ms "
                "(goal < 50)\n",
                static_cast<long long>(worst));
    std::fflush(stdout);
    // Closing waits for the exchange under way; the rest of the task is skipped.
}

void IdleCost() {
    Rig rig;
    const double cpu0 = CpuSeconds();
    QElapsedTimer t;
    t.start();
    Spin(0); // nothing
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = static_cast<double>(t.elapsed()) / 1000.0;
    std::printf("idle with a mouse present: %.4f CPU s per s over %.1f s (goal < 0.01)\n",
                (CpuSeconds() - cpu0) / seconds, seconds);
    std::fflush(stdout);
}

void ApplyLatency() {
    Rig rig;
    constexpr int kRuns = 5;
    double best = 1e9;
    int exchanges = 0;
    for (int i = 0; i < kRuns; ++i) {
        rig.mouse->ClearIoLog();
        SetNextMessageBoxAnswer(1);
        const uint64_t click = rig.clock.NowMs();
        rig.window->OnMessage(kWriteButton, Tessel::kNotifyClick, 0); // runs the wait dialog
        uint64_t lastReport = click;
        exchanges = 0;
        for (const SimIoEvent& e : rig.mouse->IoLog())
            if (e.kind == SimIoEvent::Kind::Write) {
                lastReport = std::max(lastReport, e.at_ms);
                ++exchanges;
            }
        best = std::min(best, static_cast<double>(lastReport - click));
        Spin(50);
    }
    const double traffic = 2.0 * exchanges;
    const double floor = traffic + 100.0;
    std::printf("apply latency, click to last report of task 6 (%d exchanges): best of %d %.0f ms; "
                "floor %.0f ms (2 ms x exchanges + 100 ms pause) ratio %.2f; "
                "traffic alone %.0f ms ratio %.2f (the task waits for the idle poll's read)\n",
                exchanges, kRuns, best, floor, best / floor, traffic, best / traffic);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    OverrideProgramFolder(FromUtf8(TQ_PROGRAM_DIR));
    SetCurrentLanguageId(kEnglishLanguageId);
    (void)CreateFolderTree(DataFolder() + "db");
    TimerDelayDuringHangingTask();
    IdleCost();
    ApplyLatency();
    return 0;
}
