#include "cli/CtlComplete.h"

#include "cli/CtlBinding.h"
#include "cli/CtlOptions.h"
#include "cli/CtlSettings.h"

#include <algorithm>

namespace tq {

namespace {

std::vector<std::string> Numbers(int first, int last) {
    std::vector<std::string> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(std::to_string(n));
    return numbers;
}

std::vector<std::string> Options(const CtlOptions& parsed) {
    std::vector<std::string> options = {"--json",
                                        "--trace",
                                        "--simulate",
                                        "--simulate=wired",
                                        "--simulate=receiver",
                                        "--simulate=receiver-unlinked",
                                        "--simulate=bluetooth",
                                        "--help",
                                        "--version"};
    if (!parsed.commands.empty() && TakesProfile(parsed.commands.back()))
        options.push_back("--profile");
    return options;
}

// Words that continue a list: "motion-sync,a" offers "motion-sync,angle-snapping".
std::vector<std::string> AfterLast(char separator, std::string_view current,
                                   const std::vector<std::string>& items) {
    const size_t at = current.rfind(separator);
    const std::string head(at == std::string_view::npos ? std::string_view()
                                                        : current.substr(0, at + 1));
    std::vector<std::string> words;
    for (const std::string& item : items)
        words.push_back(head + item);
    return words;
}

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

std::vector<std::string> FunctionArguments(const std::string& function, std::string_view current) {
    if (function == "key") {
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

std::vector<std::string> Candidates(const CtlOptions& parsed, std::string_view current) {
    const CtlExpectation& next = parsed.next;
    switch (next.slot) {
    case CtlSlot::Command: {
        if (current.starts_with("-"))
            return Options(parsed);
        return CtlCommandNames();
    }
    case CtlSlot::Setting: {
        std::vector<std::string> names;
        for (const SettingHelp& line : SettingHelpLines())
            names.push_back(line.name);
        return names;
    }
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
        return FunctionArguments(next.function, current);
    case CtlSlot::Profile:
        return Numbers(1, 5);
    case CtlSlot::HelpTopic:
        return CtlCommandNames();
    case CtlSlot::File:
        return {std::string(kCompleteFile)};
    case CtlSlot::Folder:
        return {std::string(kCompleteFolder)};
    case CtlSlot::MacroId:
    case CtlSlot::SimulateKind:
        break;
    }
    return {};
}

} // namespace

std::vector<std::string> CompleteCtl(const std::vector<std::string>& words,
                                     std::string_view current) {
    const CtlOptions parsed = ParseCtlArguments(words);
    // A mistake before the end, or help asked for: nothing fits.
    if (parsed.help && parsed.next.slot != CtlSlot::HelpTopic)
        return {};
    if (!parsed.error.empty() && !parsed.endedEarly)
        return {};
    std::vector<std::string> matching;
    for (const std::string& word : Candidates(parsed, current))
        if (word.starts_with(current) || word.starts_with('@'))
            if (std::find(matching.begin(), matching.end(), word) == matching.end())
                matching.push_back(word);
    return matching;
}

} // namespace tq
