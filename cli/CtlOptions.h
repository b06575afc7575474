// The command line of tq2280vxctl: options, then commands that run in the
// order given, each with its own arguments and an optional --profile N. The
// whole line is read and every argument checked before anything runs, so a
// mistake anywhere changes nothing; every error ends by naming the help to
// read.
#pragma once

#include "device/sim/SimulationKind.h"

#include <optional>
#include <string>
#include <vector>

namespace tq {

// Exit codes of the tool.
inline constexpr int kCtlDone = 0;
// Any failure once the line was read: the mouse did not take everything,
// the store failed, a file cannot be read or written or is not what the
// command needs.
inline constexpr int kCtlIncomplete = 1;
// The command line itself is wrong; nothing ran.
inline constexpr int kCtlUsage = 2;
inline constexpr int kCtlNoMouse = 3;
inline constexpr int kCtlMissingFiles = 3; // as the window's own exit code
// The window or another tq2280vxctl holds the store.
inline constexpr int kCtlStoreInUse = 4;

struct CtlCommand {
    std::string name;
    std::vector<std::string> args;
    int profile = 0; // 0: the current profile
};

// What the word after the last one would have been: for the completion, and
// for the message when a command lacks an argument.
enum class CtlSlot {
    Command, // a command or an option
    Setting,
    SettingValue,
    Level,
    Button,
    Function,
    FunctionArgument,
    File,
    Folder,
    MacroId,
    Profile,
    HelpTopic,
    SimulateKind,
};

struct CtlExpectation {
    CtlSlot slot = CtlSlot::Command;
    std::string command;  // the command being read
    std::string setting;  // for the value of a setting
    std::string function; // for the argument of a function
};

struct CtlOptions {
    std::optional<SimulationKind> simulate;
    std::string trace; // the HID trace file, empty for none
    bool json = false;
    bool help = false;
    std::string helpTopic; // a command's name for its own help
    bool version = false;
    std::vector<CtlCommand> commands;
    std::string error; // not empty when the command line is wrong
    CtlExpectation next;
    bool endedEarly = false; // the words ran out where one was due
};

// args without the program name.
[[nodiscard]] CtlOptions ParseCtlArguments(const std::vector<std::string>& args);

// The text of --help.
[[nodiscard]] std::string CtlUsage();
// The help of one command: its use, and the keys and values it accepts.
[[nodiscard]] std::string CtlCommandHelp(const std::string& command);

// True for the commands that talk to the mouse.
[[nodiscard]] bool NeedsMouse(const CtlCommand& command);
// True for the commands that take --profile N.
[[nodiscard]] bool TakesProfile(const CtlCommand& command);
// True for the commands that only read the store (no lock needed).
[[nodiscard]] bool OnlyReads(const CtlCommand& command);
// Every command's name, in the order of the help.
[[nodiscard]] std::vector<std::string> CtlCommandNames();
// Every option's name (without a value).
[[nodiscard]] std::vector<std::string> CtlOptionNames();

} // namespace tq
