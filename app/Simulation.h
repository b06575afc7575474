// The --simulate mode: the simulated mouse stands in for hidapi, plugged the
// way the option asks, and can be unplugged and plugged again (F8 in the
// window, or --sim-unplug / --sim-plug from a later start) with the same
// notifications a real plug gives.
#pragma once

#include "device/sim/SimulatedMouse.h"
#include "device/sim/SimulationKind.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tq {

class DeviceMainDlg;

// Makes the mouse's plug and unplug reach the window's device notifications
// as the udev monitor's events would (posted to the window's thread).
void AttachHotPlug(SimulatedMouse& mouse, DeviceMainDlg& window);

class Simulation {
public:
    // The mouse is plugged as the kind says; answers take 1 ms.
    Simulation(SimulationKind kind, Clock& clock);
    ~Simulation(); // stops reporting to the window
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    std::shared_ptr<SimulatedMouse> Mouse() const { return mouse_; }
    SimInterface Interface() const { return iface_; }

    // From now on plug and unplug reach the window's device notifications.
    void Attach(DeviceMainDlg& window);
    void SetPlugged(bool plugged);
    void Toggle() { SetPlugged(!mouse_->IsPlugged(iface_)); }

private:
    // Set while mouse_ is made, so declared first.
    SimInterface iface_ = SimInterface::Wired;
    std::shared_ptr<SimulatedMouse> mouse_;
};

} // namespace tq
