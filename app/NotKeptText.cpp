/*
 * Walks the list once and picks a sentence by whether the entry has a key. An empty key means a
 * button, named through its key code; otherwise two helpers supply the setting's caption and write
 * both values by the same rules. Nothing is stored between calls.
 */
#include "app/NotKeptText.h"

#include "i18n/Language.h"
#include "mouse/ButtonFunction.h"
#include "platform/Text.h"
#include "settings/PerformanceIds.h"
#include "store/ConfigKeys.h"

#include <array>

namespace tq {
namespace {

// The caption the pages give a setting.
std::u16string SettingName(std::u16string_view key) {
    // The position gives the level its number, so these keys need no table entry: a match at index
    // 2 is named as level 3.
    for (size_t level = 0; level < ConfigKey::dpi_group_value.size(); ++level)
        if (key == ConfigKey::dpi_group_value[level])
            return FormatText(LookUpText(perf::kTextLevelName), {static_cast<int64_t>(level + 1)});
    struct Caption {
        std::u16string_view key;
        int32_t text;
    };
    static constexpr std::array<Caption, 10> kCaptions = {{
        {ConfigKey::dpi_index, 249},
        {ConfigKey::report_rate, 255},
        {ConfigKey::button_respondtime, 111},
        {ConfigKey::sensor_flag, 573},
        {ConfigKey::liftoff_height, 560},
        {ConfigKey::scroll_flag, 600},
        {ConfigKey::esports_flag, 605},
        {ConfigKey::light_mode, 500},
        {ConfigKey::sleep_light, 610},
        {ConfigKey::dpi_flag, 249},
    }};
    for (const Caption& caption : kCaptions)
        if (caption.key == key)
            return LookUpText(caption.text);
    // A key found in neither place is shown as it stands, so the line still says which field
    // differs.
    return std::u16string(key);
}

// A value as the page shows it: the report rate in hertz, the active level
// counted from 1, anything else as the number it is.
std::u16string ValueText(std::u16string_view key, int32_t value) {
    static constexpr std::array<int32_t, 4> kRateHz = {125, 250, 500, 1000};
    // The range test protects the index: 3 reads element 2 and gives 500 Hz, while 0 or 5 falls
    // through to the plain number.
    if (key == ConfigKey::report_rate && value >= 1 && value <= 4)
        return Format(u"%d Hz", kRateHz[static_cast<size_t>(value - 1)]);
    if (key == ConfigKey::dpi_index)
        return Format(u"%d", value + 1);
    return Format(u"%d", value);
}

} // namespace

std::u16string NotKeptLines(const std::vector<NotKept>& notKept) {
    std::u16string lines;
    for (const NotKept& field : notKept) {
        std::u16string line;
        if (field.key.empty()) {
            const PhysicalButton* button = FindPhysicalButton(field.keyCode);
            // A code that belongs to no physical button is printed as a number, so a null button
            // is not dereferenced.
            const std::u16string label = button != nullptr ? std::u16string(button->pageLabel)
                                                           : Format(u"%d", field.keyCode);
            line = FormatText(LookUpText(kTextNotKeptButton),
                              {static_cast<int64_t>(field.profile), label});
        } else {
            line = FormatText(LookUpText(kTextNotKeptSetting),
                              {SettingName(field.key), ValueText(field.key, field.sent),
                               ValueText(field.key, field.held)});
        }
        lines += (lines.empty() ? u"" : u"\n") + line;
    }
    return lines;
}

} // namespace tq
