// The per-profile settings keys of t_configdata and their two sets of default
// values. Every value is an integer in decimal text; a text that is not a
// number reads as 0.
#pragma once

#include <array>
#include <string_view>

namespace tq::ConfigKey {

inline constexpr std::u16string_view version = u"version";
inline constexpr std::u16string_view light_mode = u"light_mode";
inline constexpr std::u16string_view sleep_light = u"sleep_light";
inline constexpr std::u16string_view report_rate = u"report_rate";
inline constexpr std::u16string_view button_respondtime = u"button_respondtime";
inline constexpr std::u16string_view sensor_flag = u"sensor_flag";
inline constexpr std::u16string_view liftoff_height = u"liftoff_height";
inline constexpr std::u16string_view scroll_flag = u"scroll_flag";
inline constexpr std::u16string_view esports_flag = u"e-sports_flag";
inline constexpr std::u16string_view leftbtn_lock = u"leftbtn_lock";
inline constexpr std::u16string_view dpi_flag = u"dpi_flag";
inline constexpr std::u16string_view dpi_index = u"dpi_index";
inline constexpr std::u16string_view dpi_count = u"dpi_count";
inline constexpr std::u16string_view dpi_group0_value = u"dpi_group0_value";
inline constexpr std::u16string_view dpi_group1_value = u"dpi_group1_value";
inline constexpr std::u16string_view dpi_group2_value = u"dpi_group2_value";
inline constexpr std::u16string_view dpi_group3_value = u"dpi_group3_value";
inline constexpr std::u16string_view dpi_group4_value = u"dpi_group4_value";
inline constexpr std::u16string_view dpi_group5_value = u"dpi_group5_value";
inline constexpr std::u16string_view dpi_group0_rgb = u"dpi_group0_rgb";
inline constexpr std::u16string_view dpi_group1_rgb = u"dpi_group1_rgb";
inline constexpr std::u16string_view dpi_group2_rgb = u"dpi_group2_rgb";
inline constexpr std::u16string_view dpi_group3_rgb = u"dpi_group3_rgb";
inline constexpr std::u16string_view dpi_group4_rgb = u"dpi_group4_rgb";
inline constexpr std::u16string_view dpi_group5_rgb = u"dpi_group5_rgb";

// The six DPI levels by index (level 1 = index 0).
inline constexpr std::array<std::u16string_view, 6> dpi_group_value = {
    dpi_group0_value, dpi_group1_value, dpi_group2_value,
    dpi_group3_value, dpi_group4_value, dpi_group5_value};
inline constexpr std::array<std::u16string_view, 6> dpi_group_rgb = {
    dpi_group0_rgb, dpi_group1_rgb, dpi_group2_rgb, dpi_group3_rgb, dpi_group4_rgb, dpi_group5_rgb};

} // namespace tq::ConfigKey

namespace tq {

// One key with the value a new profile gets and the value a restore of the
// profile's defaults writes (version is never reset: its reset value is empty).
struct ConfigDefault {
    std::u16string_view key;
    std::u16string_view createValue;
    std::u16string_view resetValue;
};

// All 25 keys in the order they are inserted for a new profile.
inline constexpr std::array<ConfigDefault, 25> kConfigDefaults = {{
    {ConfigKey::version, u"1.0.1", u""},
    {ConfigKey::light_mode, u"1", u"0"},
    {ConfigKey::sleep_light, u"20", u"20"},
    {ConfigKey::report_rate, u"2", u"4"},
    {ConfigKey::button_respondtime, u"8", u"8"},
    {ConfigKey::sensor_flag, u"53", u"53"}, // 0x35
    {ConfigKey::liftoff_height, u"1", u"1"},
    {ConfigKey::scroll_flag, u"0", u"0"},
    {ConfigKey::esports_flag, u"1", u"1"},
    {ConfigKey::leftbtn_lock, u"1", u"1"},
    {ConfigKey::dpi_flag, u"5", u"5"},
    {ConfigKey::dpi_index, u"1", u"1"},
    {ConfigKey::dpi_count, u"5", u"5"},
    {ConfigKey::dpi_group0_value, u"800", u"800"},
    {ConfigKey::dpi_group1_value, u"1200", u"1200"},
    {ConfigKey::dpi_group2_value, u"2400", u"2400"},
    {ConfigKey::dpi_group3_value, u"3600", u"3600"},
    {ConfigKey::dpi_group4_value, u"6400", u"6400"},
    {ConfigKey::dpi_group5_value, u"10000", u"10000"},
    {ConfigKey::dpi_group0_rgb, u"255", u"255"},           // 0x0000FF
    {ConfigKey::dpi_group1_rgb, u"65280", u"65280"},       // 0x00FF00
    {ConfigKey::dpi_group2_rgb, u"16711680", u"16711680"}, // 0xFF0000
    {ConfigKey::dpi_group3_rgb, u"8388736", u"8388736"},   // 0x800080
    {ConfigKey::dpi_group4_rgb, u"65535", u"65535"},       // 0x00FFFF
    {ConfigKey::dpi_group5_rgb, u"16776960", u"16776960"}, // 0xFFFF00
}};

} // namespace tq
