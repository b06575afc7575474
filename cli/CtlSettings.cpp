/*
 * Translates between the words a user types on the command line and the numbers the store keeps,
 * in both directions. One table gives each friendly name its store key, the way its value is
 * written and its named codes, and parsing, display and help all read that table, so they share
 * one vocabulary. On the way in, words become a code, the store's check judges that code against
 * the key, and only then is a change returned. On the way out, stored text is turned back into
 * words, or shown unchanged when it can't be. Names outside the table are looked up among the
 * store's own keys. Nothing here writes to the store or keeps state between calls.
 */
#include "cli/CtlSettings.h"

#include "cli/CtlSuggest.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/ConfigRanges.h"
#include "store/ConfigTable.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tq {

namespace {

// How a setting's value is written by the user.
enum class Kind {
    Named,       // one of a few words
    Hertz,       // "500Hz" or "500"
    Millimetres, // "2mm", "2.0mm" or "2"
    SensorBits,  // a comma-separated list of option names, or "none"
    Minutes,     // "20", "20min" or "1h"
    Number,      // the stored number itself
    DpiValue,    // LEVEL VALUE
    DpiColour,   // LEVEL #rrggbb
    DpiLevel,    // the active level, 1 to 6
};

// NamedCode searches these pairs by name and TextOf by code, each taking the first match, so both
// must be unique within one table.
struct NamedValue {
    std::string_view name;
    int32_t code;
};

struct UserSetting {
    std::string_view name;
    std::u16string_view key; // empty for the DPI levels' values and colours
    Kind kind;
    std::span<const NamedValue> values;
};

// The codes are the performance page's (report rate 1 = 125 Hz, lift-off
// 1 = 1.0 mm, sensor option bits 4, 8, 16, light modes 0 to 6 ...).
constexpr NamedValue kRates[] = {{"125Hz", 1}, {"250Hz", 2}, {"500Hz", 3}, {"1000Hz", 4}};
constexpr NamedValue kLiftOff[] = {{"1mm", 1}, {"2mm", 2}};
// Each code is a separate bit, because SensorCode ORs them together and TextOf tests them one by
// one. The order here is the order in which TextOf prints them.
constexpr NamedValue kSensorOptions[] = {
    {"motion-sync", 4}, {"angle-snapping", 8}, {"ripple-control", 16}};
constexpr NamedValue kLightModes[] = {
    {"off", 0},  {"steady", 1},   {"breathing", 2},   {"spectrum-cycle", 3},
    {"wave", 4}, {"reactive", 5}, {"colour-cycle", 6}};
constexpr NamedValue kScroll[] = {{"standard", 0}, {"reversed", 1}};
constexpr NamedValue kEsports[] = {{"performance", 2}, {"power-saving", 1}};
constexpr NamedValue kOnOff[] = {{"on", 1}, {"off", 0}};

// Row order is the order of the lines in show and help. The size must match the number of rows: a
// larger one would add blank settings with empty names.
constexpr std::array<UserSetting, 12> kSettings = {{
    {"report-rate", ConfigKey::report_rate, Kind::Hertz, kRates},
    {"dpi-level", ConfigKey::dpi_index, Kind::DpiLevel, {}},
    {"dpi", {}, Kind::DpiValue, {}},
    {"dpi-colour", {}, Kind::DpiColour, {}},
    {"light-mode", ConfigKey::light_mode, Kind::Named, kLightModes},
    {"light-sleep", ConfigKey::sleep_light, Kind::Minutes, {}},
    {"lift-off", ConfigKey::liftoff_height, Kind::Millimetres, kLiftOff},
    {"sensor", ConfigKey::sensor_flag, Kind::SensorBits, kSensorOptions},
    {"scroll", ConfigKey::scroll_flag, Kind::Named, kScroll},
    {"e-sports", ConfigKey::esports_flag, Kind::Named, kEsports},
    {"response-time", ConfigKey::button_respondtime, Kind::Number, {}},
    {"left-button-lock", ConfigKey::leftbtn_lock, Kind::Named, kOnOff},
}};

// The level count comes from the value keys, but KeyOf indexes the colour keys with the same
// level, so both lists must be equally long.
constexpr size_t kDpiLevels = ConfigKey::dpi_group_value.size();

// Changes ASCII letters only, independent of locale; other bytes, including UTF-8 sequences, pass
// through untouched.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The match is exact, case included. The pointer refers to the constant table, so callers may keep
// it; null means the name may still be a store key.
const UserSetting* FindSetting(std::string_view name) {
    if (name == "dpi-color")
        name = "dpi-colour";
    for (const UserSetting& setting : kSettings)
        if (setting.name == name)
            return &setting;
    return nullptr;
}

// The store key a name stands for: the key itself, or as the JSON output
// writes it (without its hyphen: esports_flag for e-sports_flag).
std::optional<std::u16string> StoreKeyNamed(std::string_view name) {
    for (const ConfigSetting& entry : kConfigSettings) {
        std::string key = ToUtf8(entry.key);
        if (key == name)
            return std::u16string(entry.key);
        // Both spellings are tried for a key before moving to the next, and the key is returned as
        // the store spells it, whichever form was typed.
        std::erase(key, '-');
        if (key == name)
            return std::u16string(entry.key);
    }
    return std::nullopt;
}

bool IsStoreKey(std::string_view name) {
    return StoreKeyNamed(name).has_value();
}

// Plain decimal digits only, at most 9 of them.
std::optional<int32_t> Digits(std::string_view text) {
    // Nine digits reach at most 999999999, which fits int32_t, so the loop below can't overflow.
    // Signs, spaces and empty text are refused.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Changes the text only when the suffix matches. Text that is nothing but the suffix becomes
// empty, which Digits then refuses. The comparison is case-sensitive, so callers pass lowered
// text.
bool StripSuffix(std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    text.resize(text.size() - suffix.size());
    return true;
}

std::optional<int32_t> NamedCode(std::span<const NamedValue> values, std::string_view text) {
    const std::string lower = Lower(text);
    for (const NamedValue& value : values)
        if (Lower(value.name) == lower)
            return value.code;
    return std::nullopt;
}

// ORs the listed bits: "motion-sync,ripple-control" gives 4 | 16 = 20. Repeating a name changes
// nothing. "none" counts only as the whole text, not as an item in a list.
std::optional<int32_t> SensorCode(std::string_view text) {
    if (Lower(text) == "none")
        return 0;
    int32_t bits = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Without a further comma, the length is npos minus start, which substr cuts to the rest
        // of the text. After a trailing comma, start equals the size and the item is empty, so the
        // list is refused.
        const std::optional<int32_t> bit =
            NamedCode(kSensorOptions, text.substr(start, comma - start));
        if (!bit)
            return std::nullopt;
        bits |= *bit;
        if (comma == std::string_view::npos)
            return bits;
        start = comma + 1;
    }
}

// "#ff8000" has red ff, green 80 and blue 00, and is returned as 0x0080ff, or 33023. The leading #
// is optional, but exactly six hex digits must remain.
std::optional<int32_t> HexColour(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6)
        return std::nullopt;
    uint32_t rgb = 0;
    for (char c : text) {
        const char l = Lower(std::string_view(&c, 1))[0];
        const int digit = l >= '0' && l <= '9' ? l - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        rgb = rgb << 4 | static_cast<uint32_t>(digit);
    }
    // The store keeps red in the low byte, blue in the high one.
    const uint32_t red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<int32_t>(red | green << 8 | blue << 16);
}

