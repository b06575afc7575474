// What the outcome of a write says of the fields the mouse, read back, holds
// otherwise than they were sent: one line each, in the page's terms
// ("DPI level 3: sent 12800, the mouse holds 12000").
#pragma once

#include "device/DeviceCommands.h"

#include <string>
#include <vector>

namespace tq {

inline constexpr int kTextNotKeptSetting = 705; // "%s: sent %s, the mouse holds %s"
inline constexpr int kTextNotKeptButton = 706;  // "Profile %d, button %s: ..."

[[nodiscard]] std::u16string NotKeptLines(const std::vector<NotKept>& notKept);

} // namespace tq
