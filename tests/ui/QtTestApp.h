// One QApplication for a GUI test program, made on first use.
#pragma once
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace tq::test {

inline QApplication& EnsureApp() {
    static int argc = 1;
    static char name[] = "tq_gui_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics may be gone by then.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs the event loop until done() holds; false when timeoutMs passes first.
template <class Done> bool WaitUntil(Done done, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(2);
    }
    return true;
}

} // namespace tq::test
