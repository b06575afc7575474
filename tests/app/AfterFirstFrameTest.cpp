// Work kept for after the first frame runs when the shown window has been
// painted, not before; with no window shown it runs at once.
#include "app/AfterFirstFrame.h"
#include "ui/QtTestApp.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(AfterFirstFrame, WaitsForTheShownWindowsPaintAndRunsAtOnceWithoutOne) {
    test::EnsureApp();
    QObject context;
    int hiddenRuns = 0;
    RunAfterFirstFrame(context, [&] { ++hiddenRuns; });
    QCoreApplication::processEvents();
    EXPECT_EQ(hiddenRuns, 1);

    QWidget window;
    bool painted = false;
    bool ranAfterPaint = false;
    struct PaintSpy : QObject {
        bool* painted;
        explicit PaintSpy(bool* p) : painted(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                *painted = true;
            return false;
        }
    } spy(&painted);
    window.installEventFilter(&spy);
    window.resize(200, 100);
    // Asked before the window is shown, as the main window asks while it is
    // made: the first paint comes after the question.
    int runs = 0;
    RunAfterFirstFrame(context, [&] {
        ++runs;
        ranAfterPaint = painted;
    });
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 3000));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(ranAfterPaint);
}

} // namespace
} // namespace tq
