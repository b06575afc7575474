#include "cli/CtlOptions.h"

#include <array>
#include <string_view>

namespace tq {

namespace {

struct CommandShape {
    std::string_view name;
    size_t args;       // how many arguments it takes
    bool takesProfile; // --profile N
    bool needsMouse;
};

constexpr std::array<CommandShape, 13> kCommands = {{
    {"list", 0, false, true},
    {"info", 0, false, true},
    {"show", 0, true, false},
    {"set", 2, true, false},
    {"profile", 1, false, false},
    {"read", 0, false, true},
    {"apply", 0, false, true},
    {"restore", 0, false, true},
    {"export-profile", 1, true, false},
    {"import-profile", 1, true, false},
    {"export-macro", 2, false, false},
    {"import-macro", 1, false, false},
    {"help", 0, false, false},
}};

const CommandShape* ShapeOf(std::string_view name) {
    for (const CommandShape& shape : kCommands)
        if (shape.name == name)
            return &shape;
    return nullptr;
}

// A profile number 1 to 5, or 0 when the text is not one.
int ProfileNumber(std::string_view text) {
    return text.size() == 1 && text[0] >= '1' && text[0] <= '5' ? text[0] - '0' : 0;
}

bool ParseOption(std::string_view arg, CtlOptions& options) {
    if (arg == "--json")
        options.json = true;
    else if (arg == "--help" || arg == "-h")
        options.help = true;
    else if (arg == "--version")
        options.version = true;
    else if (arg.starts_with("--trace="))
        options.trace = arg.substr(8);
    else if (arg.starts_with("--simulate")) {
        options.simulate = ParseSimulateOption(arg);
        if (!options.simulate)
            options.error = "--simulate takes wired, receiver, receiver-unlinked or bluetooth";
    } else
        return false;
    return true;
}

} // namespace

CtlOptions ParseCtlArguments(const std::vector<std::string>& args) {
    CtlOptions options;
    for (size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--trace" && i + 1 < args.size()) {
            options.trace = args[++i];
            continue;
        }
        if (arg == "--profile") {
            if (options.commands.empty() || i + 1 >= args.size() ||
                !ShapeOf(options.commands.back().name)->takesProfile) {
                options.error =
                    "--profile belongs after show, set, export-profile or import-profile";
                break;
            }
            options.commands.back().profile = ProfileNumber(args[++i]);
            if (options.commands.back().profile == 0)
                options.error = "--profile takes a profile number from 1 to 5";
            continue;
        }
        if (arg.starts_with("-")) {
            if (!ParseOption(arg, options))
                options.error = "unknown option " + std::string(arg);
            continue;
        }
        const CommandShape* shape = ShapeOf(arg);
        if (shape == nullptr) {
            options.error = "unknown command " + std::string(arg);
            break;
        }
        if (shape->name == "help") {
            options.help = true;
            continue;
        }
        CtlCommand command{std::string(arg), {}, 0};
        for (size_t n = 0; n < shape->args; ++n) {
            if (i + 1 >= args.size()) {
                options.error = std::string(arg) + " needs " + std::to_string(shape->args) +
                                (shape->args == 1 ? " argument" : " arguments");
                break;
            }
            command.args.push_back(args[++i]);
        }
        if (command.name == "profile" && options.error.empty() &&
            ProfileNumber(command.args[0]) == 0)
            options.error = "profile takes a profile number from 1 to 5";
        options.commands.push_back(std::move(command));
    }
    if (options.error.empty() && options.commands.empty() && !options.help && !options.version)
        options.error = "no command given (see --help)";
    return options;
}

bool NeedsMouse(const CtlCommand& command) {
    const CommandShape* shape = ShapeOf(command.name);
    return shape != nullptr && shape->needsMouse;
}

std::string CtlUsage() {
    return R"(Usage: tq2280vxctl [options] command [arguments] [command ...]

Configures the TQ2280VX mouse from a terminal, on the same settings store as
the window. Commands run in the order given.

Commands:
  list                          the mouse's interfaces and the connection kind
  info                          connection, battery, firmware and receiver
                                versions, software version
  show [--profile N]            settings, button assignments and macros
  set KEY VALUE [--profile N]   change one setting (checked like the window)
  profile N                     make profile N (1 to 5) the current one
  read                          read every setting from the mouse
  apply                         write the macros and every setting to the mouse
  restore                       restore the current profile's defaults and
                                write them to the mouse
  export-profile FILE [--profile N]   write a profile file
  import-profile FILE [--profile N]   read a profile file into the profile
  export-macro ID FOLDER        write a macro file into FOLDER
  import-macro FILE             add the macro of a macro file

Options:
  --simulate[=wired|receiver|receiver-unlinked|bluetooth]
                                use the simulated mouse instead of the real one
  --trace FILE                  append every HID report to FILE
  --json                        print each command's result as one JSON object
                                per line
  --help                        this text
  --version                     the software version

Exit codes: 0 done; 1 the mouse did not take everything (or the store
failed); 2 usage error; 3 no mouse; 4 the window is running.
)";
}

} // namespace tq
