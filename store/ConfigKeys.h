// The names of the per-profile settings keys of t_configdata (their
// defaults and rules are in the settings table, store/ConfigTable.h). Every
// value is an integer in decimal text; a text that is not a number reads as 0.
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
