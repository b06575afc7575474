#include "app/Simulation.h"

#include "app/DeviceMainDlg.h"
#include "device/HotPlugMonitor.h"

namespace tq {

std::optional<SimulationKind> ParseSimulateOption(std::string_view argument) {
    constexpr std::string_view kOption = "--simulate";
    if (!argument.starts_with(kOption))
        return std::nullopt;
    std::string_view kind = argument.substr(kOption.size());
    if (kind.empty())
        return SimulationKind::Wired;
    if (!kind.starts_with('='))
        return std::nullopt;
    kind.remove_prefix(1);
    if (kind == "wired")
        return SimulationKind::Wired;
    if (kind == "receiver")
        return SimulationKind::Receiver;
    if (kind == "receiver-unlinked")
        return SimulationKind::ReceiverUnlinked;
    if (kind == "bluetooth")
        return SimulationKind::Bluetooth;
    return std::nullopt;
}

Simulation::Simulation(SimulationKind kind, Clock& clock)
    : mouse_(std::make_shared<SimulatedMouse>(clock)) {
    mouse_->SetLatencyMs(1);
    switch (kind) {
    case SimulationKind::Wired:
        iface_ = SimInterface::Wired;
        break;
    case SimulationKind::Receiver:
    case SimulationKind::ReceiverUnlinked:
        iface_ = SimInterface::Receiver;
        mouse_->SetReceiverMode(1);
        mouse_->SetReceiverLinked(kind == SimulationKind::Receiver);
        break;
    case SimulationKind::Bluetooth:
        iface_ = SimInterface::Bluetooth;
        break;
    }
    mouse_->Plug(iface_);
}

Simulation::~Simulation() {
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
