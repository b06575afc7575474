// What each settings key the pages edit may hold, as the pages enforce it:
// DPI levels 200 to 12800 in steps of 100, a colour number of 24 bits, the
// level index 0 to 5, and each option's own set of values. Keys the pages
// keep without editing (version, dpi_count, dpi_flag) take no value here.
#pragma once

#include <string>
#include <string_view>

namespace tq {

enum class ConfigCheck {
    Accepted,
    UnknownKey,  // not a settings key
    NotEditable, // a key the mouse reports and the pages only keep
    NotANumber,  // not a whole decimal number
    OutOfRange,
};

// Checks a value for a key. The value must be plain decimal digits with an
// optional leading '-', without blanks.
[[nodiscard]] ConfigCheck CheckConfigValue(std::u16string_view key, std::u16string_view value);

// What the key takes, for messages: "200 to 12800 in steps of 100",
// "1, 3, 5, 10, 20, 30 or 60"; empty for a key that takes nothing.
[[nodiscard]] std::string AcceptedValuesOf(std::u16string_view key);

} // namespace tq
