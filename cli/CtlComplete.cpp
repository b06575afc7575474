/*
 * Works out which words may stand where the user is typing. CompleteCtl lets the command line's
 * parser read the finished words, Candidates turns the slot the parser expects next into a list,
 * and CompleteCtl keeps the entries that begin with the typed text. Helpers for settings, options
 * and function arguments therefore return whole words, including the part already typed, or a
 * marker that leaves files and folders to the shell. Stored macros are fetched only when a macro's
 * name or id is due.
 */
#include "cli/CtlComplete.h"

#include "cli/CtlBinding.h"
#include "cli/CtlOptions.h"
#include "cli/CtlSettings.h"

#include <algorithm>

namespace tq {

namespace {

// Both ends are included: 1 and 5 give "1" to "5". A last number below the first gives an empty
// list.
std::vector<std::string> Numbers(int first, int last) {
    std::vector<std::string> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(std::to_string(n));
    return numbers;
}

// The options, or the values of the one being typed as --name=value.
std::vector<std::string> Options(const CtlOptions& parsed, std::string_view current) {
    // --profile is offered only if the latest command takes one; before any command it is left
    // out.
    const bool profile = !parsed.commands.empty() && TakesProfile(parsed.commands.back());
    const size_t equals = current.find('=');
    if (equals != std::string_view::npos) {
        // The head keeps its '=', so "--simulate=wi" is split into "--simulate=" and the part that
        // CompleteCtl matches later.
        const std::string head(current.substr(0, equals + 1));
        std::vector<std::string> values;
        if (head == "--simulate=")
            values = {"wired", "receiver", "receiver-unlinked", "bluetooth"};
        else if (head == "--profile=" && profile)
            values = Numbers(1, 5);
        else if (head == "--trace=")
            return {std::string(kCompleteFile)};
        // The head goes back in front because CompleteCtl compares whole words: "--profile="
        // offers "--profile=1" to "--profile=5". The file marker above returns early, since it
        // must keep its leading '@'.
        for (std::string& value : values)
            value = head + value;
        return values;
    }
    std::vector<std::string> options;
    for (const std::string& name : CtlOptionNames())
        if (name != "--profile" || profile)
            options.push_back(name);
    return options;
}

// Words that continue a list: "motion-sync,a" offers
// "motion-sync,angle-snapping"; an item the list holds already is not
// offered again.
std::vector<std::string> AfterLast(char separator, std::string_view current,
                                   const std::vector<std::string>& items) {
    // Only the text after the last separator is still being typed. Without a separator the head is
    // empty and the items are offered as they are.
    const size_t at = current.rfind(separator);
    const std::string head(at == std::string_view::npos ? std::string_view()
                                                        : current.substr(0, at + 1));
    std::vector<std::string> taken;
    // The head is either empty or ends with the separator, so find succeeds in each round. For
    // "a,b,c" the head is "a,b,", which yields "a" and "b", and the start then reaches the end.
    for (size_t start = 0; start < head.size();) {
        const size_t end = head.find(separator, start);
        taken.push_back(head.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> words;
    for (const std::string& item : items)
        if (std::find(taken.begin(), taken.end(), item) == taken.end())
            words.push_back(head + item);
    return words;
}

// Only "sensor" takes a list, and list handling starts with the first comma; until then its
// values, "none" included, are offered singly. An unknown setting gives nothing.
std::vector<std::string> SettingValues(const std::string& setting, std::string_view current) {
    for (const SettingHelp& line : SettingHelpLines()) {
        if (line.name != setting)
            continue;
        if (setting != "sensor" || current.find(',') == std::string_view::npos)
            return line.values;
        std::vector<std::string> more = line.values;
        std::erase(more, "none"); // not in a list
        return AfterLast(',', current, more);
    }
    return {};
}

// The window's names; the store's keys only once the word can be no
// window's name (a key's first letters) or is "_".
std::vector<std::string> SettingNames(std::string_view current) {
    std::vector<std::string> user;
    std::vector<std::string> keys;
    const std::vector<SettingHelp> lines = SettingHelpLines();
    // An underscore marks a store key. "version" has none and is sorted in with the keys by name.
    for (const SettingHelp& line : lines)
        (line.name.find('_') == std::string::npos && line.name != "version" ? user : keys)
            .push_back(line.name);
    if (current == "_")
        return keys;
    // An empty word is a prefix of every name, so pressing Tab without a letter shows the window's
    // names and not the keys.
    const bool userName = std::any_of(user.begin(), user.end(), [&](const std::string& name) {
        return name.starts_with(current);
    });
    return userName ? user : keys;
}

// An empty source is allowed, as it is the default argument of CompleteCtl, and calling it would
// throw. Macros without a name can be offered by id only.
std::vector<std::string> MacroWords(const CtlMacroSource& macros, bool ids, bool names) {
    std::vector<std::string> words;
    if (!macros)
        return words;
    for (const CtlMacroChoice& macro : macros()) {
        if (ids)
            words.push_back(std::to_string(macro.id));
        if (names && !macro.name.empty())
            words.push_back(macro.name);
    }
    return words;
}

std::vector<std::string> FunctionArguments(const std::string& function, std::string_view current,
                                           const CtlMacroSource& macros) {
    if (function == "macro") {
        // Ids are offered once the word consists of digits alone, as in "12". An empty word counts
        // as a name, so names are shown first.
        const bool digits =
            !current.empty() && current.find_first_not_of("0123456789") == std::string_view::npos;
        return MacroWords(macros, digits, !digits);
    }
    if (function == "key") {
        // Modifiers carry their '+' because a key usually follows, while a key name ends the word.
        std::vector<std::string> keys = {"ctrl+", "shift+", "alt+", "win+"};
        const std::vector<std::string> names = BindKeyNames();
        keys.insert(keys.end(), names.begin(), names.end());
        return AfterLast('+', current, keys);
    }
    for (const FunctionHelp& line : FunctionHelpLines())
        if (line.name == function)
            return line.values;
    return {};
}

// Options are offered only where a command may stand and the word begins with '-'. A slot without
// candidates gives an empty list, not an error.
std::vector<std::string> Candidates(const CtlOptions& parsed, std::string_view current,
                                    const CtlMacroSource& macros) {
    const CtlExpectation& next = parsed.next;
    switch (next.slot) {
    case CtlSlot::Command: {
        if (current.starts_with("-"))
            return Options(parsed, current);
        return CtlCommandNames();
    }
    case CtlSlot::Setting:
        return SettingNames(current);
    case CtlSlot::SettingValue:
        return SettingValues(next.setting, current);
    case CtlSlot::Level:
        return Numbers(1, 6);
    case CtlSlot::Button:
        return Numbers(1, 8);
    case CtlSlot::Function: {
        std::vector<std::string> names;
        for (const FunctionHelp& line : FunctionHelpLines())
            names.push_back(line.name);
        return names;
    }
    case CtlSlot::FunctionArgument:
        return FunctionArguments(next.function, current, macros);
    case CtlSlot::Profile:
        return Numbers(1, 5);
    case CtlSlot::HelpTopic:
        return CtlCommandNames();
    case CtlSlot::File:
        return {std::string(kCompleteFile)};
    case CtlSlot::Folder:
        return {std::string(kCompleteFolder)};
    case CtlSlot::MacroId:
        return MacroWords(macros, true, false);
    case CtlSlot::SimulateKind:
        break;
    }
    return {};
}

} // namespace

std::vector<std::string> CompleteCtl(const std::vector<std::string>& words,
                                     std::string_view current, const CtlMacroSource& macros) {
    const CtlOptions parsed = ParseCtlArguments(words);
    // A mistake before the end, or help asked for: nothing fits.
    if (parsed.help && parsed.next.slot != CtlSlot::HelpTopic)
        return {};
    // A line that merely stops too soon is the normal case here, so that error does not count.
    if (!parsed.error.empty() && !parsed.endedEarly)
        return {};
    std::vector<std::string> matching;
    // "_" asks for the store's keys, which do not begin with it.
    const std::string_view typed =
        parsed.next.slot == CtlSlot::Setting && current == "_" ? std::string_view() : current;
    // The markers pass whatever has been typed, since the shell does the matching for files and
    // folders. Repeats, such as two macros of one name, are dropped and the order of the
    // candidates is kept.
    for (const std::string& word : Candidates(parsed, current, macros))
        if (word.starts_with(typed) || word.starts_with('@'))
            if (std::find(matching.begin(), matching.end(), word) == matching.end())
                matching.push_back(word);
    return matching;
}

} // namespace tq
