// Command-line switches of the program.
#pragma once

#include <string_view>

namespace tq {

// True when "-hide" occurs anywhere in the command line, as a case-sensitive
// substring: "--hide-now" hides too, "-HIDE" does not.
bool HasHideSwitch(std::string_view commandLine);
// The same over the arguments after the program name (argv[1..]); the
// program's own path never counts.
bool HasHideSwitch(int argc, const char* const* argv);

} // namespace tq
