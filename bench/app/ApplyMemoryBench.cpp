// Memory over many applies: the main window with its worker over the
// simulated mouse, a setting changed on the DPI page and Apply pressed in
// the footer (the wait dialog, the write, the outcome's message box),
// 1000 times after a warm-up.
// Prints the resident memory's and the heap's growth per apply (goal:
// within noise, under 0.1 kB), against a window that waits as long without
// applying (the reference run), alternately in blocks.
// Run offscreen in a private home (QT_QPA_PLATFORM=xcb with DISPLAY for
// an X server, where Qt's windows go through Xlib too).
#include "app/ControlIds.h"
#include "app/MessageBox.h"
#include "app/OpenMessageBox.h"
#include "bench/app/BenchWindow.h"
#include "ui/TextControls.h"
#include "ui/WindowIds.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace tq;

constexpr int kWarmUp = 50;
constexpr int kBlock = 100;

double ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double HeapKb() {
    return static_cast<double>(mallinfo2().uordblks) / 1024.0;
}

using bench::Spin;

struct Rig : bench::WindowRig {
    Rig() : WindowRig(true, 0) {
        window->ShowPage(kPageDpi);
        Spin(100);
    }

    // A change the mouse lacks (the response time, 12 and 13 ms in turn),
    // then Apply in the footer: its wait dialog runs until the write ends;
    // the outcome's message box, after the closing pause, is shown and
    // closed with its OK button as a person does.
    void Apply() {
        auto* field = window->GetControl<Tessel::MControlFont>(kResponseTime);
        if (field == nullptr)
            std::exit(3);
        field->SetTitle(field->GetTitle() == u"12" ? u"13" : u"12");
        window->OnMessage(kResponseTime, Tessel::kNotifyEditEnd, 0);
        bool closed = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (CUIMessageBox* box = test::OpenMessageBox()) {
                box->DoOK();
                closed = true;
            }
        });
        closer.start(2);
        window->OnMessage(kFooterApply, Tessel::kNotifyClick, 0);
        QElapsedTimer t;
        t.start();
        while (!closed && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        mouse->ClearIoLog(); // the simulated mouse's own record is not ours
    }
    // As long as an apply takes, without one.
    void Idle(int ms) { Spin(ms); }
};

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    bench::EnterPrivateHome(home);
    QApplication app(argc, argv);
    bench::UseBuildProgramFolder();

    // The count may be given (a shorter run under heaptrack or valgrind).
    const int applies = argc > 1 ? std::max(kBlock, std::atoi(argv[1]) / kBlock * kBlock) : 1000;
    Rig rig;
    for (int i = 0; i < kWarmUp; ++i)
        rig.Apply();
    double applyRss = 0;
    double applyHeap = 0;
    double idleRss = 0;
    double idleHeap = 0;
    qint64 applyMs = 0;
    for (int done = 0; done < applies; done += kBlock) {
        double rss = ResidentKb();
        double heap = HeapKb();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kBlock; ++i)
            rig.Apply();
        const qint64 ms = t.elapsed();
        applyMs += ms;
        applyRss += ResidentKb() - rss;
        applyHeap += HeapKb() - heap;
        rss = ResidentKb();
        heap = HeapKb();
        rig.Idle(static_cast<int>(ms));
        idleRss += ResidentKb() - rss;
        idleHeap += HeapKb() - heap;
    }
    std::printf("%d applies (%.1f ms each): resident memory %+.3f kB per apply, heap %+.3f kB "
                "per apply (goal: within noise, under 0.1 kB)\n",
                applies, static_cast<double>(applyMs) / applies, applyRss / applies,
                applyHeap / applies);
    std::printf("reference, the same time idle: resident memory %+.3f kB, heap %+.3f kB per "
                "apply's time\n",
                idleRss / applies, idleHeap / applies);
    return 0;
}
