/*
 * Turns plugs and unplugs of the simulated mouse into device-change events posted to the main
 * window. Attach sets the callback and SetPlugged sets it off.
 */
#include "app/Simulation.h"

#include "app/DeviceMainDlg.h"
#include "device/HotPlugMonitor.h"

namespace tq {

Simulation::Simulation(SimulationKind kind, Clock& clock)
    : mouse_(MakeSimulatedMouse(kind, clock, iface_)) {}

Simulation::~Simulation() {
    // The mouse is shared and may outlive this object; a callback left on it would keep its
    // reference to the window.
    mouse_->SetHotPlugCallback(nullptr);
}

void Simulation::Attach(DeviceMainDlg& window) {
    AttachHotPlug(*mouse_, window);
}

void AttachHotPlug(SimulatedMouse& mouse, DeviceMainDlg& window) {
    // Called on whichever thread plugs; the window takes it on its own.
    mouse.SetHotPlugCallback([&window](const SimHotPlugEvent& plug) {
        const std::optional<DeviceChangeEvent> event = MakeDeviceChangeEvent(
            plug.arrived ? "add" : "remove", plug.sysfs_path, plug.hidapi_path);
        if (event)
            window.PostDeviceChange(*event);
    });
}

void Simulation::SetPlugged(bool plugged) {
    if (plugged == mouse_->IsPlugged(iface_))
        return;
    if (plugged)
        mouse_->Plug(iface_);
    else
        mouse_->Unplug(iface_);
}

} // namespace tq
