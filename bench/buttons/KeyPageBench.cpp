// The key page offscreen over a store in a temporary folder:
//   1. opening the assignment dialog to its first painted frame, for the
//      emoji category (109 emoji drawn; goal under 100 ms) against the
//      keyboard key category measured in the same run;
//   2. ShowBindings after a change, with all eight buttons assigned (goal
//      under 5 ms), against one SaveBinding of the same run.
// Medians of repeated runs; prints the figures.
#include "buttons/KeyPage.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "store/DataStore.h"
#include "tests/support/FakePageHost.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/Page.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace tq;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Run> double MedianMs(int runs, Run run) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run(i);
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

double DialogFirstFrameMs(PageHost& host, DataStore& store, int32_t category) {
    return MedianMs(15, [&](int) {
        MouseKeyConfigDlg dialog(host, store, 1, 4, category);
        if (!dialog.Build())
            std::exit(2);
        dialog.PaintNow();
        dialog.DestroyWindow();
    });
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    DataStore store;
    if (!folder.isValid() || !QDir(folder.path()).mkdir(QStringLiteral("db")) ||
        !store.OpenStore(folder.path().toStdU16String() + u"/", u"TQ2280VX"))
        return 2;
    (void)store.RefreshProfileList({});
    test::FakePageHost host;
    if (!host.Open())
        return 1;
    KeyPage page(host, store);
    auto* layout = host.Dialog().Create<Tessel::MTabLayout>(46, {1, 110, 1120, 730});
    page.Build(*layout);
    page.Layout(1121, 730, 1.0f);
    page.Refresh();

    (void)DialogFirstFrameMs(host, store, 27); // fonts and glyph caches warm
    const double key = DialogFirstFrameMs(host, store, 22);
    const double emoji = DialogFirstFrameMs(host, store, 27);
    std::printf("assignment dialog to its first frame: emoji %.2f ms (goal < 100), keyboard key "
                "%.2f ms, ratio %.2f\n",
                emoji, key, emoji / key);

    const int32_t keys[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const int32_t k : keys) {
        ButtonBinding b;
        b.profile = 1;
        b.key_code = k;
        b.macro_type = 22;
        b.macro_value = 4 + k;
        b.macro_value2 = 2;
        b.macro_desc = u"Shift + A";
        (void)store.SaveBinding(b);
    }
    ButtonBinding change;
    change.profile = 1;
    change.key_code = 4;
    change.macro_type = 5;
    change.macro_desc = u"124";
    const double save = MedianMs(51, [&](int i) {
        change.macro_value = 1 + i % 2;
        (void)store.SaveBinding(change);
    });
    const double show = MedianMs(51, [&](int) { page.ShowBindings(); });
    std::printf("ShowBindings with eight assignments: %.3f ms (goal < 5), one SaveBinding %.3f ms, "
                "ratio %.2f\n",
                show, save, show / save);
    return 0;
}
