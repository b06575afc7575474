// The udev monitor of hidraw nodes, heard on the user-interface thread: each
// arrival or removal it reads is handed to the window as it comes.
#pragma once

#include "device/HotPlugMonitor.h"

#include <functional>
#include <memory>

class QObject;

namespace tq {

class HotPlugWatch {
public:
    // Starts watching; where the system offers no monitor nothing is heard.
    explicit HotPlugWatch(std::function<void(const DeviceChangeEvent&)> heard);
    ~HotPlugWatch();
    HotPlugWatch(const HotPlugWatch&) = delete;
    HotPlugWatch& operator=(const HotPlugWatch&) = delete;

private:
    HotPlugMonitor monitor_;
    std::unique_ptr<QObject> notifier_; // on the monitor's socket
};

} // namespace tq
