/*
 * Turns the words of a command line into a CtlOptions and produces the help texts, both driven by
 * one table of commands. ParseCtlArguments walks the words with an index that ReadWord,
 * ReadProfileOption and Reader share by reference: whoever consumes a word leaves the index on it,
 * and the loop steps past. ReadWord tells options from commands and hands a command's own words to
 * ReadArguments through a Reader. The first error stops the walk, and options.next records what
 * was being read, for the completion and for the closing hint. The Session relies on these checks
 * when it indexes a command's arguments without testing them again.
 */
#include "cli/CtlOptions.h"

#include "cli/CtlBinding.h"
#include "cli/CtlSettings.h"
#include "cli/CtlSuggest.h"
#include "platform/Text.h"

#include <array>
#include <span>
#include <string_view>

namespace tq {

namespace {

// Each command has exactly one kind. NeedsMouse and OnlyReads test it for equality, so a Mouse
// command such as list does not count as only reading, and a line that holds one takes the store's
// locks.
enum class Access {
    Reads,  // only reads the store: runs while the window runs
    Writes, // changes the store
    Mouse,  // talks to the mouse (and may change the store)
};

// The views point at string literals in kCommands, so a shape can be kept by pointer without
// owning anything.
struct CommandShape {
    std::string_view name;
    Access access;
    bool takesProfile; // --profile N
    std::string_view synopsis;
    std::string_view about;
};

// The order here is the order of the usage text and of CtlCommandNames. The array size is written
// out and must grow with a new row. A new command also needs a branch in ReadArguments if it takes
// words, and one in Session::RunCommand, whose last else runs any other name as import-macro.
constexpr std::array<CommandShape, 16> kCommands = {{
    {"list", Access::Mouse, false, "list", "the mouse's interfaces and the connection kind"},
    {"info", Access::Mouse, false, "info",
     "connection, battery, firmware and receiver versions, software version"},
    {"show", Access::Reads, true, "show [--profile N]",
     "settings, buttons (numbered as in the window) and macros"},
    {"get", Access::Reads, true, "get SETTING [LEVEL] [--profile N]", "print one setting"},
    {"set", Access::Writes, true, "set SETTING VALUE [--profile N]",
     "change one setting (checked like the window)"},
    {"bind", Access::Writes, true, "bind BUTTON FUNCTION [ARGUMENT] [--profile N]",
     "give button 1 to 8 a function, as the key page does"},
    {"unbind", Access::Writes, true, "unbind BUTTON [--profile N]",
     "give the button its default function back"},
    {"profile", Access::Writes, false, "profile N", "make profile N (1 to 5) the current one"},
    {"read", Access::Mouse, false, "read", "read every setting from the mouse"},
    {"apply", Access::Mouse, false, "apply", "write the macros and every setting to the mouse"},
    {"restore", Access::Mouse, false, "restore",
     "restore the current profile's defaults and write them to the mouse"},
    {"export-profile", Access::Reads, true, "export-profile FILE [--profile N]",
     "write a profile file (- : to the standard output)"},
    {"import-profile", Access::Writes, true, "import-profile FILE [--profile N]",
     "read a profile file into the profile (- : from the standard input)"},
    {"export-macro", Access::Reads, false, "export-macro ID FOLDER",
     "write a macro file into FOLDER (- : to the standard output)"},
    {"import-macro", Access::Writes, false, "import-macro FILE",
     "add the macro of a macro file (- : from the standard input)"},
    {"help", Access::Reads, false, "help [COMMAND]", "this text, or a command's own help"},
}};

// Matches the exact, case-sensitive name. The pointer is into the static table and stays valid;
// nullptr means there is no such command.
const CommandShape* ShapeOf(std::string_view name) {
    for (const CommandShape& shape : kCommands)
        if (shape.name == name)
            return &shape;
    return nullptr;
}

// A profile number 1 to 5, or 0 when the text is not one.
int ProfileNumber(std::string_view text) {
    // The length is tested first, so an empty text never reaches text[0]. "3" gives 3, while "0",
    // "6" and "03" give 0. As 0 in CtlCommand::profile means the current profile, a caller must
    // turn a 0 from here into an error.
    return text.size() == 1 && text[0] >= '1' && text[0] <= '5' ? text[0] - '0' : 0;
}

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// Reads the words of one command. Running out of words, or meeting --help,
// ends the line: the expectation says what was due.
class Reader {
public:
    // at is ReadWord's own index and stands on the command's name when the Reader is made. The
    // three references must outlive the Reader, which ReadWord keeps as a local.
    Reader(const std::vector<std::string>& args, size_t& at, CtlOptions& options)
        : args_(args), at_(at), options_(options) {}

