// The settings as a user names them on the command line: "report-rate 500Hz",
// "lift-off 2mm", "sensor motion-sync,angle-snapping", "dpi 1 1600",
// "dpi-colour 2 #ff8000", "light-mode breathing". Each turns into one store
// key and value, which the store's own range check then accepts or refuses;
// the store keys themselves ("report_rate 3") are accepted as well.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// One store row a `set` changes.
struct SettingChange {
    std::u16string key;
    int32_t value = 0;
};

// What `set NAME VALUE...` stands for, or why it is refused.
struct SettingParse {
    std::optional<SettingChange> change;
    std::string error; // one line, when change is empty
};

// How many words follow the name in `set`: 2 for the DPI levels' value and
// colour (LEVEL VALUE), 1 otherwise; 0 when there is no such setting.
[[nodiscard]] size_t SettingValueWords(std::string_view name);
// How many words follow the name in `get`: 1 for the DPI levels (LEVEL), 0
// otherwise (also for a name that is not a setting).
[[nodiscard]] size_t SettingLevelWords(std::string_view name);

// `set NAME VALUE...`: the store row, checked by the store's range check.
[[nodiscard]] SettingParse ParseSetting(std::string_view name, std::span<const std::string> values);

// The store key `get NAME [LEVEL]` reads, or an error.
struct SettingKeyParse {
    std::u16string key;
    std::string error;
};
[[nodiscard]] SettingKeyParse SettingKeyOf(std::string_view name,
                                           std::span<const std::string> level);

// A stored value in the user's terms for `get NAME`: "500Hz" for report
// rate code 3; for a store key the stored text unchanged. A value that is
// not what the key holds (a file's junk) is shown as stored.
[[nodiscard]] std::string UserValue(std::string_view name, std::u16string_view stored);

// Every setting in the user's terms, as `show` prints them: "report-rate"
// with "500Hz", "dpi 1" with "800" ...; stored gives a key's stored text.
struct UserSettingLine {
    std::string name;
    std::string value;
};
[[nodiscard]] std::vector<UserSettingLine>
UserSettings(const std::function<std::u16string(std::u16string_view)>& stored);

// For help and completion: the names `set` takes (the user's first, then the
// store keys that can be set), each with what it accepts.
struct SettingHelp {
    std::string name;
    std::string accepts;
    std::vector<std::string> values; // named values, for completion
};
[[nodiscard]] std::vector<SettingHelp> SettingHelpLines();
// The name as help and show spell it ("dpi-colour" for "dpi-color").
[[nodiscard]] std::string CanonicalSettingName(std::string_view name);
// "no setting named repot-rate (did you mean report-rate?)".
[[nodiscard]] std::string NoSettingNamed(std::string_view name);

} // namespace tq
