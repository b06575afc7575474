// The settings table: every settings key of a profile once, with the value a
// new profile gets, the value a restore of the defaults writes, the values
// the key accepts, its place in the settings block of the device protocol
// and its place in a profile file. The store's defaults, the range check,
// the profile files and the settings block read and write all go by it.
#pragma once

#include "store/ConfigKeys.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tq {

// DPI values have two ranges. A person enters 200 to 12800 in steps of 100:
// that is what the performance page's slider covers and what the range
// check accepts. The mouse itself takes and reports any value of 50 to
// 26000: a value it reports in that wider range is stored, and a stored
// value outside it is sent as 0.
inline constexpr int32_t kEntryDpiMin = 200;
inline constexpr int32_t kEntryDpiMax = 12800;
inline constexpr int32_t kEntryDpiStep = 100;
inline constexpr int32_t kMouseDpiMin = 50;
inline constexpr int32_t kMouseDpiMax = 26000;

inline constexpr int32_t kMaxLightMode = 6;
inline constexpr int32_t kMaxDpiIndex = 5;
// The number of DPI levels a settings-block write always announces.
inline constexpr int32_t kSentDpiLevels = 6;
// The sensor options are the bits 4, 8 and 16; a new profile's 53 also
// carries 1 and 32, which are kept but never sent.
inline constexpr int32_t kSensorOptionBits = 4 | 8 | 16;
inline constexpr int32_t kSensorKeptBits = 1 | kSensorOptionBits | 32;
inline constexpr std::array<int32_t, 7> kSleepLightMinutes = {1, 3, 5, 10, 20, 30, 60};

// What a key accepts.
enum class Accepts : uint8_t {
    Kept,  // a key the mouse reports and the pages only keep: not set by hand
    Range, // low to high in steps of step
    OneOf, // one of the listed values
    Bits,  // any sum of the bits of mask
};

struct ConfigValues {
    Accepts kind = Accepts::Kept;
    int32_t low = 0;
    int32_t high = 0;
    int32_t step = 1;
    int32_t mask = 0;
    std::span<const int32_t> oneOf{};
};

// How a key travels in the settings block (commands 0x0E and 0x0F). Its
// byte is a payload byte of the request and the answer byte of the same
// number in the answer: the block has one layout for both.
enum class BlockField : uint8_t {
    None,        // not in the block
    Byte,        // one byte of the accepted values (either way)
    LevelCount,  // read as the mouse gives it; a write always sends kSentDpiLevels
    ActiveLevel, // counted from 1 in the block, from 0 in the store
    Dpi,         // 16 bits, low byte first, within the mouse's DPI range
    Colour,      // 3 bytes, low byte first; only written
    SensorBits,  // store bits 4, 8, 16 as block bits 0x10, 0x01, 0x20
};

struct BlockPlace {
    int byte = -1; // -1: not in the block
    BlockField field = BlockField::None;
};

// Where a key travels in a profile file: the section element it belongs to,
// its order there, the child element that carries it (empty: the section
// element itself) and the attribute that holds its text.
enum class FileSection : uint8_t { None, MouseDpi, Mouse };

struct FilePlace {
    FileSection section = FileSection::None;
    int order = 0;
    std::u16string_view element;
    std::u16string_view attribute;
};

struct ConfigSetting {
    std::u16string_view key;
    std::u16string_view createValue; // a new profile's
    std::u16string_view resetValue;  // after a restore of the defaults; empty: left alone
    ConfigValues accepts;
    BlockPlace block;
    FilePlace file;
};

namespace detail {
constexpr ConfigValues InRange(int32_t low, int32_t high, int32_t step = 1) {
    return {Accepts::Range, low, high, step, 0, {}};
}
constexpr ConfigValues AnySumOf(int32_t mask) {
    return {Accepts::Bits, 0, mask, 1, mask, {}};
}
constexpr ConfigValues OneOf(std::span<const int32_t> values) {
    return {Accepts::OneOf, values.front(), values.back(), 1, 0, values};
}
inline constexpr ConfigValues kKept{};
inline constexpr BlockPlace kNotInBlock{};
inline constexpr FilePlace kNotInFile{};
constexpr FilePlace MouseChild(int order, std::u16string_view key) {
    return {FileSection::Mouse, order, key, u"value"};
}
constexpr FilePlace DpiAttribute(int order, std::u16string_view key) {
    return {FileSection::MouseDpi, order, {}, key};
}
inline constexpr std::array<std::u16string_view, 6> kDpiElements = {u"DPI1", u"DPI2", u"DPI3",
                                                                    u"DPI4", u"DPI5", u"DPI6"};
constexpr ConfigSetting DpiValue(size_t level, std::u16string_view value) {
    return {
        ConfigKey::dpi_group_value[level],
        value,
        value,
        InRange(kEntryDpiMin, kEntryDpiMax, kEntryDpiStep),
        {13 + 2 * static_cast<int>(level), BlockField::Dpi},
        {FileSection::MouseDpi, 3 + 2 * static_cast<int>(level), kDpiElements[level], u"value"}};
}
constexpr ConfigSetting DpiColour(size_t level, std::u16string_view value) {
    return {
        ConfigKey::dpi_group_rgb[level],
        value,
        value,
        InRange(0, 0xFFFFFF),
        {25 + 3 * static_cast<int>(level), BlockField::Colour},
        {FileSection::MouseDpi, 4 + 2 * static_cast<int>(level), kDpiElements[level], u"color"}};
}
} // namespace detail

