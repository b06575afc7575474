// The reference for the start-up benchmark: the least a Qt Widgets program
// does to show an empty window of the main window's size. With --text it
// also shows one line of text, which makes Qt set up its font database, a
// cost every window with text pays.
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1121, 780);
    if (withText)
        new QLabel(QStringLiteral("TQ2280VX gaming mouse"), &window);
    window.show();
    window.grab(); // paint once, as the application's first frame does
    QMetaObject::invokeMethod(
        &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    return app.exec();
}
