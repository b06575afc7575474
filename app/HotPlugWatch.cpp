/*
 * Listens on the monitor's descriptor with a socket notifier and passes each event to the
 * callback; an inactive monitor gets no notifier.
 */
#include "app/HotPlugWatch.h"

#include <QSocketNotifier>

namespace tq {

HotPlugWatch::HotPlugWatch(std::function<void(const DeviceChangeEvent&)> heard) {
    if (!monitor_.IsActive())
        return;
    auto notifier = std::make_unique<QSocketNotifier>(monitor_.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [this, heard = std::move(heard)] {
                         // One activation may cover several events, so it reads until none is
                         // left.
                         while (std::optional<DeviceChangeEvent> event = monitor_.ReadEvent())
                             heard(*event);
                     });
    notifier_ = std::move(notifier);
}

HotPlugWatch::~HotPlugWatch() = default;

} // namespace tq