    // The next word for the slot; nothing at the end or at --help.
    std::optional<std::string> Take(CtlSlot slot, std::string_view what) {
        // Recorded before the checks, so that when the words run out here options.next already
        // tells the completion what was due.
        options_.next.slot = slot;
        // Looked at before the word is handed out, so `bind 1 --help` asks for the help of bind
        // rather than for a function named --help.
        if (at_ + 1 < args_.size() && IsHelp(args_[at_ + 1])) {
            options_.help = true;
            options_.helpTopic = options_.next.command;
            // Moving the index to the end also ends the loop in ParseCtlArguments: the words after
            // --help are not read.
            at_ = args_.size();
            return std::nullopt;
        }
        // No word is left after the current one. For `set` alone the message becomes "set needs a
        // setting".
        if (at_ + 1 >= args_.size()) {
            options_.endedEarly = true;
            Fail(options_.next.command + " needs " + std::string(what));
            at_ = args_.size();
            return std::nullopt;
        }
        // The index moves on first and stays on the word just taken, so the caller's own ++i
        // reaches the next unread one.
        return args_[++at_];
    }

    // The first error wins. In `export-macro abc` the bad id is reported, and the missing folder
    // found right after it does not replace that message.
    void Fail(std::string error) {
        if (options_.error.empty())
            options_.error = std::move(error);
    }

private:
    const std::vector<std::string>& args_;
    size_t& at_;
    CtlOptions& options_;
};

// Takes the words of `set` or `get` after the command name.
void ReadSetting(Reader& reader, CtlCommand& command, CtlOptions& options) {
    const std::optional<std::string> name = reader.Take(CtlSlot::Setting, "a setting");
    if (!name)
        return;
    command.args.push_back(*name);
    options.next.setting = *name;
    const bool set = command.name == "set";
    // For set this counts the value and, where the setting has levels, the level before it. For
    // get it counts the level alone, so 0 is normal there.
    const size_t words = set ? SettingValueWords(*name) : SettingLevelWords(*name);
    // A count of 0 means an unknown name for set. For get the name is judged further down by
    // SettingKeyOf, since 0 does not tell the two cases apart.
    if (set && words == 0) {
        reader.Fail("set: " + NoSettingNamed(*name));
        return;
    }
    for (size_t n = 0; n < words; ++n) {
        // With two words the first is the level: in `set dpi 1 1600`, n = 0 reads "1" as the level
        // and n = 1 reads "1600" as the value. For get each word is a level, whatever this flag
        // says.
        const bool level = words == 2 && n == 0;
        const std::optional<std::string> word =
            set && !level ? reader.Take(CtlSlot::SettingValue, "a value for " + *name)
                          : reader.Take(CtlSlot::Level, "a level for " + *name);
        if (!word)
            return;
        command.args.push_back(*word);
    }
    // Skips the setting's name, which was stored above. The span points into command.args, so
    // nothing may be added to args while it is in use.
    const std::span<const std::string> values(command.args.begin() + 1, command.args.end());
    const std::string error =
        set ? ParseSetting(*name, values).error : SettingKeyOf(*name, values).error;
    // Session::Set dereferences the parsed change without testing it, so a value that ParseSetting
    // refuses has to become an error here.
    if (!error.empty())
        reader.Fail(command.name + ": " + error);
}

// Leaves args empty when no word was there, which is how ReadBinding knows to stop. A wrong button
// is still stored; the error keeps the line from running.
void ReadButton(Reader& reader, CtlCommand& command) {
    const std::optional<std::string> button = reader.Take(CtlSlot::Button, "a button, 1 to 8");
    if (!button)
        return;
    command.args.push_back(*button);
    if (KeyCodeOfButtonNumber(*button) == 0)
        reader.Fail(command.name + ": no button " + *button +
                    " (the buttons are numbered 1 to 8, as in the window)");
}

void ReadBinding(Reader& reader, CtlCommand& command, CtlOptions& options) {
    ReadButton(reader, command);
    // One argument means a button word was read, even a wrong one. For bind the function is then
    // read as well, and the button's error stays the one reported.
    if (command.args.size() != 1 || command.name == "unbind")
        return;
    const std::optional<std::string> function = reader.Take(CtlSlot::Function, "a function");
    if (!function)
        return;
    command.args.push_back(*function);
    options.next.function = *function;
    // Without a count, or with one other than 1, no argument word is taken, and ParseFunction
    // below decides on the name alone.
    const std::optional<size_t> words = FunctionWords(*function);
    if (words && *words == 1) {
        const std::optional<std::string> word =
            reader.Take(CtlSlot::FunctionArgument, "what " + *function + " is");
        if (!word)
            return;
        command.args.push_back(*word);
    }
    // Skips the button and the function, both stored by now; the rest is empty for a function
    // without an argument. Session::Bind cuts its arguments the same way and dereferences the
    // choice untested, so a failed parse must be reported here.
    const std::span<const std::string> rest(command.args.begin() + 2, command.args.end());
    const FunctionParse parsed = ParseFunction(*function, rest);
    if (!parsed.choice)
        reader.Fail("bind: " + parsed.error);
}

// A command without a branch here, such as list or apply, takes no words, so the word after it is
// read as the next command or option. The branches also fix how many arguments each command has,
// which the Session counts on.
void ReadArguments(Reader& reader, CtlCommand& command, CtlOptions& options) {
    const std::string& name = command.name;
    auto take = [&](CtlSlot slot, std::string_view what) {
        if (std::optional<std::string> word = reader.Take(slot, what)) {
            command.args.push_back(*word);
            return true;
        }
        return false;
    };
    if (name == "set" || name == "get") {
        ReadSetting(reader, command, options);
    } else if (name == "bind" || name == "unbind") {
        ReadBinding(reader, command, options);
    } else if (name == "profile") {
        // The order of the two tests matters: args[0] exists only once take has returned true.
        if (take(CtlSlot::Profile, "a profile number, 1 to 5") &&
            ProfileNumber(command.args[0]) == 0)
            reader.Fail("profile takes a profile number from 1 to 5");
    } else if (name == "export-profile" || name == "import-profile" || name == "import-macro") {
        (void)take(CtlSlot::File, "a file");
    } else if (name == "export-macro") {
        if (take(CtlSlot::MacroId, "a macro id and a folder")) {
            const std::string& id = command.args[0];
            // Printing the number again must give the same text, which refuses forms such as "007"
            // (it prints as 7) and anything with trailing characters. It keeps one spelling for
            // each id.
            if (ParseDecimal(id) <= 0 || std::to_string(ParseDecimal(id)) != id)
                reader.Fail("export-macro: " + id + " is not a macro id (show lists them)");
            (void)take(CtlSlot::Folder, "a folder");
        }
    }
}

// False means the option is unknown. A known option with a bad value returns true and sets
// options.error itself, so that ReadWord does not overwrite the message. --help, --profile and the
// two-word --trace are dealt with in ReadWord before this is called.
bool ParseOption(std::string_view arg, CtlOptions& options) {
    if (arg == "--json")
        options.json = true;
    else if (arg == "--version")
        options.version = true;
    else if (arg.starts_with("--trace="))
        options.trace = arg.substr(8);
    else if (arg.starts_with("--simulate")) {
        // The whole word is passed on, so ParseSimulateOption judges both the bare option and the
        // form with a kind; no result means the kind was refused.
        options.simulate = ParseSimulateOption(arg);
        if (!options.simulate)
            options.error = "--simulate takes wired, receiver, receiver-unlinked or bluetooth";
    } else
        return false;
    return true;
}

// --profile N or --profile=N after a command that takes it.
void ReadProfileOption(const std::vector<std::string>& args, size_t& i, CtlOptions& options) {
    // The option belongs to the last command read, so in `show --profile 2 get dpi 1` it applies
    // to show alone. Options in between do not matter: `show --json --profile 2` works too.
    const CommandShape* last =
        options.commands.empty() ? nullptr : ShapeOf(options.commands.back().name);
    if (last == nullptr || !last->takesProfile) {
        options.error = "--profile belongs after show, get, set, bind, unbind, export-profile "
                        "or import-profile";
        return;
    }
    options.next.slot = CtlSlot::Profile;
    const std::string_view arg = args[i];
    const size_t equals = arg.find('=');
    // Only the two-word form can run out of words; with "=" the value is part of this one.
    if (equals == std::string_view::npos && i + 1 >= args.size()) {
        options.endedEarly = true;
        options.error = "--profile needs a profile number from 1 to 5";
        return;
    }
    // "--profile=3" gives "3" from the same word. Otherwise the index moves on to the value, so
    // that the main loop does not read it as a command.
    const std::string_view value =
        equals != std::string_view::npos ? arg.substr(equals + 1) : std::string_view(args[++i]);
    options.commands.back().profile = ProfileNumber(value);
    if (options.commands.back().profile == 0)
        options.error = "--profile takes a profile number from 1 to 5";
}

// A word where a command or an option is due.
void ReadWord(const std::vector<std::string>& args, size_t& i, CtlOptions& options) {
    const std::string_view arg = args[i];
    // Each word starts with a fresh expectation, so an error in an option after a command does not
    // point at that command's help.
    options.next = {};
    if (IsHelp(arg)) {
        options.help = true;
        options.helpTopic = options.commands.empty() ? "" : options.commands.back().name;
        // Ends the main loop; whatever follows --help is neither read nor checked.
        i = args.size();
    } else if (arg == "--trace") {
        // The two-word --trace and --profile are handled before the general "-" branch because
        // they may consume the next word, and ParseOption has no index to move.
        options.next.slot = CtlSlot::File;
        if (i + 1 < args.size())
            options.trace = args[++i];
        else {
            options.endedEarly = true;
            options.error = "--trace needs a file";
        }
    } else if (arg == "--profile" || arg.starts_with("--profile=")) {
        ReadProfileOption(args, i, options);
    } else if (arg.starts_with("-")) {
        // The part from "=" on is cut off before looking for a similar name, so "--jsn=1" is
        // compared as "--jsn". Without "=" the whole word is compared.
        if (!ParseOption(arg, options))
            options.error = "unknown option " + std::string(arg) +
                            DidYouMean(arg.substr(0, arg.find('=')), CtlOptionNames());
    } else if (arg == "help") {
        // The word help sets a flag and is not added to the commands. It takes at most one topic,
        // and unlike --help it lets the loop go on, so a mistake in later words is still an error.
        options.help = true;
        if (i + 1 < args.size()) {
            options.helpTopic = args[++i];
            if (ShapeOf(options.helpTopic) == nullptr)
                options.error = "no command named " + options.helpTopic +
                                DidYouMean(options.helpTopic, CtlCommandNames());
        } else {
            // A missing topic is no error: the empty helpTopic selects the whole usage text.
            options.next.slot = CtlSlot::HelpTopic;
        }
    } else if (ShapeOf(arg) == nullptr) {
        options.error = "unknown command " + std::string(arg) + DidYouMean(arg, CtlCommandNames());
    } else {
        CtlCommand command{std::string(arg), {}, 0};
        // Must be set before the Reader takes a word: Take builds its messages and the help topic
        // from it, and ParseCtlArguments its closing hint.
        options.next.command = command.name;
        Reader reader(args, i, options);
        ReadArguments(reader, command, options);
        // Added even when its arguments are wrong or cut short by --help. Session::Run returns on
        // an error or on help before it touches the commands, so a partial one is not run.
        options.commands.push_back(std::move(command));
        if (options.help)
            return;
        // After an error the expectation is kept, because the closing hint names its command. When
        // more words follow, the next ReadWord clears it anyway.
        if (i + 1 >= args.size() && options.error.empty())
            options.next = {}; // the command is whole: another may follow
    }
}

// "  name  text" with the text wrapped to the terminal's usual 80 columns
// under its own first column.
std::string Row(std::string_view name, std::string_view text, size_t width) {
    std::string out = "  " + std::string(name);
    if (text.empty())
        return out + "\n";
    const size_t column = width + 2;
    // At least two spaces must separate name and text. With width 20 the text starts at column 22:
    // "dpi" is followed by 17 spaces, while a name longer than 18 characters gets a line of its
    // own with the text below it.
    out += out.size() + 2 <= column ? std::string(column - out.size(), ' ')
                                    : "\n" + std::string(column, ' ');
    // Counts the characters on the current line. Being equal to column means that no word stands
    // on it yet, so the next one needs neither a space nor a break before it.
    size_t used = column;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // A line holds at most 79 characters: at used = 75 a word of 3 still fits (75 + 1 + 3 =
        // 79) and one of 4 wraps. A word too long for any line is put on a line of its own rather
        // than split.
        if (used > column && used + 1 + word.size() > 79) {
            out += "\n" + std::string(column, ' ');
            used = column;
        } else if (used > column) {
            out += ' ';
            ++used;
        }
        out += word;
        used += word.size();
        start = end + 1;
    }
    return out + "\n";
}

std::string SetHelp() {
    std::string text = "\nSettings and what they take (the store keys, as `show --json` names "
                       "them, work too):\n";
    for (const SettingHelp& line : SettingHelpLines())
        text += Row(line.name, line.accepts, 20);
    return text;
}

// The button numbers are written out by hand and have to agree with what KeyCodeOfButtonNumber
// accepts. The functions come from FunctionHelpLines.
std::string BindHelp() {
    std::string text = "\nButtons are numbered as in the window: 1 left, 2 right, 3 middle, 4 "
                       "forward,\n5 backward, 6 wheel up, 7 wheel down, 8 the extra button "
                       "(light on/off).\n\nFunctions:\n";
    // Functions that take no argument are collected here during the loop and printed as one row at
    // the end, wherever they stand in the list.
    std::string plain;
    for (const FunctionHelp& line : FunctionHelpLines()) {
        if (line.accepts.empty())
            plain += (plain.empty() ? "" : ", ") + line.name;
        else
            text += Row(line.name + (line.argument.empty() ? "" : " " + line.argument),
                        line.accepts, 20);
    }
    text += Row("(no argument)", plain, 20);
    text += "\nThe mouse gets the buttons with the next apply.\n";
    return text;
}

// Lets the table's lower-case phrases serve both as rows and as sentences: "print one setting"
// becomes "Print one setting." Only an ASCII letter is raised.
std::string Sentence(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out + ".\n";
}

} // namespace