// The code a value of the setting's kind stands for.
std::optional<int32_t> CodeOf(const UserSetting& setting, std::string_view text) {
    std::string lower = Lower(text);
    switch (setting.kind) {
    case Kind::Named:
        return NamedCode(setting.values, text);
    case Kind::Hertz:
        // "500Hz" and "500" both reach the lookup as "500hz", which finds code 3.
        if (!StripSuffix(lower, "hz") && !Digits(lower))
            return std::nullopt;
        return NamedCode(setting.values, lower + "hz");
    // The unit has to go before the decimals: "2.0mm" becomes "2.0", then "2", and is looked up as
    // "2mm". Stripping ".0" first would find nothing to strip.
    case Kind::Millimetres:
        (void)StripSuffix(lower, "mm");
        (void)StripSuffix(lower, ".0");
        return NamedCode(setting.values, lower + "mm");
    case Kind::SensorBits:
        return SensorCode(text);
    case Kind::Minutes:
        if (StripSuffix(lower, "h")) {
            const std::optional<int32_t> hours = Digits(lower);
            // The limit keeps the product small: 2h gives 120 and 999h gives 59940, whereas nine
            // digits times 60 would overflow int32_t. Whether the minutes are allowed is left to
            // the store's check.
            return hours && *hours < 1000 ? std::optional<int32_t>(*hours * 60) : std::nullopt;
        }
        (void)StripSuffix(lower, "min");
        return Digits(lower);
    case Kind::DpiValue:
        (void)StripSuffix(lower, "dpi");
        return Digits(lower);
    case Kind::DpiColour:
        return HexColour(text);
    case Kind::DpiLevel: {
        // Users count levels from 1 and the store from 0, so "1" becomes 0. Only the lower end is
        // tested here; the upper one is left to the check in ParseSetting.
        const std::optional<int32_t> level = Digits(text);
        return level && *level >= 1 ? std::optional<int32_t>(*level - 1) : std::nullopt;
    }
    case Kind::Number:
        return Digits(text);
    }
    return std::nullopt;
}

