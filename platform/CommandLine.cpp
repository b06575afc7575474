#include "platform/CommandLine.h"

namespace tq {

bool HasHideSwitch(std::string_view commandLine) {
    return commandLine.find("-hide") != std::string_view::npos;
}

bool HasHideSwitch(int argc, const char* const* argv) {
    // Arguments are joined by blanks on the command line, and "-hide" has
    // none, so a match always lies within one argument.
    for (int i = 1; i < argc; ++i)
        if (argv[i] && HasHideSwitch(std::string_view(argv[i])))
            return true;
    return false;
}

} // namespace tq
