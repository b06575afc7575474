// The program's command line, read before the toolkit starts, so that help,
// the version and mistakes are answered without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tq {

// True when "-hide" occurs anywhere in the command line, as a case-sensitive
// substring: "--hide-now" hides too, "-HIDE" does not.
bool HasHideSwitch(std::string_view commandLine);
// The same over the arguments after the program name (argv[1..]); the
// program's own path never counts.
bool HasHideSwitch(int argc, const char* const* argv);

struct CommandLineOptions {
    bool help = false;
    bool version = false;
    bool probe = false;
    bool hide = false;
    bool quitWhenShown = false;
    std::string screenshot;
    std::string screenshotOf = "main";
    std::string screenshotLanguage; // a language number, chosen on the settings page first
    std::string programFolder;
    // The whole "--simulate[=KIND]" argument; its kind is the caller's to
    // check.
    std::optional<std::string> simulate;
    std::optional<bool> simPlug; // --sim-plug / --sim-unplug
};

struct ParsedCommandLine {
    CommandLineOptions options;
    std::string error; // empty when every argument was understood
};

// Reads argv[1..]. An argument holding "-hide" hides the window whatever
// else it says; any other argument must be one of the options of
// CommandLineHelp().
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help: every option, the environment variables of the HID
// and input traces, and the exit codes.
std::string CommandLineHelp(std::string_view programName);

// Exit codes besides 0 (done, or a running copy asked to come forward) and
// 1 (the window's loop ended, nothing found by --probe, no running copy to
// reach).
inline constexpr int kExitUsage = 2;
inline constexpr int kExitMissingFiles = 3;
inline constexpr int kExitNoSingleInstance = 4;

} // namespace tq