// The last separator differs from the others: the rates joined with " or " read "125Hz, 250Hz,
// 500Hz or 1000Hz".
std::string JoinNames(std::span<const NamedValue> values, std::string_view last) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += i + 1 == values.size() ? std::string(last) : std::string(", ");
        text += values[i].name;
    }
    return text;
}

std::string LevelWords() {
    return "LEVEL 1 to " + std::to_string(kDpiLevels);
}

// Serves both the refusal messages and the help lines, so an error names the same values as the
// help does.
std::string AcceptsOf(const UserSetting& setting) {
    switch (setting.kind) {
    case Kind::Named:
    case Kind::Hertz:
    case Kind::Millimetres:
        return JoinNames(setting.values, " or ");
    case Kind::SensorBits:
        return "a comma-separated list of " + JoinNames(setting.values, " and ") + ", or none";
    case Kind::Minutes:
        return "minutes: " + AcceptedValuesOf(setting.key) + " (20 or 20min; 60 also as 1h)";
    case Kind::Number:
        return AcceptedValuesOf(setting.key);
    case Kind::DpiValue:
        // The first level's key supplies the wording shown for every level.
        return LevelWords() + ", then " + AcceptedValuesOf(ConfigKey::dpi_group_value[0]);
    case Kind::DpiColour:
        return LevelWords() + ", then a colour #rrggbb (quoted in the shell, or without the #)";
    case Kind::DpiLevel:
        return "1 to " + std::to_string(kDpiLevels);
    }
    return {};
}

// The level word of the DPI settings, 0 to 5; nothing when it is not one.
std::optional<size_t> LevelIndex(std::string_view text) {
    const std::optional<int32_t> level = Digits(text);
    // Zero is refused before the subtraction below, so the returned index is always below
    // kDpiLevels and can be used on the key lists directly.
    if (!level || *level < 1 || static_cast<size_t>(*level) > kDpiLevels)
        return std::nullopt;
    return static_cast<size_t>(*level - 1);
}

// The level matters only for the two DPI kinds and isn't checked here, so callers must pass one
// below kDpiLevels. Other settings ignore it.
std::u16string KeyOf(const UserSetting& setting, size_t level) {
    if (setting.kind == Kind::DpiValue)
        return std::u16string(ConfigKey::dpi_group_value[level]);
    if (setting.kind == Kind::DpiColour)
        return std::u16string(ConfigKey::dpi_group_rgb[level]);
    return std::u16string(setting.key);
}

SettingParse Refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

