/*
 * Turns a command-line argument into a kind of simulated connection and builds a mouse to match.
 * The option parser gives a SimulationKind, and the factory uses it to set latency, answer header
 * and receiver state before plugging the mouse in.
 */
#include "device/sim/SimulationKind.h"

#include <cstdlib>

namespace tq {

namespace {

SimAnswerHeader AnswerHeaderFromEnvironment() {
    const char* value = std::getenv(kSimAnswersVariable);
    // An unset variable or an unknown value matches no mode and falls through to Repeated.
    for (SimAnswerHeader mode : kSimAnswerHeaders)
        if (value != nullptr && std::string_view(value) == SimAnswerHeaderName(mode))
            return mode;
    return SimAnswerHeader::Repeated;
}

} // namespace

std::optional<SimulationKind> ParseSimulateOption(std::string_view argument) {
    constexpr std::string_view kOption = "--simulate";
    if (!argument.starts_with(kOption))
        return std::nullopt;
    std::string_view kind = argument.substr(kOption.size());
    if (kind.empty())
        return SimulationKind::Wired;
    // Text that runs on without '=', as in "--simulatex", is another option and not a kind.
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

std::shared_ptr<SimulatedMouse> MakeSimulatedMouse(SimulationKind kind, Clock& clock,
                                                   SimInterface& iface) {
    auto mouse = std::make_shared<SimulatedMouse>(clock);
    mouse->SetLatencyMs(1);
    mouse->SetAnswerHeader(AnswerHeaderFromEnvironment());
    switch (kind) {
    case SimulationKind::Wired:
        iface = SimInterface::Wired;
        break;
    case SimulationKind::Receiver:
    case SimulationKind::ReceiverUnlinked:
        iface = SimInterface::Receiver;
        mouse->SetReceiverMode(1);
        // Both receiver kinds share this setup; the link state alone tells them apart.
        mouse->SetReceiverLinked(kind == SimulationKind::Receiver);
        break;
    case SimulationKind::Bluetooth:
        iface = SimInterface::Bluetooth;
        break;
    }
    // The switch must have set iface by now, since it is the interface plugged here.
    mouse->Plug(iface);
    return mouse;
}

} // namespace tq
