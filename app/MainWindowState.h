// The main window's state, kept apart from its behaviour: the catalogue
// lists, the current page and profile, the device flags and what the layout
// computed. Fields the device worker reads or writes while the window runs
// are atomic; every other field belongs to the user-interface thread.
#pragma once

#include "device/DeviceInfo.h"
#include "ui/Geometry.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

struct MainWindowState {
    // Catalogue lists (Load catalogue) and the modes the last device
    // refresh admitted (matched against device notifications).
    std::vector<DeviceInfo> mouseList;
    std::vector<DeviceInfo> modeList;
    std::vector<DeviceInfo> activeModeList;

    int currentPage = 1; // tab item identifier
    float windowScale = 1.0f;
    Tessel::MRect messageRect;
    std::u16string fontName;

    // Connection display, as last applied on the user-interface thread.
    bool deviceReady = false;
    int32_t connectionMode = -1; // -1 none or not linked; 0 wired, 1/3 receiver, 2 Bluetooth
    int32_t statusTextId = 50;
    bool mouseNotOpened = false;

    // Shared with the worker.
    std::atomic<bool> devicePresent{false};
    std::atomic<int32_t> currentProfile{1};
};

} // namespace tq
