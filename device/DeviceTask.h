// DeviceTask: the codes the main window (and the status poll) append to the
// device worker's queue, and the message the worker posts back after the two
// write-everything tasks. A bottom header: discovery, the status poll and
// the worker all take the codes from here.
#pragma once

#include <cstdint>

namespace tq {

namespace DeviceTask {
// Queued once at start-up: the first read of the mouse.
inline constexpr int32_t InitialRead = 1;
// Device notifications: refresh the device state and read everything again.
inline constexpr int32_t DeviceArrived = 2;
inline constexpr int32_t DeviceRemoved = 3;
// The profile combo box or a profile import: pages from the store, no traffic.
inline constexpr int32_t ProfileSwitched = 5;
// The key page's Apply button: macro upload and every setting written.
inline constexpr int32_t ApplyAll = 6;
// The key page's Read button: every setting read back.
inline constexpr int32_t ReadAll = 7;
// Light-mode combo box.
inline constexpr int32_t SendLightMode = 9;
// The mouse asked for the active DPI level (status poll).
inline constexpr int32_t SendDpiLevel = 10;
// The key page's Restore defaults button: every setting written again.
inline constexpr int32_t WriteDefaults = 15;
// The performance page's factory reset: the mouse restored from the rebuilt
// store.
inline constexpr int32_t FactoryReset = 16;
} // namespace DeviceTask

// What a device notification queues when it matches nothing.
inline constexpr int32_t kNoDeviceTask = 0;

// Posted by the worker (wParam 0) once the wait dialog is ended: lParam 1
// after task 6, 2 after task 15.
inline constexpr int32_t kMsgWriteDone = 1714;
inline constexpr int32_t kWriteDoneApply = 1;
inline constexpr int32_t kWriteDoneDefaults = 2;

// The pause of the closing steps, after the wait dialog is ended.
inline constexpr uint32_t kClosingPauseMs = 100;
// Task 2 waits this long for the arriving interfaces to settle.
inline constexpr uint32_t kArrivalWaitMs = 1000;

} // namespace tq