// Does not throw an error of its own or print: the outcome is in the result, and a caller must
// look at error before using commands. The functions called may move i forward, even to the end.
CtlOptions ParseCtlArguments(const std::vector<std::string>& args) {
    CtlOptions options;
    for (size_t i = 0; i < args.size() && options.error.empty(); ++i)
        ReadWord(args, i, options);
    // --help or --version may stand alone, but a line with just --json, or an empty one, is an
    // error. It counts as ended early because a command was still due.
    if (options.error.empty() && options.commands.empty() && !options.help && !options.version) {
        options.endedEarly = true;
        options.error = "no command given";
    }
    // Every usage error says where to read on: the help of the command
    // being read, or the whole help.
    if (!options.error.empty())
        options.error += options.next.command.empty()
                             ? "; see tq2280vxctl --help"
                             : "; see tq2280vxctl help " + options.next.command;
    return options;
}

// These names serve the suggestions for a mistyped option, so a new option in ParseOption or
// ReadWord has to be added here as well.
std::vector<std::string> CtlOptionNames() {
    return {"--json", "--trace", "--simulate", "--profile", "--help", "--version"};
}

// False for an unknown name, as are the two questions below. Session::Prepare looks for the mouse
// as soon as one command of the line answers true.
bool NeedsMouse(const CtlCommand& command) {
    const CommandShape* shape = ShapeOf(command.name);
    return shape != nullptr && shape->access == Access::Mouse;
}

