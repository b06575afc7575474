// The command line of tq2280vxctl: options, then commands that run in the
// order given, each with its own arguments and an optional --profile N.
#pragma once

#include "device/sim/SimulationKind.h"

#include <optional>
#include <string>
#include <vector>

namespace tq {

// Exit codes of the tool.
inline constexpr int kCtlDone = 0;
inline constexpr int kCtlIncomplete = 1; // the mouse did not take everything, or the store failed
inline constexpr int kCtlUsage = 2;
inline constexpr int kCtlNoMouse = 3;
inline constexpr int kCtlWindowRunning = 4;

struct CtlCommand {
    std::string name;
    std::vector<std::string> args;
    int profile = 0; // 0: the current profile
};

struct CtlOptions {
    std::optional<SimulationKind> simulate;
    std::string trace; // the HID trace file, empty for none
    bool json = false;
    bool help = false;
    bool version = false;
    std::vector<CtlCommand> commands;
    std::string error; // not empty when the command line is wrong
};

// args without the program name.
[[nodiscard]] CtlOptions ParseCtlArguments(const std::vector<std::string>& args);

// The text of --help.
[[nodiscard]] std::string CtlUsage();

// True for the commands that talk to the mouse.
[[nodiscard]] bool NeedsMouse(const CtlCommand& command);

} // namespace tq