SettingParse ParseStoreKey(std::string_view name, std::string_view value) {
    // A name that matches no key is passed on as typed, so that the check below can report it as
    // unknown.
    const std::u16string key = StoreKeyNamed(name).value_or(FromUtf8(name));
    const std::u16string text = FromUtf8(value);
    switch (CheckConfigValue(key, text)) {
    case ConfigCheck::Accepted:
        // The text is converted only after the check has accepted it.
        return {SettingChange{key, ParseDecimal(text)}, {}};
    case ConfigCheck::UnknownKey:
        return Refuse(NoSettingNamed(name));
    case ConfigCheck::NotEditable:
        return Refuse(std::string(name) + " is kept as the mouse reports it");
    case ConfigCheck::NotANumber:
    case ConfigCheck::OutOfRange:
    case ConfigCheck::NotStored:
        break;
    }
    return Refuse(std::string(name) + " takes " + AcceptedValuesOf(key));
}

std::string Hex2(uint32_t value) {
    // Room for two digits and the terminator. The mask keeps the low byte, so callers can pass a
    // shifted colour without masking it.
    char text[3];
    std::snprintf(text, sizeof text, "%02x", value & 0xFF);
    return text;
}

// The user's text of a stored code; nothing when the code is not one the
// setting knows.
std::optional<std::string> TextOf(const UserSetting& setting, std::u16string_view stored) {
    // Text that isn't one to nine plain digits yields nothing, and callers then show it as stored.
    const std::optional<int32_t> code = Digits(ToUtf8(stored));
    if (!code)
        return std::nullopt;
    switch (setting.kind) {
    case Kind::Named:
    case Kind::Hertz:
    case Kind::Millimetres:
        for (const NamedValue& value : setting.values)
            if (value.code == *code)
                return std::string(value.name);
        return std::nullopt;
    case Kind::SensorBits: {
        std::string text;
        // Names come out in table order, not in the order typed: 20 gives
        // "motion-sync,ripple-control". Zero gives "none", which SensorCode reads back as zero.
        for (const NamedValue& value : setting.values)
            if ((*code & value.code) != 0)
                text += (text.empty() ? "" : ",") + std::string(value.name);
        return text.empty() ? "none" : text;
    }
    case Kind::Minutes:
        // Only 60 is written in hours; 120 stays "120min". CodeOf reads both forms back.
        return *code == 60 ? std::string("1h") : std::to_string(*code) + "min";
    case Kind::DpiColour: {
        const auto rgb = static_cast<uint32_t>(*code);
        // Undoes HexColour by taking the low byte first: 33023 is 0x0080ff and prints as
        // "#ff8000".
        return "#" + Hex2(rgb) + Hex2(rgb >> 8) + Hex2(rgb >> 16);
    }
    case Kind::DpiLevel:
        // Undoes the subtraction CodeOf makes for this kind, so stored 0 prints as "1".
        return std::to_string(*code + 1);
    case Kind::DpiValue:
    case Kind::Number:
        return std::to_string(*code);
    }
    return std::nullopt;
}

} // namespace

size_t SettingValueWords(std::string_view name) {
    // The table is asked before the store keys, here as in ParseSetting and SettingKeyOf, so a
    // friendly name would win over a store key spelled the same.
    if (const UserSetting* setting = FindSetting(name))
        return setting->kind == Kind::DpiValue || setting->kind == Kind::DpiColour ? 2 : 1;
    return IsStoreKey(name) ? 1 : 0;
}

size_t SettingLevelWords(std::string_view name) {
    const UserSetting* setting = FindSetting(name);
    return setting != nullptr && SettingValueWords(name) == 2 ? 1 : 0;
}

SettingParse ParseSetting(std::string_view name, std::span<const std::string> values) {
    const UserSetting* setting = FindSetting(name);
    if (setting == nullptr)
        return values.size() == 1 ? ParseStoreKey(name, values[0]) : Refuse(NoSettingNamed(name));
    // From here on there are one or two words, so values.back() exists, and with two words the
    // first is the level.
    if (values.size() != SettingValueWords(name))
        return Refuse(std::string(name) + " takes " + AcceptsOf(*setting));
    size_t level = 0;
    if (values.size() == 2) {
        const std::optional<size_t> index = LevelIndex(values[0]);
        if (!index)
            return Refuse(std::string(name) + " takes " + AcceptsOf(*setting));
        level = *index;
    }
    const std::u16string key = KeyOf(*setting, level);
    const std::optional<int32_t> code = CodeOf(*setting, values.back());
    // Two gates: CodeOf decides whether the text can be read, the store's check whether the number
    // suits this key. For example, "dpi-level 9" passes the first as 8 and is judged only by the
    // second. Both failures give the same message.
    if (!code || CheckConfigNumber(key, *code) != ConfigCheck::Accepted)
        return Refuse(std::string(name) + " takes " + AcceptsOf(*setting));
    return {SettingChange{key, *code}, {}};
}

