// The reference for the screenshot benchmark: the least a Qt Widgets program
// does to draw a window of the main window's size into a PNG file and exit.
// Usage: tq_bench_png_window FILE [PICTURE]. Without PICTURE the window holds
// one line of text; with it the window shows that picture (the application's
// own screenshot), so that encoding the same pixels costs both sides alike.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1121, 780);
    auto* label = new QLabel(&window);
    if (argc > 2)
        label->setPixmap(QPixmap(QString::fromLocal8Bit(argv[2])));
    else
        label->setText(QStringLiteral("TQ2280VX gaming mouse"));
    label->resize(window.size());
    window.show();
    return window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
