// What the window shows for the connection a device refresh found: the
// state label's text, whether the page tabs work and which one is chosen,
// the home page's no-device note, the key page's action buttons and the
// standing note over a Bluetooth connection. The device layer tells only
// whether a mouse is there and how it is connected; this maps that to the
// window's controls.
#pragma once

#include <cstdint>

namespace tq {

// Texts of the connection state label, and the standing note shown while the
// mouse is connected over Bluetooth (its settings cannot be reached there).
inline constexpr int32_t kTextNoDevice = 50;
inline constexpr int32_t kTextWired = 51;
inline constexpr int32_t kTextReceiver = 52;
inline constexpr int32_t kTextReceiverNotLinked = 53;
inline constexpr int32_t kTextBluetooth = 54;
inline constexpr int32_t kBluetoothMessageText = 56;

// One row of the connection display. The window applies it in this order:
// the transient message cleared; the state label shows statusText; the page
// tabs enabled (then the tab at position selectedTab chosen: 0 home, 1 keys)
// or the tab chosen and then the tabs disabled; the home page's no-device
// picture and text shown when noDeviceShown; the key page's action buttons
// shown when actionButtonsShown; the Bluetooth note when bluetoothMessage
// (the layout shows it again after every resize while connected so).
struct ConnectionDisplay {
    int32_t statusText = kTextNoDevice;
    bool tabsEnabled = false;
    int32_t selectedTab = 0;
    bool noDeviceShown = true;
    bool actionButtonsShown = false;
    bool bluetoothMessage = false;

    bool operator==(const ConnectionDisplay&) const = default;
};

// The row for a refresh's outcome: connectionMode as the DeviceLink gives it
// (0 wired, 1 or 3 receiver, 2 Bluetooth, -1 a receiver without its mouse).
[[nodiscard]] ConnectionDisplay DisplayRowFor(bool devicePresent, int32_t connectionMode);

// The mark of the state label: 0 none, 1 wired, 2 wireless, 3 Bluetooth.
[[nodiscard]] int StateMarkFor(bool devicePresent, int32_t connectionMode);

} // namespace tq
