// The main window with its worker over the simulated mouse in real time:
//   1. the largest delay of a 10 ms timer on the user-interface thread while
//      the apply task runs against a mouse that never answers (goal: under 50 ms);
//   2. idle cost over 10 s with nothing to do, with a mouse present and
//      without one: CPU seconds per second (goal: under 0.01) and how often
//      the worker thread wakes (goal: under 3 times a second);
//   3. apply latency: the click on control 88 to the first report of the apply task
//      (median, goal: under 5 ms; the worker sits in the status poll's
//      one-second read when the click comes) and to the last report, against
//      the floor of 2 ms per exchange (1 ms each way) before it;
//   4. closing: the stop request to the worker thread joined, the worker
//      idle in the poll's read (median, goal: under 50 ms).
// Run offscreen in a private home; prints the figures.
#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "bench/app/BenchWindow.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "i18n/Language.h"
#include "mouse/EmojiTyping.h"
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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace tq;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Context switches of the worker thread so far (each is one wake-up), or -1
// when the thread is not found.
long WorkerWakeUps() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name != "tq-worker")
            continue;
        std::ifstream status(task.path() / "status");
        long total = 0;
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::stol(line.substr(line.find(':') + 1));
        return total;
    }
    return -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A pause of 50 to 400 ms, so that a click or a stop comes at any point of
// the poll's read.
int SomePauseMs() {
    static std::mt19937 random(17);
    return std::uniform_int_distribution<int>(50, 400)(random);
}

using bench::Spin;
using Rig = bench::WindowRig;

void TimerDelayDuringHangingTask() {
    Rig rig;
    rig.mouse->DropNextRequests(1 << 20);
    rig.window->QueueTask(DeviceTask::ApplyAll);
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
    std::printf(
        "timer 10 ms during the apply task (mouse silent, 6 s): largest extra delay %lld ms "
        "(goal < 50)\n",
        static_cast<long long>(worst));
    std::fflush(stdout);
    // Closing waits for the exchange under way; the rest of the task is skipped.
}

void IdleCost(bool plugged) {
    Rig rig(plugged);
    const double cpu0 = CpuSeconds();
    const long wakeUps0 = WorkerWakeUps();
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = static_cast<double>(t.elapsed()) / 1000.0;
    const long wakeUps = WorkerWakeUps() - wakeUps0;
    std::printf("idle %s: %.4f CPU s per s (goal < 0.01), worker wakes %.1f times per s (goal "
                "< 3) over %.1f s\n",
                plugged ? "with a mouse present" : "without a mouse    ",
                (CpuSeconds() - cpu0) / seconds, static_cast<double>(wakeUps) / seconds, seconds);
    std::fflush(stdout);
}

void ApplyLatency() {
    Rig rig;
    constexpr int kRuns = 21;
    std::vector<double> first;
    std::vector<double> last;
    int exchanges = 0;
    for (int i = 0; i < kRuns; ++i) {
        Spin(SomePauseMs()); // the worker back in the poll's read
        rig.mouse->ClearIoLog();
        SetNextMessageBoxAnswer(1);
        const uint64_t click = rig.clock.NowMs();
        rig.window->OnMessage(kWriteButton, Tessel::kNotifyClick, 0); // runs the wait dialog
        uint64_t firstReport = 0;
        uint64_t lastReport = click;
        exchanges = 0;
        for (const SimIoEvent& e : rig.mouse->IoLog())
            if (e.kind == SimIoEvent::Kind::Write) {
                if (exchanges++ == 0)
                    firstReport = e.at_ms;
                lastReport = std::max(lastReport, e.at_ms);
            }
        first.push_back(static_cast<double>(firstReport - click));
        last.push_back(static_cast<double>(lastReport - click));
        Spin(kClosingPauseMs + 50); // the outcome's message box comes and goes
    }
    // The exchanges before the last report's.
    const double floor = 2.0 * (exchanges - 1);
    const double lastMedian = Median(last);
    std::printf("apply, click to first report of the apply task: median of %d %.0f ms (goal < 5), "
                "largest %.0f ms\n",
                kRuns, Median(first), *std::max_element(first.begin(), first.end()));
    std::printf(
        "apply, click to last report of the apply task (%d exchanges): median %.0f ms; floor "
        "%.0f ms (2 ms x the exchanges before it) ratio %.2f\n",
        exchanges, lastMedian, floor, lastMedian / floor);
    std::fflush(stdout);
}

void StopToJoin() {
    constexpr int kRuns = 7;
    std::vector<double> ms;
    bool allEnded = true;
    for (int i = 0; i < kRuns; ++i) {
        Rig rig;
        Spin(SomePauseMs());
        const auto start = std::chrono::steady_clock::now();
        allEnded = rig.window->Bridge()->Stop() && allEnded;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::printf("close, stop request to the worker joined (idle in the poll's read): median of %d "
                "%.2f ms, largest %.2f ms (goal < 50)%s\n",
                kRuns, Median(ms), *std::max_element(ms.begin(), ms.end()),
                allEnded ? "" : "; a stop timed out");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::EnterPrivateHome(home);
    QApplication app(argc, argv);
    bench::UseBuildProgramFolder();
    TimerDelayDuringHangingTask();
    IdleCost(true);
    IdleCost(false);
    ApplyLatency();
    StopToJoin();
    return 0;
}
