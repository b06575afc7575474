/*
 * Converts settings between the store's numbers and their bytes in the settings block, with no
 * state of its own. PutSetting writes a stored value into a request by way of SentValue, and
 * TakeSetting turns answer bytes back into a stored value. SentSetting and HeldSetting give the
 * wire numbers of a request and an answer in the same form, and StoredFromWire takes such a number
 * back to the store's form.
 */
#include "device/SettingsBlock.h"

#include "store/ConfigRanges.h"

#include <algorithm>

namespace tq {

namespace {

size_t ByteOf(const ConfigSetting& setting) {
    return static_cast<size_t>(setting.block.byte);
}

// Sensor option bits: store 4, 8, 16 are wire 0x10, 0x01, 0x20; other
// bits are neither sent nor read.
uint8_t SensorFlagToWire(int32_t sensorFlag) {
    // Flags 21 (16 + 4 + 1) go out as 0x30 and come back as 20, because bit 1 has no wire
    // counterpart.
    uint8_t wire = 0;
    if (sensorFlag & 4)
        wire |= 0x10;
    if (sensorFlag & 8)
        wire |= 0x01;
    if (sensorFlag & 16)
        wire |= 0x20;
    return wire;
}

int32_t SensorFlagFromWire(uint8_t wire) {
    int32_t flag = 0;
    if (wire & 0x10)
        flag |= 4;
    if (wire & 0x01)
        flag |= 8;
    if (wire & 0x20)
        flag |= 16;
    return flag;
}

} // namespace

// LevelCount ignores the stored value and sends kSentDpiLevels. The active level is one higher on
// the wire than in the store, so an effective value of 2 goes out as 3.
int32_t SentValue(const ConfigSetting& setting, int32_t stored) {
    const int32_t value = EffectiveConfigValue(setting, stored);
    switch (setting.block.field) {
    case BlockField::LevelCount:
        return kSentDpiLevels;
    case BlockField::ActiveLevel:
        return value + 1;
    case BlockField::SensorBits:
        return SensorFlagToWire(value);
    default:
        return value;
    }
}

// An unknown key gives 0, which looks the same as a setting whose value is 0.
int32_t SentValue(std::u16string_view key, int32_t stored) {
    const ConfigSetting* setting = FindConfigSetting(key);
    return setting != nullptr ? SentValue(*setting, stored) : 0;
}

// Touches just the setting's own bytes and leaves the checksum alone, so that has to be computed
// after the last call. A DPI of 1600 (0x0640) is written as 0x40, then 0x06.
void PutSetting(CommandBuffer& request, const ConfigSetting& setting, int32_t stored) {
    const int32_t value = SentValue(setting, stored);
    const size_t at = ByteOf(setting);
    switch (setting.block.field) {
    case BlockField::None:
        return;
    case BlockField::Dpi:
        PutLe16(request, at, value);
        return;
    case BlockField::Colour:
        // Lowest byte first: 0x112233 becomes 33 22 11.
        for (size_t i = 0; i < 3; ++i)
            Payload(request, at + i) = static_cast<uint8_t>(value >> (8 * i));
        return;
    case BlockField::Byte:
    case BlockField::LevelCount:
    case BlockField::ActiveLevel:
    case BlockField::SensorBits:
        Payload(request, at) = static_cast<uint8_t>(value);
        return;
    }
}

namespace {

// The wire number of a setting at its byte, from a byte reader of the
// request's payload or of the answer: the block has one layout for both.
template <class ByteAt>
std::optional<int32_t> WireSetting(const ConfigSetting& setting, ByteAt byteAt) {
    const size_t at = ByteOf(setting);
    switch (setting.block.field) {
    case BlockField::None:
    case BlockField::LevelCount:
    case BlockField::Colour: // written, never read back
        return std::nullopt;
    case BlockField::Dpi:
        return byteAt(at) | (byteAt(at + 1) << 8);
    case BlockField::Byte:
    case BlockField::ActiveLevel:
    case BlockField::SensorBits:
        break;
    }
    return byteAt(at);
}

} // namespace

std::optional<int32_t> SentSetting(const CommandBuffer& request, const ConfigSetting& setting) {
    CommandBuffer copy = request; // Payload gives a reference
    return WireSetting(setting, [&copy](size_t n) -> int32_t { return Payload(copy, n); });
}

// The same n means buffer byte n here but n + 1 in SentSetting, so a request and an answer must
// not be swapped.
std::optional<int32_t> HeldSetting(const CommandBuffer& answer, const ConfigSetting& setting) {
    return WireSetting(setting, [&answer](size_t n) -> int32_t { return AnswerByte(answer, n); });
}

// No range check: wire level 0 gives -1. TakeSetting passes the same number through
// NearestAccepted instead.
int32_t StoredFromWire(const ConfigSetting& setting, int32_t wire) {
    switch (setting.block.field) {
    case BlockField::ActiveLevel:
        return wire - 1;
    case BlockField::SensorBits:
        return SensorFlagFromWire(static_cast<uint8_t>(wire));
    default:
        return wire;
    }
}

std::optional<int32_t> TakeSetting(const CommandBuffer& answer, const ConfigSetting& setting) {
    const size_t at = ByteOf(setting);
    switch (setting.block.field) {
    case BlockField::None:
    case BlockField::Colour:
        return std::nullopt;
    case BlockField::Dpi: {
        const int32_t dpi = AnswerByte(answer, at) | (AnswerByte(answer, at + 1) << 8);
        // An out-of-range DPI is refused, not moved to the nearest limit.
        const bool inRange = dpi >= kMouseDpiMin && dpi <= kMouseDpiMax;
        return inRange ? std::optional<int32_t>(dpi) : std::nullopt;
    }
    case BlockField::ActiveLevel:
        return NearestAccepted(setting, AnswerByte(answer, at) - 1);
    case BlockField::SensorBits:
        return SensorFlagFromWire(AnswerByte(answer, at));
    case BlockField::LevelCount:
        return AnswerByte(answer, at);
    case BlockField::Byte:
        break;
    }
    return NearestAccepted(setting, AnswerByte(answer, at));
}

} // namespace tq
