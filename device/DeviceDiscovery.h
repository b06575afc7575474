// Finding the mouse and following its arrival and removal: the device
// refresh that rebuilds the DeviceLink from the catalogue and tells what it
// found, and the matching of a device notification against
// the catalogue's connections.
//
// Both are plain functions over the catalogue and the DeviceLink; they speak
// of the connection only, and the window decides what to show for it.
#pragma once

#include "device/DeviceInfo.h"
#include "device/DeviceLink.h"
#include "device/HidAccess.h"
#include "device/HotPlugMonitor.h"
#include "platform/DeviceTask.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// The device type this application configures; OnInitDialog makes it the
// DeviceLink's active type.
inline constexpr int32_t kActiveDeviceType = 101;

// What a refresh found. connectionMode is the DeviceLink's (0, 1, 2, 3, or
// -1 for a receiver without a linked mouse); -1 as well when nothing was
// found (devicePresent clear).
struct DeviceState {
    bool devicePresent = false;
    bool deviceReady = false;
    int32_t connectionMode = -1;
    // Nothing found although the mouse's configuration or receiver interface
    // is present: it could not be opened (on Linux: no access right to its
    // hidraw node, see the udev rule). Only set when the refresh was given
    // the HID access layer.
    bool mouseNotOpened = false;
    // The catalogue modes of the active device type, for notification matching.
    std::vector<DeviceInfo> activeModes;
};

// The device refresh without its window steps: admits the catalogue modes of
// device type 101, clears the cached handle, closes all, enumerates (opening
// the interfaces and querying receivers), sets opened, collects the records
// of the active type and takes the connection mode, all under one hold of
// the DeviceLink's lock so that no other thread sees a half-built list.
// Blocks for the receiver link query (up to about 0.9 s per receiver).
// A refresh that finds nothing also tells whether the mouse is there but
// could not be opened.
[[nodiscard]] DeviceState RefreshDeviceState(const std::vector<DeviceInfo>& modeList,
                                             DeviceLink& link);

// What Handle device change needs of the main window.
struct DeviceChangeContext {
    const std::vector<DeviceInfo>& activeModes;
    DeviceLink& link;
    // The HID access layer the DeviceLink is built on: it tells the arriving
    // interface's collections (usage page, usage).
    HidAccess& hid;
    bool devicePresent = false;
};

// Matches one arrival or removal against the active modes and returns the
// DeviceTask to queue: DeviceTask::DeviceArrived, DeviceRemoved or
// None. The path is upper-cased here; event.node is the interface
// to look up for an arrival.
[[nodiscard]] DeviceTask HandleDeviceChange(const DeviceChangeEvent& event,
                                            const DeviceChangeContext& context);

// True when one of the interface's collections is one the DeviceLink makes a
// record from: the configuration interface (usage page 0xFF01, usage 0x10)
// or the receiver-style interface (0xFF0A, 1).
[[nodiscard]] bool IsMouseInterface(HidAccess& hid, const std::string& node);

} // namespace tq
