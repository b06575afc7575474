/*
 * Maps a refresh's outcome to what the window shows, in two switches that test devicePresent
 * first, so without a mouse the mode has no effect.
 */
#include "app/ConnectionDisplay.h"

#include "device/DeviceLink.h"

namespace tq {

ConnectionDisplay DisplayRowFor(bool devicePresent, int32_t connectionMode) {
    ConnectionDisplay row; // the no-device row
    if (!devicePresent)
        return row;
    switch (connectionMode) {
    case kModeWired:
    case kModeReceiver:
    case kModeReceiver2:
        row.statusText = connectionMode == kModeWired ? kTextWired : kTextReceiver;
        row.tabsEnabled = true;
        row.selectedTab = 1;
        row.noDeviceShown = false;
        row.actionButtonsShown = true;
        return row;
    // The other defaults stay: tabs disabled, home tab chosen and the no-device note shown.
    case kModeBluetooth:
        row.statusText = kTextBluetooth;
        row.bluetoothMessage = true;
        return row;
    default: // a receiver without a linked mouse
        row.statusText = kTextReceiverNotLinked;
        return row;
    }
}

int StateMarkFor(bool devicePresent, int32_t connectionMode) {
    if (!devicePresent)
        return 0;
    switch (connectionMode) {
    case kModeWired:
        return 1;
    case kModeReceiver:
    case kModeReceiver2:
        return 2;
    case kModeBluetooth:
        return 3;
    // A receiver without its mouse gets no mark, the same as no device, though its status text
    // differs.
    default:
        return 0;
    }
}

} // namespace tq