bool TakesProfile(const CtlCommand& command) {
    const CommandShape* shape = ShapeOf(command.name);
    return shape != nullptr && shape->takesProfile;
}

// A line avoids the locks, the transaction and opening the store for writing when this is true for
// each of its commands. Marking a command that writes as Reads would let it run beside the window.
bool OnlyReads(const CtlCommand& command) {
    const CommandShape* shape = ShapeOf(command.name);
    return shape != nullptr && shape->access == Access::Reads;
}

std::vector<std::string> CtlCommandNames() {
    std::vector<std::string> names;
    for (const CommandShape& shape : kCommands)
        names.emplace_back(shape.name);
    return names;
}

// An unknown or empty name yields the whole usage text instead of an error; ParseCtlArguments has
// already refused unknown topics.
std::string CtlCommandHelp(const std::string& command) {
    const CommandShape* shape = ShapeOf(command);
    if (shape == nullptr)
        return CtlUsage();
    std::string text =
        "Usage: tq2280vxctl " + std::string(shape->synopsis) + "\n\n" + Sentence(shape->about);
    if (command == "set" || command == "get")
        text += SetHelp();
    if (command == "set")
        text += "\nExamples: set report-rate 500Hz, set dpi 1 1600, set dpi-colour 2 #ff8000,\n"
                "set sensor motion-sync,angle-snapping, set light-mode breathing.\n"
                "The mouse gets the settings with the next apply.\n";
    if (command == "bind" || command == "unbind")
        text += BindHelp();
    if (shape->access == Access::Reads)
        text += "\nIt only reads the settings store, so it also runs while the window runs.\n";
    return text;
}

