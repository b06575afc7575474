/*
 * Turns the function words of `bind` into a binding to store, and a stored binding back into such
 * words. On the way in, ParseFunction checks the name and the number of arguments through
 * FunctionWords, hands the argument to the parser of that function and yields a FunctionChoice or
 * an error. The caller finds the macro, if one is meant, before MakeBinding fills the row and its
 * text. On the way out, BindWords and DefaultBindWords search the same constant tables by value.
 * FunctionHelpLines reads these tables too, so help and completion follow a change made there.
 */
#include "cli/CtlBinding.h"

#include "cli/CtlSuggest.h"
#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "mouse/AssignmentText.h"
#include "mouse/ButtonFunction.h"
#include "mouse/CurrentLanguage.h"
#include "mouse/EmojiTable.h"
#include "mouse/KeyCodes.h"
#include "platform/InputDecoder.h"
#include "platform/Text.h"

#include <array>

namespace tq {

namespace {

// FunctionWords and FunctionHelpLines skip entries that are not offered, while NameOfType searches
// them all. So "double-click" can be printed for a binding but is refused when typed.
struct NamedType {
    std::string_view name;
    int32_t type;
    bool offered; // the key page offers it; the others only come from the mouse
};

// The key page's own functions, then those only a read of the mouse makes.
constexpr std::array<NamedType, 19> kSimpleFunctions = {{
    {"left-click", FunctionType::LeftClick, true},
    {"middle-click", FunctionType::MiddleClick, true},
    {"right-click", FunctionType::RightClick, true},
    {"forward", FunctionType::Forward, true},
    {"backward", FunctionType::Backward, true},
    {"scroll-up", FunctionType::WheelUp, true},
    {"scroll-down", FunctionType::WheelDown, true},
    {"light-on-off", FunctionType::Device55, true},
    {"dpi-up", FunctionType::DpiUp, true},
    {"dpi-down", FunctionType::DpiDown, true},
    {"dpi-cycle", FunctionType::DpiCycle, true},
    {"next-profile", FunctionType::DeviceF0_1, true},
    {"previous-profile", FunctionType::DeviceF0_2, true},
    {"profile-cycle", FunctionType::DeviceF0_3, true},
    {"disabled", FunctionType::Disabled, true},
    {"double-click", FunctionType::DoubleClick, false},
    {"report-rate-switch", FunctionType::DeviceAA, false},
    {"battery-level", FunctionType::Device61, false},
    {"device-function-62", FunctionType::Device62, false},
}};

// Multimedia functions and system shortcuts by their value (1 upwards).
constexpr std::array<std::string_view, 8> kMediaNames = {
    "media-player", "play-pause", "stop",        "previous-track",
    "next-track",   "volume-up",  "volume-down", "mute"};
// The position is the value: "copy" stands eleventh and means 11. A name inserted in the middle
// would shift the later ones, and a longer list also needs the bounds 8 and 13 in BindWords
// raised.
constexpr std::array<std::string_view, 13> kShortcutNames = {
    "brightness-up", "brightness-down", "calculator", "file-manager",  "show-desktop",
    "browser-home",  "e-mail",          "refresh",    "switch-window", "screenshot",
    "copy",          "paste",           "cut"};

struct Modifier {
    std::string_view name;
    int32_t bit;
};
// Several names may share a bit, so "win", "super" and "meta" give the same binding. KeyWords
// picks the names it prints by their index here, so the order must not change without it.
constexpr std::array<Modifier, 7> kModifiers = {{{"ctrl", kModifierCtrl},
                                                 {"control", kModifierCtrl},
                                                 {"shift", kModifierShift},
                                                 {"alt", kModifierAlt},
                                                 {"win", kModifierWin},
                                                 {"super", kModifierWin},
                                                 {"meta", kModifierWin}}};

// Stands apart from the table of simple functions because it yields type 0, for which MakeBinding
// makes a row that saving removes.
constexpr std::string_view kDefault = "default";
// Exclusive end of the searches below, which start at 1 because 0 is their answer for "no such
// key".
constexpr int kVirtualKeys = 256;

// Changes only the ASCII letters A to Z, whatever the locale; the bytes of longer UTF-8 characters
// lie outside that range and stay as they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A key name in the words of the command line: lower case, blanks as '-'.
std::string Word(std::u16string_view name) {
    // A name such as "Page Up" becomes "page-up", which the shell passes on as one word without
    // quotes.
    std::string word = Lower(ToUtf8(name));
    for (char& c : word)
        if (c == ' ')
            c = '-';
    return word;
}

// The keys the key capture ignores: Shift, Ctrl, Alt, the Windows keys and
// the application key.
bool IsModifierKey(int virtualKey) {
    // The third range holds the left and right variants of Shift, Ctrl and Alt, whose plain codes
    // form the first.
    return (virtualKey >= 16 && virtualKey <= 18) || (virtualKey >= 91 && virtualKey <= 93) ||
           (virtualKey >= 160 && virtualKey <= 165);
}

// A key must have both a name to show and a usage to store. The check for usage 0 matters to
// KeyWords, which reads 0 as "modifiers without a key".
bool Capturable(int virtualKey) {
    return !IsModifierKey(virtualKey) && !VirtualKeyName(virtualKey).empty() &&
           VirtualKeyToUsage(virtualKey) != 0;
}

// The virtual-key code of a key name: the capture's own names first, then
// the names the key page shows for a stored usage.
int VirtualKeyOfName(std::string_view word) {
    // This pass runs to its end before the second begins, so a word that is one key's capture name
    // and another key's page name means the former.
    for (int vk = 1; vk < kVirtualKeys; ++vk)
        if (Capturable(vk) && Word(VirtualKeyName(vk)) == word)
            return vk;
    for (int vk = 1; vk < kVirtualKeys; ++vk)
        if (Capturable(vk) && Word(KeyName(VirtualKeyToUsage(vk))) == word)
            return vk;
    return 0;
}

// When several virtual keys share a usage, the lowest code wins, so the same binding is printed
// with the same name each time.
int VirtualKeyOfUsage(int32_t usage) {
    for (int vk = 1; vk < kVirtualKeys; ++vk)
        if (Capturable(vk) && VirtualKeyToUsage(vk) == usage)
            return vk;
    return 0;
}

// An empty choice marks the failure; the parsers return a filled choice with an empty error
// otherwise.
FunctionParse Refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

// Takes modifiers off the front, one each round, until none matches; what is left must be a key
// name. "ctrl+shift+f5" becomes "shift+f5", then "f5", and the third round finds nothing and ends
// the loop. Modifiers may come in any order, and a repeated one changes nothing because its bit is
// set already.
FunctionParse ParseKey(std::string_view text) {
    std::string rest = Lower(text);
    FunctionChoice choice;
    choice.type = FunctionType::Key;
    for (bool found = true; found && !rest.empty();) {
        found = false;
        for (const Modifier& modifier : kModifiers) {
            // A modifier counts only as the whole rest or with a '+' right after it, so a key name
            // that merely begins with the same letters is not cut apart.
            if (rest == modifier.name ||
                (rest.starts_with(modifier.name) && rest.size() > modifier.name.size() &&
                 rest[modifier.name.size()] == '+')) {
                choice.value2 |= modifier.bit;
                // Removes the '+' along with the name. For a lone "ctrl" there is none, so the
                // count is held to the 4 characters left and the rest becomes empty.
                rest.erase(0, std::min(rest.size(), modifier.name.size() + 1));
                found = true;
                break;
            }
        }
    }
    if (!rest.empty()) {
        const int vk = VirtualKeyOfName(rest);
        if (vk == 0)
            return Refuse("no key named " + rest + "");
        // As the assignment dialog stores a captured key.
        choice.value = VirtualKeyToUsage(vk);
        // The capture's name is kept even if the user typed the key page's name, so both spellings
        // store the same text.
        choice.keyText = std::u16string(VirtualKeyName(vk));
    } else if (choice.value2 == 0) {
        // Reached when the text is empty. Modifiers alone, such as "ctrl", pass with usage 0.
        return Refuse("key takes a key with modifiers, such as ctrl+shift+f5");
    }
    return {choice, {}};
}

// Gives the position plus 1, as the name tables count: "play-pause" is at index 1 and yields 2.
// Letter case in the text does not matter.
template <size_t N>
std::optional<int32_t> ValueOfName(const std::array<std::string_view, N>& names,
                                   std::string_view text) {
    const std::string word = Lower(text);
    for (size_t i = 0; i < N; ++i)
        if (names[i] == word)
            return static_cast<int32_t>(i + 1);
    return std::nullopt;
}

FunctionParse ParseMedia(std::string_view text) {
    const std::optional<int32_t> value = ValueOfName(kMediaNames, text);
    // Three cases end in the same refusal: an unknown name, a value the mouse's table does not
    // hold, and a function the dialog does not list.
    const MultimediaFunction* function = value ? FindMultimediaFunction(*value) : nullptr;
    if (function == nullptr || !function->inDialog)
        return Refuse("media takes one of the multimedia functions");
    FunctionChoice choice;
    choice.type = FunctionType::Multimedia;
    choice.value = function->value;
    choice.label = function->label;
    return {choice, {}};
}

// Works as ParseMedia does, with the table of shortcuts. The label goes along so that MakeBinding
// can look up the text of the list item.
FunctionParse ParseShortcut(std::string_view text) {
    const std::optional<int32_t> value = ValueOfName(kShortcutNames, text);
    const SystemShortcut* shortcut = value ? FindSystemShortcut(*value) : nullptr;
    if (shortcut == nullptr || !shortcut->inDialog)
        return Refuse("shortcut takes one of the system shortcuts");
    FunctionChoice choice;
    choice.type = FunctionType::SystemShortcut;
    choice.value = shortcut->value;
    choice.label = shortcut->label;
    return {choice, {}};
}

FunctionParse ParseEmoji(std::string_view text) {
    // At most three characters are parsed, which keeps the number small. Turning it back into text
    // and comparing then refuses spellings such as "007" or "+5".
    const int32_t number = text.size() <= 3 ? ParseDecimal(text) : 0;
    if (number < 1 || number > kEmojiCount || std::to_string(number) != text)
        return Refuse("emoji takes a number from 1 to " + std::to_string(kEmojiCount));
    FunctionChoice choice;
    choice.type = FunctionType::Emoji;
    choice.value = number;
    choice.keyText = std::u16string(EmojiName(number));
    return {choice, {}};
}

// The reverse of ParseKey: modifiers in a fixed order, then the key, joined by '+'.
std::string KeyWords(int32_t usage, int32_t modifiers) {
    std::string words;
    // One name for each bit: ctrl, shift, alt and win. Going through the whole table would print
    // aliases too, as in "ctrl+control".
    for (const Modifier& modifier : {kModifiers[0], kModifiers[2], kModifiers[3], kModifiers[4]})
        if ((modifiers & modifier.bit) != 0)
            words += std::string(words.empty() ? "" : "+") + std::string(modifier.name);
    if (usage == 0)
        return words;
    const int vk = VirtualKeyOfUsage(usage);
    // The capture's name comes first because VirtualKeyOfName looks there first. A usage that no
    // capturable key has falls back to the page's name, and without one to its number, as
    // "usage-200".
    const std::string key = vk != 0 ? Word(VirtualKeyName(vk)) : Word(KeyName(usage));
    return words + (words.empty() ? "" : "+") +
           (key.empty() ? "usage-" + std::to_string(usage) : key);
}

// A type without an entry still gets a readable word: 999 would print as "function-999".
std::string NameOfType(int32_t type) {
    for (const NamedType& named : kSimpleFunctions)
        if (named.type == type)
            return std::string(named.name);
    return "function-" + std::to_string(type);
}

} // namespace

// The text must equal the label exactly, so "01" does not find a button labelled "1".
int32_t KeyCodeOfButtonNumber(std::string_view text) {
    for (const PhysicalButton& button : kPhysicalButtons)
        if (ToUtf8(button.pageLabel) == text)
            return button.keyCode;
    return 0;
}

// A code that belongs to no known button is returned unchanged, so there is still a number to
// show.
int ButtonNumberOfKeyCode(int32_t keyCode) {
    const PhysicalButton* button = FindPhysicalButton(keyCode);
    return button != nullptr ? ParseDecimal(button->pageLabel) : keyCode;
}

// The gate for what may be typed. Names are compared exactly, without lowering their case, and 0
// words is a valid answer that differs from no answer, so callers must test the optional itself
// and not only its value.
std::optional<size_t> FunctionWords(std::string_view function) {
    if (function == kDefault)
        return 0;
    for (const NamedType& named : kSimpleFunctions)
        if (named.offered && named.name == function)
            return 0;
    if (function == "key" || function == "media" || function == "shortcut" || function == "macro" ||
        function == "emoji")
        return 1;
    return std::nullopt;
}

namespace {

// The function a mistyped name stands nearest to, as " (did you mean ...?)".
std::string FunctionSuggestion(std::string_view function) {
    // Built from the help lines, so names that only a read of the mouse yields are not among the
    // candidates.
    std::vector<std::string> names;
    for (const FunctionHelp& line : FunctionHelpLines())
        names.push_back(line.name);
    return DidYouMean(function, names);
}

} // namespace

// The count check must stay ahead of the branches: it is what makes args[0] exist for the
// functions that take a word.
FunctionParse ParseFunction(std::string_view function, std::span<const std::string> args) {
    const std::optional<size_t> words = FunctionWords(function);
    if (!words)
        return Refuse("no function named " + std::string(function) + FunctionSuggestion(function));
    if (args.size() != *words)
        return Refuse(std::string(function) + " takes " + std::to_string(*words) + " argument");
    if (function == kDefault)
        return {FunctionChoice{}, {}};
    if (function == "key")
        return ParseKey(args[0]);
    if (function == "media")
        return ParseMedia(args[0]);
    if (function == "shortcut")
        return ParseShortcut(args[0]);
    if (function == "emoji")
        return ParseEmoji(args[0]);
    FunctionChoice choice;
    // The word is kept as typed, be it a name or an id. The macro itself reaches MakeBinding as a
    // separate argument.
    if (function == "macro") {
        choice.type = FunctionType::Macro;
        choice.macro = args[0];
        return {choice, {}};
    }
    // Entries that are not offered cannot match here, since FunctionWords has refused their names
    // already.
    for (const NamedType& named : kSimpleFunctions) {
        if (named.name == function) {
            choice.type = named.type;
            choice.value = 1; // the simple functions' only value
            const FixedFunction* fixed = FindFixedFunction(named.type);
            // A type without a fixed function takes the label for "disabled".
            choice.label = fixed != nullptr ? fixed->label : kDisabledLabel;
        }
    }
    return {choice, {}};
}

// Copies the numbers of the choice first, then works out the description, which DescribeBinding
// derives from the row as filled so far. The macro's id therefore has to be in place before that
// call.
ButtonBinding MakeBinding(const FunctionChoice& choice, int32_t profile, int32_t keyCode,
                          const MacroDefinition* macro) {
    ButtonBinding binding;
    binding.profile = profile;
    binding.key_code = keyCode;
    binding.macro_type = choice.type;
    binding.macro_value = choice.value;
    binding.macro_value2 = choice.value2;
    if (choice.type == 0)
        return binding; // both values 0: saving removes the row
    // The text the chosen list item, key capture or emoji picker showed.
    std::u16string shown = choice.label != 0 ? LookUpText(choice.label) : choice.keyText;
    // A key's text is built from its modifier bits and its name, and replaces the bare key name
    // taken above.
    if (choice.type == FunctionType::Key)
        shown = MakeKeyText(choice.value2, choice.keyText);
    if (choice.type == FunctionType::Macro && macro != nullptr) {
        binding.macro_value = macro->macro_id;
        shown = LocalizeName(macro->name);
    }
    binding.macro_desc = DescribeBinding(binding, shown, CurrentAssignmentLanguage());
    return binding;
}

// The range checks guard the table lookups: media value 3 prints "media stop", while 9 lies past
// the eight names and prints "media 9".
std::string BindWords(const ButtonBinding& binding) {
    switch (binding.macro_type) {
    case FunctionType::Key:
        return "key " + KeyWords(binding.macro_value, binding.macro_value2);
    case FunctionType::Macro:
        return "macro " + std::to_string(binding.macro_value);
    case FunctionType::Multimedia:
        return binding.macro_value >= 1 && binding.macro_value <= 8
                   ? "media " + std::string(kMediaNames[binding.macro_value - 1])
                   : "media " + std::to_string(binding.macro_value);
    case FunctionType::SystemShortcut:
        return binding.macro_value >= 1 && binding.macro_value <= 13
                   ? "shortcut " + std::string(kShortcutNames[binding.macro_value - 1])
                   : "shortcut " + std::to_string(binding.macro_value);
    case FunctionType::Emoji:
        return "emoji " + std::to_string(binding.macro_value);
    default:
        return NameOfType(binding.macro_type);
    }
}

// Unlike ButtonNumberOfKeyCode, which passes an unknown code through, this answers "none" for it.
std::string DefaultBindWords(int32_t keyCode) {
    const PhysicalButton* button = FindPhysicalButton(keyCode);
    return button != nullptr ? NameOfType(button->defaultType) : "none";
}

// The order of the lines is the order in which help and completion receive them: simple functions,
// those with an argument, then "default".
std::vector<FunctionHelp> FunctionHelpLines() {
    std::vector<FunctionHelp> lines;
    for (const NamedType& named : kSimpleFunctions)
        if (named.offered)
            lines.push_back({std::string(named.name), {}, {}, {}});
    FunctionHelp key{"key",
                     "KEYS",
                     "a key with modifiers: ctrl+shift+f5, alt+tab, win+e, ctrl (keys: a to z, 0 "
                     "to 9, f1 to f12, enter, space, page-up, num-1 ...)",
                     {}};
    FunctionHelp media{"media", "NAME", {}, {}};
    // The platform's table decides what is listed, and each listed value must lie within the name
    // table, because it is used as an index without a check.
    for (const MultimediaFunction& function : kMultimediaFunctions)
        if (function.inDialog)
            media.values.emplace_back(kMediaNames[function.value - 1]);
    FunctionHelp shortcut{"shortcut", "NAME", {}, {}};
    for (const SystemShortcut& entry : kSystemShortcuts)
        if (entry.inDialog)
            shortcut.values.emplace_back(kShortcutNames[entry.value - 1]);
    // Joins the values as "a, b, c" for the help text. It has to run before the lines are moved
    // into the list below, which empties these variables.
    for (FunctionHelp* line : {&media, &shortcut})
        for (const std::string& value : line->values)
            line->accepts += (line->accepts.empty() ? "" : ", ") + value;
    lines.push_back(std::move(key));
    lines.push_back(std::move(media));
    lines.push_back(std::move(shortcut));
    lines.push_back({"macro", "NAME|ID", "a macro's name or id (show lists them)", {}});
    lines.push_back({"emoji", "N", "an emoji's number, 1 to " + std::to_string(kEmojiCount), {}});
    lines.push_back({std::string(kDefault), {}, "the button's own function", {}});
    return lines;
}

// Lists the capture's names only, though ParseKey also accepts the key page's names. Keys with the
// same name yield it more than once.
std::vector<std::string> BindKeyNames() {
    std::vector<std::string> names;
    for (int vk = 1; vk < kVirtualKeys; ++vk)
        if (Capturable(vk))
            names.push_back(Word(VirtualKeyName(vk)));
    return names;
}

} // namespace tq
