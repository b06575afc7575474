// The reference for the start-up benchmark: the least a Qt Widgets program
// does to show an empty window of the main window's size.
#include <QApplication>
#include <QMetaObject>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1121, 780);
    window.show();
    QMetaObject::invokeMethod(
        &app, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
    return app.exec();
}
