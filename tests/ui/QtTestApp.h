// One QApplication for a GUI test program, made on first use.
#pragma once
#include <QApplication>

namespace tq::test {

inline QApplication& EnsureApp() {
    static int argc = 1;
    static char name[] = "tq_gui_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace tq::test
