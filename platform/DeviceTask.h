// DeviceTask: what the main window, its pages and the status poll ask the
// device worker to do, one code per queued job. A bottom header with no
// other include of ours, so that pages name tasks without the device layer.
#pragma once

#include <cstdint>

namespace tq {

enum class DeviceTask : int32_t {
    // What a device notification queues when it matches nothing.
    None = 0,
    // Queued once at start-up: the first read of the mouse.
    InitialRead = 1,
    // Device notifications: refresh the device state and read everything again.
    DeviceArrived = 2,
    DeviceRemoved = 3,
    // The profile combo box or a profile import: pages from the store, no traffic.
    ProfileSwitched = 5,
    // The key page's Apply button: macro upload and every setting written.
    ApplyAll = 6,
    // The key page's Read button: every setting read back.
    ReadAll = 7,
    // The light-mode combo box.
    SendLightMode = 9,
    // The mouse asked for the active DPI level (status poll).
    SendDpiLevel = 10,
    // The key page's Restore defaults button: every setting written again.
    WriteDefaults = 15,
    // The settings page's factory reset: the mouse restored from the rebuilt
    // store.
    FactoryReset = 16,
};

// The code as a number, for logs and test messages.
[[nodiscard]] constexpr int32_t TaskCode(DeviceTask task) {
    return static_cast<int32_t>(task);
}

} // namespace tq
