// What a person does with the pointer and the keyboard, sent the way the
// system sends it: to the top-level window at a point on the screen (so the
// window finds the widget under that point, child fields included) and to
// the window that has the keyboard focus (so shortcuts, event filters and
// the focus chain all see the key). Modal loops a gesture opens (a dialog,
// an open list) are driven with Later and When, which run a step from
// inside the loop.
#pragma once
#include "ui/MControl.h"
#include "ui/detail/ControlWidget.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>

namespace tq::test::gesture {

// The middle of a widget, in its top-level window's coordinates.
inline QPoint MiddleInWindow(const QWidget& widget) {
    return widget.mapTo(widget.window(), widget.rect().center());
}

// A point of a control given in its own design units, in its window.
inline QPoint InWindow(const Tessel::MControl& control, Tessel::MPoint point) {
    const QWidget* widget = control.Widget();
    return widget->mapTo(widget->window(),
                         QPoint(control.ToPixels(point.x), control.ToPixels(point.y)));
}

inline QWindow* WindowOf(const QWidget& widget) {
    QWidget* top = widget.window();
    top->winId(); // the native window the events go to
    return top->windowHandle();
}

// A left click at a point of the window, as the pointer delivers it.
inline void ClickInWindow(QWindow* window, QPoint at) {
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// A click on the middle of the control's drawn face.
inline void Click(const Tessel::MControl& control) {
    ClickInWindow(WindowOf(*control.Widget()), MiddleInWindow(*control.Widget()));
}

// A click at a point of the control (design units of the control).
inline void ClickAt(const Tessel::MControl& control, Tessel::MPoint point) {
    ClickInWindow(WindowOf(*control.Widget()), InWindow(control, point));
}

inline void DoubleClick(const Tessel::MControl& control) {
    QWindow* window = WindowOf(*control.Widget());
    const QPoint at = MiddleInWindow(*control.Widget());
    QTest::mouseMove(window, at);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

// A click on the middle of any widget (a popup's row, say).
inline void ClickWidget(QWidget& widget, QPoint local) {
    ClickInWindow(WindowOf(widget), widget.mapTo(widget.window(), local));
}

// The window keys go to now: an open popup, else the active window.
inline QWindow* KeyWindow() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return WindowOf(*popup);
    if (QWidget* modal = QApplication::activeModalWidget())
        return WindowOf(*modal);
    if (QWidget* focus = QApplication::focusWidget())
        return WindowOf(*focus);
    if (QWidget* active = QApplication::activeWindow())
        return WindowOf(*active);
    return nullptr;
}

inline void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyWindow(), key, modifiers);
}

inline void KeyDown(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyPress(KeyWindow(), key, modifiers);
}

inline void KeyUp(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyRelease(KeyWindow(), key, modifiers);
}

// Each character pressed and released in turn.
inline void Type(const char* text) {
    for (const char* c = text; *c != 0; ++c)
        QTest::keyClick(KeyWindow(), *c);
}

// Shows the window and makes it the one keys go to.
inline bool Activate(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QDeadlineTimer deadline(5000);
    while (!window.isActiveWindow()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(2);
    }
    return true;
}

// Runs step from the event loop that runs next (a modal loop a gesture is
// about to open).
inline void Later(std::function<void()> step) {
    QTimer::singleShot(0, qApp, std::move(step));
}

// Runs step once ready() holds, checked from whatever loop runs; after
// timeoutMs runs otherwise instead (to end a loop nobody will end), and the
// test sees that step did not run.
inline void When(std::function<bool()> ready, std::function<void()> step,
                 std::function<void()> otherwise = {}, int timeoutMs = 3000) {
    auto timer = std::make_shared<QTimer>();
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, qApp,
                     [timer, deadline, ready, step, otherwise] {
                         if (ready()) {
                             timer->stop();
                             step();
                         } else if (deadline->hasExpired()) {
                             timer->stop();
                             if (otherwise)
                                 otherwise();
                         }
                     });
    timer->start();
}

// Closes the popup open now, if any (a test that did not find its row).
inline void ClosePopup() {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// The top-level window shown now whose title is title (toolkit dialogs are
// created with their class name as title).
inline QWidget* ShownWindow(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == title)
            return top;
    return nullptr;
}

} // namespace tq::test::gesture
