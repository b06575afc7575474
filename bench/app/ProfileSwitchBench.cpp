// Switching profile with combo box 60 on a wired simulated mouse, 100 times,
// with the DPI page shown: the time the user-interface thread spends
// applying the refreshes of the profile switch (the profile list and the pages), against
// one frame (16 ms, the goal) and against a reference measured in the same
// run, one full repaint of the window. Also the refreshes' share of all the
// user-interface thread's work during a switch (events, painting).
// Run offscreen in a private home; prints the figures.
#include "app/ControlIds.h"
#include "app/DeviceMainDlg.h"
#include "bench/app/BenchWindow.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "i18n/Language.h"
#include "mouse/EmojiTyping.h"
#include "platform/AppTitle.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "ui/CompositeControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/DialogWidget.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace tq;
using tq::bench::Spin;

// Times every event the user-interface thread delivers (outermost only).
class TimedApp : public QApplication {
public:
    using QApplication::QApplication;
    std::function<void(qint64 ns, size_t refreshesBefore)> onEvent;
    std::function<size_t()> refreshCount;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0 || !onEvent)
            return QApplication::notify(receiver, event);
        ++depth_;
        const size_t before = refreshCount ? refreshCount() : 0;
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        const qint64 ns = t.nsecsElapsed();
        --depth_;
        onEvent(ns, before);
        return done;
    }

private:
    int depth_ = 0;
};

struct Switch {
    double refreshMs = 0;     // events that applied a refresh of the profile switch
    double performanceMs = 0; // of which the performance page's
    double keyPageMs = 0;     // the key page's
    double profileListMs = 0; // the profile combo box's
    double busyMs = 0;        // every event during the switch
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::EnterPrivateHome(home);
    TimedApp app(argc, argv);
    bench::UseBuildProgramFolder();
    bench::WindowRig rig;
    std::unique_ptr<DeviceMainDlg>& window = rig.window;
    window->ShowWindow(Tessel::kShowNormal);
    Spin(200);
    if (auto* tabs = window->GetControl<Tessel::MTabCtrl>(kTabControl))
        tabs->Choose(kPageDpi - 1);
    Spin(100);

    // The reference: one full repaint of the window, best of 20.
    double repaintMs = 1e9;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        (void)window->Widget()->grab();
        repaintMs = std::min(repaintMs, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }

    Switch current;
    std::vector<PageRefresh> refreshes;
    window->SetRefreshObserver([&refreshes](PageRefresh r) { refreshes.push_back(r); });
    app.refreshCount = [&] { return refreshes.size(); };
    app.onEvent = [&](qint64 ns, size_t before) {
        const double ms = static_cast<double>(ns) / 1e6;
        current.busyMs += ms;
        const auto& log = refreshes;
        if (log.size() == before)
            return;
        current.refreshMs += ms;
        for (size_t i = before; i < log.size(); ++i) {
            if (log[i] == PageRefresh::PerformancePage)
                current.performanceMs += ms;
            else if (log[i] == PageRefresh::KeyPage)
                current.keyPageMs += ms;
            else if (log[i] == PageRefresh::ProfileList)
                current.profileListMs += ms;
        }
    };

    auto* combo = window->GetControl<Tessel::MComboBox>(kProfileCombo);
    if (combo == nullptr || combo->GetCount() < 2)
        return 3;
    constexpr int kSwitches = 100;
    std::vector<Switch> switches;
    QElapsedTimer wait;
    for (int i = 0; i < kSwitches; ++i) {
        refreshes.clear();
        current = {};
        combo->Choose((i + 1) % combo->GetCount());
        const auto& log = refreshes;
        wait.restart();
        while (std::find(log.begin(), log.end(), PageRefresh::PerformancePage) == log.end() &&
               wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        Spin(20); // the repaint that follows
        switches.push_back(current);
        Spin(100); // the task's closing pause
    }
    app.onEvent = nullptr;

    std::vector<double> refresh, performance, keys, profiles, share;
    for (const Switch& s : switches) {
        refresh.push_back(s.refreshMs);
        performance.push_back(s.performanceMs);
        keys.push_back(s.keyPageMs);
        profiles.push_back(s.profileListMs);
        share.push_back(s.busyMs > 0 ? s.refreshMs / s.busyMs : 0);
    }
    const double worst = *std::max_element(refresh.begin(), refresh.end());
    std::printf("profile switch (combo 60, wired, %d switches, DPI page shown): UI thread applying "
                "the profile switch's refreshes: median %.2f ms, worst %.2f ms (goal < 16 ms: "
                "worst/16 = %.2f)\n",
                kSwitches, Median(refresh), worst, worst / 16.0);
    const auto part = [](const char* name, const std::vector<double>& values) {
        std::printf("  %s: median %.2f ms, worst %.2f ms\n", name, Median(values),
                    *std::max_element(values.begin(), values.end()));
    };
    part("performance page refresh", performance);
    part("key page refresh", keys);
    part("profile list", profiles);
    std::printf("  reference, one full repaint of the window: %.2f ms; worst refresh / repaint = "
                "%.2f\n",
                repaintMs, worst / repaintMs);
    std::printf("  refreshes' share of the UI thread's work during a switch: median %.0f %%\n",
                100.0 * Median(share));
    window.reset();
    return 0;
}
