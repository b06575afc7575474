#include "app/AfterFirstFrame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tq {
namespace {

// Waits on the shown window for its first paint, then runs the work once.
class FrameWaiter : public QObject {
public:
    FrameWaiter(QObject& context, std::function<void()> work)
        : QObject(&context), work_(std::move(work)) {}
    void Done() {
        if (!work_)
            return;
        std::function<void()> work = std::move(work_);
        work_ = nullptr;
        deleteLater();
        work();
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        // Queued: the frame is drawn when the paint event has returned.
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [this] { Done(); }, Qt::QueuedConnection);
        return false;
    }
    std::function<void()> work_;
};

// A frame that never comes (a window never exposed) must not keep the work
// away for good.
constexpr int kLongestWaitMs = 2000;

} // namespace

void RunAfterFirstFrame(QObject& context, std::function<void()> work) {
    QMetaObject::invokeMethod(
        &context,
        [&context, work = std::move(work)]() mutable {
            QWidget* shown = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && shown == nullptr)
                    shown = widget;
            if (shown == nullptr) {
                work();
                return;
            }
            auto* waiter = new FrameWaiter(context, std::move(work));
            shown->installEventFilter(waiter);
            QTimer::singleShot(kLongestWaitMs, waiter, [waiter] { waiter->Done(); });
        },
        Qt::QueuedConnection);
}

} // namespace tq
