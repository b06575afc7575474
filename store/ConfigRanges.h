// What each settings key may hold, by the settings table: DPI levels as a
// person enters them (200 to 12800 in steps of 100), a colour number of 24
// bits, the level index 0 to 5, and each option's own set of values. Keys
// the pages keep without editing (version, dpi_count, dpi_flag) take no
// value here.
#pragma once

#include "store/ConfigTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

enum class ConfigCheck {
    Accepted,
    UnknownKey,  // not a settings key
    NotEditable, // a key the mouse reports and the pages only keep
    NotANumber,  // not a whole decimal number
    OutOfRange,
    NotStored, // accepted, but the store did not take it (DataStore::SetConfig)
};

// Checks a value for a key. The value must be plain decimal digits with an
// optional leading '-', without blanks.
[[nodiscard]] ConfigCheck CheckConfigValue(std::u16string_view key, std::u16string_view value);
// Checks a number for a key.
[[nodiscard]] ConfigCheck CheckConfigNumber(std::u16string_view key, int64_t value);

// What the key takes, for messages: "200 to 12800 in steps of 100",
// "1, 3, 5, 10, 20, 30 or 60"; empty for a key that takes nothing.
[[nodiscard]] std::string AcceptedValuesOf(std::u16string_view key);

// Whether a number is one the setting accepts (a kept key accepts any).
[[nodiscard]] bool IsAccepted(const ConfigSetting& setting, int64_t value);

// The accepted value nearest to a number: clamped into a range (and down to
// its step), the nearest listed value (the lower of two as near), only the
// mask's bits; a kept key's number as it is.
[[nodiscard]] int32_t NearestAccepted(const ConfigSetting& setting, int32_t value);

// What a stored number takes effect as: the value the mouse is sent (in
// store terms, before the settings block's encoding) and the pages show.
// The nearest accepted value; for the active level an index it does not
// know is level 1 (index 0); a DPI value outside the mouse's range is 0.
// A file may store anything, so everything that reaches the mouse or the
// page goes through this.
[[nodiscard]] int32_t EffectiveConfigValue(const ConfigSetting& setting, int32_t stored);
// The same by key; a key outside the table keeps its number.
[[nodiscard]] int32_t EffectiveConfigValue(std::u16string_view key, int32_t stored);

} // namespace tq