// The command rows come from the table, while the options, JSON keys and exit codes are typed by
// hand and must be changed along with the code they describe. Width 30 starts the descriptions at
// column 32, in line with the options' texts below.
std::string CtlUsage() {
    std::string text = R"(Usage: tq2280vxctl [options] command [arguments] [command ...]

Configures the TQ2280VX mouse from a terminal, on the same settings store as
the window. The whole command line is checked first, and the files it
names; then the commands run in the order given. A line is one unit: when
a command fails, the line stops there and what it changed in the store is
undone (what apply or restore already sent stays on the mouse).

Commands:
)";
    for (const CommandShape& shape : kCommands)
        text += Row(shape.synopsis, shape.about, 30);
    text += R"(
`tq2280vxctl help COMMAND` or `tq2280vxctl COMMAND --help` tells more of one
command: the settings and values set takes, the buttons and functions of bind.

Options:
  --simulate[=wired|receiver|receiver-unlinked|bluetooth]
                                use the simulated mouse instead of the real one
  --trace FILE, --trace=FILE    append every HID report to FILE
  --json                        print each command's result as one JSON object
                                per line, under the store's keys
  --profile N, --profile=N      after a command that takes it: profile N
                                instead of the current one
  --help                        this text
  --version                     the software version

JSON (--json): one line {"command": NAME, "result": {...}} per command; keys
in lower case with underscores (the manual page describes each). list:
connection, interfaces (path, id, connection, product). info: connection,
software, battery, charging, firmware, receiver. show: profile, pending
(changes not on the mouse yet), settings (the store's keys and numbers; each
dpi_groupN_rgb, 0xBBGGRR, also as dpi_groupN_colour "#rrggbb"), buttons
(button, key_code, function, default: it does its own function, type,
value, value2, text), macros (id, name, steps). get, set: profile and the
store key. bind, unbind: profile, button, function, text. read, apply,
restore: exchanges, unanswered, macros_left_out, buttons_defaulted. The
files: profile or macro, file, name. The keys of the last release (keyCode,
macrosLeftOut, buttonsDefaulted, e-sports_flag) stay beside the new ones for
this release only.

Exit codes:
  0  done
  1  a command failed once the line was read: the mouse did not take
     everything, the store refused a change, or a file cannot be read or
     written or is not what the command needs; the line stops there and
     its changes to the store are undone
  2  the command line is wrong; nothing ran
  3  no mouse (or it went away), or the program files are missing
  4  the window or another tq2280vxctl holds the store (only for lines
     that change the store or talk to the mouse)
)";
    return text;
}

} // namespace tq
