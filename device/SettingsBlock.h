// The settings block of commands 0x0E (read) and 0x0F (write), laid out by
// the settings table: each key at its byte, the same byte number in the
// request's payload and in the answer. What goes out is always a value the
// key accepts, whatever the store holds (a profile file's values are stored
// as they were read).
#pragma once

#include "device/Protocol.h"
#include "store/ConfigTable.h"

#include <cstdint>
#include <optional>

namespace tq {

// The answer length that holds every byte a read takes.
inline constexpr size_t kSettingsAnswerLength = SettingsAnswerLength();

// The number a setting goes to the mouse as, from the stored number: its
// effective value (EffectiveConfigValue) in the block's encoding (the
// active level counted from 1, the sensor option bits on the wire; the
// level count always 6). Every command that carries a setting sends this.
[[nodiscard]] int32_t SentValue(const ConfigSetting& setting, int32_t stored);
// SentValue for a key of the table (0 for any other key).
[[nodiscard]] int32_t SentValue(std::u16string_view key, int32_t stored);

// Puts a setting of the block into a write request at its payload byte.
void PutSetting(CommandBuffer& request, const ConfigSetting& setting, int32_t stored);

// The number to store for a setting from a whole settings answer; nothing
// for a setting the answer does not carry (a colour) or carries outside
// what may be stored (a DPI value outside the mouse's range).
[[nodiscard]] std::optional<int32_t> TakeSetting(const CommandBuffer& answer,
                                                 const ConfigSetting& setting);

// A setting's number on the wire, as a write request carries it (payload
// bytes) and as an answer holds it; nothing for a setting that is not in the
// block or whose read carries another meaning (the level count).
[[nodiscard]] std::optional<int32_t> SentSetting(const CommandBuffer& request,
                                                 const ConfigSetting& setting);
[[nodiscard]] std::optional<int32_t> HeldSetting(const CommandBuffer& answer,
                                                 const ConfigSetting& setting);
// A wire number in the store's terms (the active level from 0, the sensor
// option bits as stored), without any bound: what the mouse holds as is.
[[nodiscard]] int32_t StoredFromWire(const ConfigSetting& setting, int32_t wire);

} // namespace tq
