/*
 * Turns the program's arguments into a CommandLineOptions and at most one error text, without
 * acting on either. ParseCommandLine hands each argument to Apply, which records it or reports
 * that it knows no such option, and looks separately for the hide switch, which may stand inside
 * any argument. The help text is written out by hand, so an option, screenshot name or exit code
 * changed elsewhere has to be changed there too.
 */
#include "platform/CommandLine.h"

#include <array>

namespace tq {

namespace {

// The size is written out and must match the names: a spare element would be an empty name, and
// "--screenshot-of=" would then pass as known.
constexpr std::array<std::string_view, 15> kScreenshotNames = {
    "main",      "keys",      "performance", "macros",    "settings",
    "focus",     "tray-menu", "message",     "question",  "wait",
    "dialog-22", "dialog-23", "dialog-25",   "dialog-26", "dialog-27"};

// "--name=value": the value, when arg is of that form.
std::optional<std::string> ValueOf(std::string_view arg, std::string_view name) {
    // The size test comes first so that the index stays inside arg. Requiring '=' right after the
    // name keeps options with a common beginning apart: "--screenshot-of=keys" has '-' where
    // "--screenshot" needs '=', so the order of the tests in Apply does not matter.
    // "--screenshot=" does match, with an empty value.
    if (arg.size() <= name.size() || !arg.starts_with(name) || arg[name.size()] != '=')
        return std::nullopt;
    return std::string(arg.substr(name.size() + 1));
}

// One argument into the options; false when it is none of ours.
bool Apply(std::string_view arg, CommandLineOptions& o, std::string& error) {
    // Options that take no value must match whole, so "--version=1" is unknown. When an option is
    // repeated, the later value replaces the earlier one.
    if (arg == "--help" || arg == "-h")
        o.help = true;
    else if (arg == "--version")
        o.version = true;
    else if (arg == "--probe")
        o.probe = true;
    else if (arg == "--quit-when-shown")
        o.quitWhenShown = true;
    else if (arg == "--sim-plug" || arg == "--sim-unplug")
        o.simPlug = arg == "--sim-plug";
    else if (arg == "--simulate" || arg.starts_with("--simulate="))
        o.simulate = std::string(arg);
    else if (auto file = ValueOf(arg, "--screenshot"))
        o.screenshot = *file;
    else if (auto folder = ValueOf(arg, "--program-folder"))
        o.programFolder = *folder;
    else if (auto name = ValueOf(arg, "--screenshot-of")) {
        // The name is stored even when it turns out to be unknown; only error tells the caller not
        // to use it.
        o.screenshotOf = *name;
        bool known = false;
        for (std::string_view n : kScreenshotNames)
            known = known || n == *name;
        if (!known) {
            error = "--screenshot-of takes";
            // The message lists the names in table order: a blank before the first, a comma and a
            // blank before the others.
            for (std::string_view n : kScreenshotNames)
                error += (n == kScreenshotNames.front() ? " " : ", ") + std::string(n);
        }
    } else if (auto language = ValueOf(arg, "--screenshot-language")) {
        o.screenshotLanguage = *language;
        // Nine digits at most keep the number within int32_t: 999999999 fits, while ten digits
        // could pass 2147483647. A sign or a blank is refused as well.
        if (language->empty() || language->size() > 9 ||
            language->find_first_not_of("0123456789") != std::string::npos)
            error = "--screenshot-language takes a language number such as 2052";
    } else
        return false;
    // An option with a bad value still returns true, with error set, so the caller keeps that
    // message instead of calling the option unknown.
    return true;
}

} // namespace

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

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    CommandLineOptions& o = parsed.options;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        // "-hide" anywhere hides the window, and the argument it stands in
        // still counts as the option it is ("--screenshot=a-hide.png").
        const bool hides = HasHideSwitch(arg);
        // Once set, hide stays set, whatever the later arguments are.
        o.hide = o.hide || hides;
        std::string error;
        // An argument such as "--hide-now" is no option, yet it is accepted because it hides. A
        // bad value is reported all the same: "--screenshot-of=x-hide" hides the window and still
        // sets an error.
        if (!Apply(arg, o, error) && !hides)
            error = "unknown option \"" + std::string(arg) + "\"";
        // The first mistake is the one reported. The loop goes on after it, so in "--foo --help"
        // help is set as well as the error.
        if (!error.empty() && parsed.error.empty())
            parsed.error = error;
    }
    return parsed;
}

std::string CommandLineHelp(std::string_view programName) {
    std::string text = "Usage: " + std::string(programName) + " [OPTION]...\n";
    // A raw string, so its line breaks and column blanks are printed exactly as they stand here.
    text += R"(Configures the TQ2280VX gaming mouse. One copy runs per user session: a later
start brings the running window to the front and exits.

Options:
  -hide                  start with the window hidden (any argument that
                         contains -hide counts)
  --help, -h             print this help and exit
  --version              print the software version from config.xml and exit
  --probe                say whether a TQ2280VX is connected; exit 0 when one
                         is, 1 when none is
  --simulate[=KIND]      use the simulated mouse instead of the real one;
                         KIND is wired (default), receiver,
                         receiver-unlinked or bluetooth
  --sim-plug, --sim-unplug
                         ask the running copy to plug or unplug its
                         simulated mouse (exit 1 when none runs)
  --program-folder=DIR   read config.xml, language/ and skin/ from DIR
  --screenshot=FILE      draw the window into a PNG file and exit (after the
                         initial read of the mouse)
  --screenshot-of=NAME   what --screenshot draws: main (default), keys,
                         performance, macros, settings, focus (the keyboard
                         focus on the settings page), tray-menu, message,
                         question, wait, or the button assignment dialog's pages
                         dialog-22 (keyboard), dialog-23 (macro), dialog-25,
                         dialog-26, dialog-27
  --screenshot-language=ID
                         choose that language (a number such as 2052) on
                         the settings page before drawing
  --quit-when-shown      end as soon as the window is drawn (start-up
                         benchmark)

Environment:
  TQ2280VX_HID_TRACE=FILE  append every report exchanged with the mouse to
                         FILE (a regular file, created when missing)
  TQ2280VX_INPUT_TRACE=1 print each key the input reader decodes while a key
                         or macro is recorded, as "input_text: NAME", to
                         standard error

Exit codes:
  0  ended normally, or a running copy was asked to come forward
  1  the window closed by itself; --probe found no mouse; no running copy to
     reach
  2  a command-line mistake, or --screenshot could not draw what was asked
  3  config.xml or the language files are missing from the program folder
  4  no lock file of ours can be had beside the settings database
)";
    return text;
}

} // namespace tq