// All 25 keys in the order a new profile's rows are inserted.
// clang-format off
inline constexpr std::array<ConfigSetting, 25> kConfigSettings = {{
    {ConfigKey::version, u"1.0.1", u"", detail::kKept, detail::kNotInBlock, detail::kNotInFile},
    {ConfigKey::light_mode, u"1", u"0", detail::InRange(0, kMaxLightMode),
     {9, BlockField::Byte}, detail::kNotInFile},
    {ConfigKey::sleep_light, u"20", u"20", detail::OneOf(kSleepLightMinutes),
     {52, BlockField::Byte}, detail::kNotInFile},
    {ConfigKey::report_rate, u"2", u"4", detail::InRange(1, 4),
     {10, BlockField::Byte}, detail::MouseChild(1, ConfigKey::report_rate)},
    {ConfigKey::button_respondtime, u"8", u"8", detail::InRange(0, 20),
     {51, BlockField::Byte}, detail::MouseChild(0, ConfigKey::button_respondtime)},
    {ConfigKey::sensor_flag, u"53", u"53", detail::AnySumOf(kSensorKeptBits),
     {50, BlockField::SensorBits}, detail::MouseChild(2, ConfigKey::sensor_flag)},
    {ConfigKey::liftoff_height, u"1", u"1", detail::InRange(1, 2),
     {49, BlockField::Byte}, detail::MouseChild(3, ConfigKey::liftoff_height)},
    {ConfigKey::scroll_flag, u"0", u"0", detail::InRange(0, 1),
     {48, BlockField::Byte}, detail::MouseChild(4, ConfigKey::scroll_flag)},
    {ConfigKey::esports_flag, u"1", u"1", detail::InRange(1, 2),
     {53, BlockField::Byte}, detail::MouseChild(5, ConfigKey::esports_flag)},
    {ConfigKey::leftbtn_lock, u"1", u"1", detail::InRange(0, 1),
     detail::kNotInBlock, detail::MouseChild(6, ConfigKey::leftbtn_lock)},
    {ConfigKey::dpi_flag, u"5", u"5", detail::kKept,
     {11, BlockField::LevelCount}, detail::DpiAttribute(0, ConfigKey::dpi_flag)},
    {ConfigKey::dpi_index, u"1", u"1", detail::InRange(0, kMaxDpiIndex),
     {12, BlockField::ActiveLevel}, detail::DpiAttribute(1, ConfigKey::dpi_index)},
    {ConfigKey::dpi_count, u"5", u"5", detail::kKept,
     {11, BlockField::LevelCount}, detail::DpiAttribute(2, ConfigKey::dpi_count)},
    detail::DpiValue(0, u"800"),
    detail::DpiValue(1, u"1200"),
    detail::DpiValue(2, u"2400"),
    detail::DpiValue(3, u"3600"),
    detail::DpiValue(4, u"6400"),
    detail::DpiValue(5, u"10000"),
    detail::DpiColour(0, u"255"),      // 0x0000FF
    detail::DpiColour(1, u"65280"),    // 0x00FF00
    detail::DpiColour(2, u"16711680"), // 0xFF0000
    detail::DpiColour(3, u"8388736"),  // 0x800080
    detail::DpiColour(4, u"65535"),    // 0x00FFFF
    detail::DpiColour(5, u"16776960"), // 0xFFFF00
}};
// clang-format on

// The row of a key; nullptr for a key outside the table.
[[nodiscard]] constexpr const ConfigSetting* FindConfigSetting(std::u16string_view key) {
    for (const ConfigSetting& setting : kConfigSettings)
        if (setting.key == key)
            return &setting;
    return nullptr;
}

// The length of a settings answer that holds every byte a read takes from
// it (the colours are only written): a shorter one is cut.
[[nodiscard]] constexpr size_t SettingsAnswerLength() {
    size_t end = 0;
    for (const ConfigSetting& setting : kConfigSettings) {
        const BlockField field = setting.block.field;
        if (field == BlockField::None || field == BlockField::Colour)
            continue;
        const size_t width = field == BlockField::Dpi ? 2 : 1;
        end = std::max(end, static_cast<size_t>(setting.block.byte) + width);
    }
    return end;
}

} // namespace tq
