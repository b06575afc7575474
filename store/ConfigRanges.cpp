/*
 * Decides which numbers a settings key may hold, driven by the rule kind in the key's table entry.
 * Checks from outside go through the key's own refusal first, then through number parsing where
 * the value is text, and end in IsAccepted. Stored numbers take the other path:
 * EffectiveConfigValue does not refuse them but turns them into a usable value, mostly through
 * NearestAccepted. A new rule kind needs a case in IsAccepted, NearestAccepted and
 * AcceptedValuesOf alike.
 */
#include "store/ConfigRanges.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tq {

namespace {

std::optional<int64_t> ParseWhole(std::u16string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == u'-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Catches the empty text and a lone '-'. Twelve digits fit easily into 64 bits, so the loop
    // cannot overflow; leading zeros count towards the limit.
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

// The last separator differs from the others: 1, 3, 5 gives "1, 3 or 5". A single value gets none.
std::string ListText(std::span<const int32_t> values, const char* last = " or ") {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += i + 1 == values.size() ? last : ", ";
        text += std::to_string(values[i]);
    }
    return text;
}

std::vector<int32_t> BitsOf(int32_t mask) {
    std::vector<int32_t> bits;
    // The 64-bit counter can pass the highest bit of a 32-bit mask without overflowing. A mask of
    // 6 gives 2 and 4.
    for (int64_t bit = 1; bit <= mask; bit <<= 1)
        if (mask & bit)
            bits.push_back(static_cast<int32_t>(bit));
    return bits;
}

} // namespace

bool IsAccepted(const ConfigSetting& setting, int64_t value) {
    const ConfigValues& values = setting.accepts;
    switch (values.kind) {
    case Accepts::Kept:
        return true;
    case Accepts::Range:
        // Steps count from low, not from 0, and step must not be 0. With 200 to 12800 in steps of
        // 100, 250 is refused.
        return value >= values.low && value <= values.high &&
               (value - values.low) % values.step == 0;
    case Accepts::OneOf:
        return std::find(values.oneOf.begin(), values.oneOf.end(), value) != values.oneOf.end();
    case Accepts::Bits:
        return value >= 0 && (value & ~int64_t{values.mask}) == 0;
    }
    return false;
}

int32_t NearestAccepted(const ConfigSetting& setting, int32_t value) {
    const ConfigValues& values = setting.accepts;
    switch (values.kind) {
    case Accepts::Kept:
        return value;
    case Accepts::Range: {
        const int32_t clamped = std::clamp(value, values.low, values.high);
        // Rounds down to a step: with low 200 and step 100, 1270 loses 70 and becomes 1200.
        return clamped - (clamped - values.low) % values.step;
    }
    case Accepts::OneOf: {
        // The list must not be empty. The strict comparison below keeps the earlier of two equally
        // near values, which is the lower one in an ascending list; the 64-bit difference cannot
        // overflow.
        int32_t nearest = values.oneOf.front();
        for (const int32_t candidate : values.oneOf)
            if (std::abs(int64_t{candidate} - value) < std::abs(int64_t{nearest} - value))
                nearest = candidate;
        return nearest;
    }
    case Accepts::Bits:
        return value < 0 ? 0 : value & values.mask;
    }
    return value;
}

int32_t EffectiveConfigValue(const ConfigSetting& setting, int32_t stored) {
    switch (setting.block.field) {
    case BlockField::ActiveLevel:
        return IsAccepted(setting, stored) ? stored : 0;
    case BlockField::Dpi:
        // Only the bounds count here, not the step: a number between two steps is kept as stored.
        return stored >= kMouseDpiMin && stored <= kMouseDpiMax ? stored : 0;
    default:
        return NearestAccepted(setting, stored);
    }
}

int32_t EffectiveConfigValue(std::u16string_view key, int32_t stored) {
    const ConfigSetting* setting = FindConfigSetting(key);
    return setting != nullptr ? EffectiveConfigValue(*setting, stored) : stored;
}

namespace {

// The key's own refusal, before any value: none when it takes numbers.
std::optional<ConfigCheck> KeyRefusal(const ConfigSetting* setting) {
    if (setting == nullptr)
        return ConfigCheck::UnknownKey;
    if (setting->accepts.kind == Accepts::Kept)
        return ConfigCheck::NotEditable;
    return std::nullopt;
}

} // namespace

ConfigCheck CheckConfigNumber(std::u16string_view key, int64_t value) {
    const ConfigSetting* setting = FindConfigSetting(key);
    if (const std::optional<ConfigCheck> refusal = KeyRefusal(setting))
        return *refusal;
    return IsAccepted(*setting, value) ? ConfigCheck::Accepted : ConfigCheck::OutOfRange;
}

ConfigCheck CheckConfigValue(std::u16string_view key, std::u16string_view value) {
    // The key is judged before the text, so an unknown key with an unreadable value reports
    // UnknownKey, not NotANumber.
    if (const std::optional<ConfigCheck> refusal = KeyRefusal(FindConfigSetting(key)))
        return *refusal;
    const std::optional<int64_t> number = ParseWhole(value);
    return number ? CheckConfigNumber(key, *number) : ConfigCheck::NotANumber;
}

std::string AcceptedValuesOf(std::u16string_view key) {
    const ConfigSetting* setting = FindConfigSetting(key);
    if (setting == nullptr)
        return {};
    const ConfigValues& values = setting->accepts;
    switch (values.kind) {
    case Accepts::Kept:
        return {};
    case Accepts::OneOf:
        return ListText(values.oneOf);
    case Accepts::Bits:
        return "a sum of " + ListText(BitsOf(values.mask), " and ");
    case Accepts::Range:
        break;
    }
    // Only ranges get here, as the other kinds have returned. A step of 1 goes unmentioned.
    std::string text = std::to_string(values.low) + " to " + std::to_string(values.high);
    if (values.step > 1)
        text += " in steps of " + std::to_string(values.step);
    return text;
}

} // namespace tq