SettingKeyParse SettingKeyOf(std::string_view name, std::span<const std::string> level) {
    const UserSetting* setting = FindSetting(name);
    if (setting == nullptr) {
        if (IsStoreKey(name) && level.empty())
            return {*StoreKeyNamed(name), {}};
        return {{}, NoSettingNamed(name)};
    }
    size_t index = 0;
    if (SettingLevelWords(name) == 1) {
        // The size is tested before level[0] is read, so a missing level leads to the error below.
        const std::optional<size_t> found = level.size() == 1 ? LevelIndex(level[0]) : std::nullopt;
        if (!found)
            return {{}, std::string(name) + " takes " + LevelWords()};
        index = *found;
    }
    return {KeyOf(*setting, index), {}};
}

std::string UserValue(std::string_view name, std::u16string_view stored) {
    const UserSetting* setting = FindSetting(name);
    if (setting == nullptr)
        return ToUtf8(stored);
    return TextOf(*setting, stored).value_or(ToUtf8(stored));
}

std::vector<UserSettingLine>
UserSettings(const std::function<std::u16string(std::u16string_view)>& stored) {
    std::vector<UserSettingLine> lines;
    for (const UserSetting& setting : kSettings) {
        // A DPI row expands into one line per level, so all the "dpi" values come before the first
        // "dpi-colour".
        const size_t levels =
            setting.kind == Kind::DpiValue || setting.kind == Kind::DpiColour ? kDpiLevels : 1;
        for (size_t level = 0; level < levels; ++level) {
            // The key is a temporary that ends with this statement, so the callback must not keep
            // the view it receives.
            const std::u16string value = stored(KeyOf(setting, level));
            std::string name(setting.name);
            // Numbered from 1, so the printed name can be typed back as a name and a level.
            if (levels > 1)
                name += " " + std::to_string(level + 1);
            lines.push_back({name, TextOf(setting, value).value_or(ToUtf8(value))});
        }
    }
    return lines;
}

std::string CanonicalSettingName(std::string_view name) {
    const UserSetting* setting = FindSetting(name);
    // A name outside the table, a store key included, comes back as given.
    return std::string(setting != nullptr ? setting->name : name);
}

std::string NoSettingNamed(std::string_view name) {
    std::vector<std::string> names;
    // Suggestions are drawn from friendly names and store keys alike. The names are copied because
    // the help lines last only as long as this loop.
    for (const SettingHelp& line : SettingHelpLines())
        names.push_back(line.name);
    return "no setting named " + std::string(name) + DidYouMean(name, names);
}

std::vector<SettingHelp> SettingHelpLines() {
    std::vector<SettingHelp> lines;
    for (const UserSetting& setting : kSettings) {
        SettingHelp line{std::string(setting.name), AcceptsOf(setting), {}};
        for (const NamedValue& value : setting.values)
            line.values.emplace_back(value.name);
        // "none" has no bit and so no row in the options table, yet SensorCode accepts it, so
        // completion gets it here.
        if (setting.kind == Kind::SensorBits)
            line.values.emplace_back("none");
        lines.push_back(std::move(line));
    }
    for (const ConfigSetting& entry : kConfigSettings) {
        std::string accepts = AcceptedValuesOf(entry.key);
        // The store keeps a colour as one number with red in the low byte.
        if (ToUtf8(entry.key).ends_with("_rgb"))
            accepts += ": the colour as 0xBBGGRR (blue in the high byte, red in the low; "
                       "dpi-colour takes #rrggbb)";
        // Keys for which there is no text are left out of help, completion and suggestions. The
        // colour note is added before this test, so a key ending in "_rgb" is always listed.
        if (!accepts.empty())
            lines.push_back({ToUtf8(entry.key), accepts, {}});
    }
    return lines;
}

} // namespace tq
