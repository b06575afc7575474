#include "store/ConfigRanges.h"

#include "store/ConfigKeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tq {

namespace {

struct Range {
    std::u16string_view key;
    int64_t low = 0;
    int64_t high = 0;
    int64_t step = 1;
    std::vector<int64_t> allowed; // when not empty, only these
    bool sensorBits = false;      // any sum of 4, 8 and 16
};

const std::vector<Range>& Ranges() {
    static const std::vector<Range> ranges = [] {
        std::vector<Range> list;
        for (std::u16string_view key : ConfigKey::dpi_group_value)
            list.push_back({key, 200, 12800, 100, {}, false});
        for (std::u16string_view key : ConfigKey::dpi_group_rgb)
            list.push_back({key, 0, 0xFFFFFF, 1, {}, false});
        list.push_back({ConfigKey::dpi_index, 0, 5, 1, {}, false});
        list.push_back({ConfigKey::report_rate, 1, 4, 1, {}, false});
        list.push_back({ConfigKey::light_mode, 0, 6, 1, {}, false});
        list.push_back({ConfigKey::sleep_light, 0, 0, 1, {1, 3, 5, 10, 20, 30, 60}, false});
        list.push_back({ConfigKey::liftoff_height, 1, 2, 1, {}, false});
        list.push_back({ConfigKey::sensor_flag, 0, 28, 1, {}, true});
        list.push_back({ConfigKey::scroll_flag, 0, 1, 1, {}, false});
        list.push_back({ConfigKey::esports_flag, 1, 2, 1, {}, false});
        list.push_back({ConfigKey::button_respondtime, 0, 20, 1, {}, false});
        list.push_back({ConfigKey::leftbtn_lock, 0, 1, 1, {}, false});
        return list;
    }();
    return ranges;
}

const Range* RangeOf(std::u16string_view key) {
    for (const Range& range : Ranges())
        if (range.key == key)
            return &range;
    return nullptr;
}

bool IsKey(std::u16string_view key) {
    return std::any_of(kConfigDefaults.begin(), kConfigDefaults.end(),
                       [&](const ConfigDefault& entry) { return entry.key == key; });
}

std::optional<int64_t> ParseWhole(std::u16string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == u'-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

bool Fits(const Range& range, int64_t value) {
    if (!range.allowed.empty())
        return std::find(range.allowed.begin(), range.allowed.end(), value) != range.allowed.end();
    if (range.sensorBits)
        return value >= 0 && (value & ~int64_t{4 | 8 | 16}) == 0;
    return value >= range.low && value <= range.high && (value - range.low) % range.step == 0;
}

} // namespace

ConfigCheck CheckConfigValue(std::u16string_view key, std::u16string_view value) {
    const Range* range = RangeOf(key);
    if (range == nullptr)
        return IsKey(key) ? ConfigCheck::NotEditable : ConfigCheck::UnknownKey;
    const std::optional<int64_t> number = ParseWhole(value);
    if (!number)
        return ConfigCheck::NotANumber;
    return Fits(*range, *number) ? ConfigCheck::Accepted : ConfigCheck::OutOfRange;
}

std::string AcceptedValuesOf(std::u16string_view key) {
    const Range* range = RangeOf(key);
    if (range == nullptr)
        return {};
    if (range->sensorBits)
        return "a sum of 4, 8 and 16 (0 to 28)";
    std::string text;
    if (!range->allowed.empty()) {
        for (size_t i = 0; i < range->allowed.size(); ++i) {
            if (i > 0)
                text += i + 1 == range->allowed.size() ? " or " : ", ";
            text += std::to_string(range->allowed[i]);
        }
        return text;
    }
    text = std::to_string(range->low) + " to " + std::to_string(range->high);
    if (range->step > 1)
        text += " in steps of " + std::to_string(range->step);
    return text;
}

} // namespace tq
