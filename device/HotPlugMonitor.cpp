/*
 * Turns udev notifications about hidraw nodes into DeviceChangeEvent values. The constructor sets
 * up a netlink monitor whose descriptor Fd() hands out for watching; ReadEvent then takes one
 * device at a time and passes its action and paths to MakeDeviceChangeEvent, which touches no udev
 * state.
 */
#include "device/HotPlugMonitor.h"

#include "platform/Text.h"

#include <libudev.h>

namespace tq {

namespace {

// udev's getters return null for an absent property, which std::string cannot be built from.
std::string Text(const char* s) {
    return s ? std::string(s) : std::string();
}

} // namespace

HotPlugMonitor::HotPlugMonitor() {
    udev_ = udev_new();
    if (!udev_) {
        return;
    }
    // The "udev" group delivers events after the rules ran, so the node's
    // access rights are already in place when an arrival is read.
    udev_monitor* monitor = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor) {
        return;
    }
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0) {
        udev_monitor_unref(monitor);
        return;
    }
    const int fd = udev_monitor_get_fd(monitor);
    if (fd < 0) {
        udev_monitor_unref(monitor);
        return;
    }
    // Set only after every step has succeeded, so monitor_ and fd_ are either both valid or both
    // unset.
    monitor_ = monitor;
    fd_ = fd;
}

HotPlugMonitor::~HotPlugMonitor() {
    if (monitor_) {
        udev_monitor_unref(monitor_);
    }
    if (udev_) {
        udev_unref(udev_);
    }
}

std::optional<DeviceChangeEvent> HotPlugMonitor::ReadEvent() {
    if (!monitor_) {
        return std::nullopt;
    }
    // The monitor socket is non-blocking: nullptr when nothing is pending.
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device) {
        return std::nullopt;
    }
    auto event = MakeDeviceChangeEvent(Text(udev_device_get_action(device)),
                                       Text(udev_device_get_syspath(device)),
                                       Text(udev_device_get_devnode(device)));
    // Text has copied the strings by now; the pointers belong to the device and die with it.
    udev_device_unref(device);
    return event;
}

std::optional<DeviceChangeEvent> MakeDeviceChangeEvent(const std::string& action,
                                                       const std::string& sysPath,
                                                       const std::string& node) {
    DeviceChangeEvent event;
    if (action == "add") {
        event.kind = DeviceChange::Arrival;
    } else if (action == "remove") {
        event.kind = DeviceChange::Removal;
    } else {
        return std::nullopt;
    }
    // A removal needs no node: its sysfs path is enough to make an event.
    if (sysPath.empty() || (event.kind == DeviceChange::Arrival && node.empty())) {
        return std::nullopt;
    }
    event.path = ToUpperAscii(FromUtf8(sysPath));
    // Kept in its own case, since device file names are case-sensitive.
    event.node = node;
    return event;
}

} // namespace tq
