// The range check and the nearest accepted value, both by the settings table.
#include "store/ConfigRanges.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace tq::test {
namespace {

// Every value the store itself writes passes the check it applies to others.
TEST(ConfigRangesTest, EveryDefaultIsAccepted) {
    for (const ConfigSetting& setting : kConfigSettings) {
        // Settings of the Kept kind are refused whatever the value, so even their own default
        // gives NotEditable. For the other kinds the default has to lie within the setting's own
        // rule.
        const ConfigCheck expected = setting.accepts.kind == Accepts::Kept
                                         ? ConfigCheck::NotEditable
                                         : ConfigCheck::Accepted;
        EXPECT_EQ(CheckConfigValue(setting.key, setting.createValue), expected)
            << ToUtf8(setting.key);
        // An empty reset value means there is none to check; passed on, it would be refused as not
        // a number.
        if (!setting.resetValue.empty()) {
            EXPECT_EQ(CheckConfigValue(setting.key, setting.resetValue), expected)
                << ToUtf8(setting.key);
        }
    }
}

TEST(ConfigRangesTest, CheckByKind) {
    // The flag values are sums of allowed bits: 53 is 32 + 16 + 4 + 1 and 28 is 16 + 8 + 4, while
    // 2 and 64 are not among the bits. 1250 is off the steps of 100, and 16777216 is one more than
    // 24 bits can hold. A number too long for 32 bits counts as not a number, not as out of range.
    const struct {
        std::u16string_view key;
        std::u16string_view value;
        ConfigCheck check;
    } cases[] = {
        {ConfigKey::sensor_flag, u"53", ConfigCheck::Accepted},
        {ConfigKey::sensor_flag, u"28", ConfigCheck::Accepted},
        {ConfigKey::sensor_flag, u"2", ConfigCheck::OutOfRange},
        {ConfigKey::sensor_flag, u"64", ConfigCheck::OutOfRange},
        {ConfigKey::sensor_flag, u"-4", ConfigCheck::OutOfRange},
        {ConfigKey::sleep_light, u"60", ConfigCheck::Accepted},
        {ConfigKey::sleep_light, u"7", ConfigCheck::OutOfRange},
        {ConfigKey::dpi_group3_value, u"12800", ConfigCheck::Accepted},
        {ConfigKey::dpi_group3_value, u"1250", ConfigCheck::OutOfRange},
        {ConfigKey::dpi_group3_value, u"100", ConfigCheck::OutOfRange},
        {ConfigKey::dpi_group0_rgb, u"16777216", ConfigCheck::OutOfRange},
        {ConfigKey::report_rate, u"12a", ConfigCheck::NotANumber},
        {ConfigKey::report_rate, u"", ConfigCheck::NotANumber},
        {ConfigKey::report_rate, u"9999999999999", ConfigCheck::NotANumber},
        {ConfigKey::dpi_count, u"5", ConfigCheck::NotEditable},
        {u"no_such_key", u"1", ConfigCheck::UnknownKey},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckConfigValue(c.key, c.value), c.check)
            << ToUtf8(c.key) << " " << ToUtf8(c.value);
    // The texts describe the three kinds of rule checked above: a list of values, a set of bits
    // and a range with steps.
    EXPECT_EQ(AcceptedValuesOf(ConfigKey::sleep_light), "1, 3, 5, 10, 20, 30 or 60");
    EXPECT_EQ(AcceptedValuesOf(ConfigKey::sensor_flag), "a sum of 1, 4, 8, 16 and 32");
    EXPECT_EQ(AcceptedValuesOf(ConfigKey::dpi_group0_value), "200 to 12800 in steps of 100");
}

TEST(ConfigRangesTest, NearestAcceptedValue) {
    // A range pulls outside values to its ends: -4 becomes 1. In a list the smaller distance wins:
    // 7 is 2 from 5 and 3 from 10, while 8 is nearer 10. 1250 is equally far from 1200 and 1300
    // and goes down. For flags, 2 loses its only bit and gives 0. A negative value also gives 0;
    // masking the bits of -5 would leave 57 instead.
    const struct {
        std::u16string_view key;
        int32_t value;
        int32_t nearest;
    } cases[] = {
        {ConfigKey::report_rate, -4, 1},
        {ConfigKey::report_rate, 2147483647, 4},
        {ConfigKey::report_rate, 3, 3},
        {ConfigKey::sleep_light, 7, 5}, // 5 and 10: the lower of two as near
        {ConfigKey::sleep_light, 8, 10},
        {ConfigKey::sleep_light, -100, 1},
        {ConfigKey::sleep_light, 1000, 60},
        {ConfigKey::dpi_group0_value, 1250, 1200},
        {ConfigKey::dpi_group0_value, 99999, 12800},
        {ConfigKey::sensor_flag, 53, 53},
        {ConfigKey::sensor_flag, 2, 0},
        {ConfigKey::sensor_flag, -5, 0},
        {ConfigKey::dpi_flag, 77, 77}, // kept as it is
    };
    for (const auto& c : cases) {
        const ConfigSetting* setting = FindConfigSetting(c.key);
        // The setting is dereferenced next, so an unknown key has to end the test here.
        ASSERT_NE(setting, nullptr) << ToUtf8(c.key);
        EXPECT_EQ(NearestAccepted(*setting, c.value), c.nearest) << ToUtf8(c.key) << " " << c.value;
    }
}

} // namespace
} // namespace tq::test
