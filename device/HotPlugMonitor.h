// Arrival and removal of HID interfaces, as the main window learns of them.
//
// On Linux the source is udev: a monitor on the "hidraw" subsystem whose
// socket the user-interface thread's event loop watches. Every hidraw node
// sits below its HID device in sysfs, and that device is named after the
// bus, vendor and product ("0003:1209:000A.0005"), so the node's sysfs path
// carries the text the catalogue's interface texts are matched against.
#pragma once

#include <optional>
#include <string>

struct udev;
struct udev_monitor;

namespace tq {

enum class DeviceChange { Arrival, Removal };

// One notification: what happened, the interface path to match (upper-cased,
// e.g. "/SYS/DEVICES/.../0003:1209:000A.0005/HIDRAW/HIDRAW3"), and the node
// to open through the HID access layer ("/dev/hidraw3"), as the system
// spells it.
struct DeviceChangeEvent {
    DeviceChange kind = DeviceChange::Arrival;
    std::u16string path;
    std::string node;
};

class HotPlugMonitor {
public:
    // Subscribes to hidraw events. Where udev is unavailable (no udev
    // context, no netlink socket) the monitor stays inactive: Fd() is -1 and
    // ReadEvent() returns nothing.
    HotPlugMonitor();
    ~HotPlugMonitor();
    HotPlugMonitor(const HotPlugMonitor&) = delete;
    HotPlugMonitor& operator=(const HotPlugMonitor&) = delete;

    bool IsActive() const { return monitor_ != nullptr; }
    // Readable when an event is pending; watch it with the event loop.
    int Fd() const { return fd_; }

    // Takes one pending event without blocking; nothing when none is
    // pending or when MakeDeviceChangeEvent refuses it.
    [[nodiscard]] std::optional<DeviceChangeEvent> ReadEvent();

private:
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int fd_ = -1;
};

// The event for a udev action and sysfs path: "add" is an arrival, "remove"
// a removal, anything else (change, bind, ...) nothing. An empty sysfs path
// gives nothing, and so does an arrival without a node (nothing to open).
std::optional<DeviceChangeEvent> MakeDeviceChangeEvent(const std::string& action,
                                                       const std::string& sysPath,
                                                       const std::string& node);

} // namespace tq
