// The kinds of simulated connection that --simulate offers, for the window
// and the command-line tool alike.
#pragma once

#include "device/sim/SimulatedMouse.h"

#include <memory>
#include <optional>
#include <string_view>

namespace tq {

enum class SimulationKind { Wired, Receiver, ReceiverUnlinked, Bluetooth };

// "--simulate" (wired) or "--simulate=wired|receiver|receiver-unlinked|
// bluetooth"; nothing for any other argument or an unknown kind.
std::optional<SimulationKind> ParseSimulateOption(std::string_view argument);

// What the simulated mouse's answers hold in bytes 2 to 7, for trying the
// program against a mouse that repeats less of its requests: "repeated"
// (as when unset), "zero" or "arbitrary".
inline constexpr const char* kSimAnswersVariable = "TQ2280VX_SIM_ANSWERS";

// A simulated mouse connected the way the kind says, answering in 1 ms with
// the answer header kSimAnswersVariable names; the interface it is plugged
// on goes to iface.
std::shared_ptr<SimulatedMouse> MakeSimulatedMouse(SimulationKind kind, Clock& clock,
                                                   SimInterface& iface);

} // namespace tq
