// The reference for the start-up benchmark: the least a Qt Widgets program
// does to show an empty window of the main window's size, drawn once from
// the event loop, as the application draws its first frame. With --text it
// also shows one line of text, which makes Qt set up its font database, a
// cost every window with text pays.
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1121, 780);
    if (withText)
        new QLabel(QStringLiteral("TQ2280VX gaming mouse"), &window);
    window.show();
    // Paint once and end at once, as the application does when benchmarked:
    // both are timed to their first frame, not to their shutdown.
    QMetaObject::invokeMethod(
        &app,
        [&window] {
            window.grab();
            std::fflush(nullptr);
            std::_Exit(0);
        },
        Qt::QueuedConnection);
    return app.exec();
}
