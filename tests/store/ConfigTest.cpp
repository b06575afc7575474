// Settings keys: the 25 rows of a profile, their two default sets, and the
// get/set rules.
#include "StoreFixture.h"

#include "store/ConfigKeys.h"

#include "platform/Text.h"

namespace tq::test {
namespace {

class ConfigTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ProfileRecord record;
        record.name = u"800";
        ASSERT_EQ(store.AddProfile(record), 1);
        ASSERT_EQ(store.AddProfile(record), 2);
    }
    std::u16string Get(int32_t profile, std::u16string_view key) {
        std::u16string value;
        EXPECT_TRUE(store.ConfigText(profile, key, value)) << ToUtf8(key);
        return value;
    }
    Rows ProfileRows(int profile) {
        return Query(Path(), "SELECT key, value FROM t_configdata WHERE profile = " +
                                 std::to_string(profile) + " ORDER BY config_id");
    }
};

// A sample of the creation column, spelled out independently of the code's table.
TEST_F(ConfigTest, NewProfileHas25RowsInOrderWithCreationValues) {
    const Rows rows = ProfileRows(1);
    ASSERT_EQ(rows.size(), 25u);
    struct Expected {
        size_t index;
        const char* key;
        const char* value;
    };
    const Expected expected[] = {
        {0, "version", "1.0.1"},
        {1, "light_mode", "1"},
        {3, "report_rate", "2"},
        {5, "sensor_flag", "53"},
        {8, "e-sports_flag", "1"},
        {11, "dpi_index", "1"},
        {13, "dpi_group0_value", "800"},
        {18, "dpi_group5_value", "10000"},
        {19, "dpi_group0_rgb", "255"},
        {22, "dpi_group3_rgb", "8388736"},
        {24, "dpi_group5_rgb", "16776960"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(rows[e.index][0], e.key) << e.index;
        EXPECT_EQ(rows[e.index][1], e.value) << e.key;
    }
}

TEST_F(ConfigTest, ResetWritesRestoreValuesAndLeavesVersion) {
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::version, u"9.9"));
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_group2_value, u"500"));
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_group4_rgb, u"1"));
    ASSERT_TRUE(store.SetConfigText(2, ConfigKey::dpi_group2_value, u"700"));
    store.ResetConfigDefaults(1);

    EXPECT_EQ(ProfileRows(1).size(), 25u);
    EXPECT_EQ(Get(1, ConfigKey::version), u"9.9");
    EXPECT_EQ(Get(1, ConfigKey::light_mode), u"0");
    EXPECT_EQ(Get(1, ConfigKey::report_rate), u"4");
    EXPECT_EQ(Get(1, ConfigKey::dpi_group2_value), u"2400");
    EXPECT_EQ(Get(1, ConfigKey::dpi_group4_rgb), u"65535");
    EXPECT_EQ(Get(2, ConfigKey::dpi_group2_value), u"700"); // other profiles untouched
    EXPECT_EQ(Get(2, ConfigKey::light_mode), u"1");
}

TEST_F(ConfigTest, KeyOutsideTheSetIsNotFoundAndNeverInserted) {
    std::u16string value = u"stale";
    EXPECT_FALSE(store.ConfigText(1, u"no_such_key", value));
    EXPECT_EQ(value, u"");
    EXPECT_FALSE(store.SetConfigText(1, u"no_such_key", u"5")); // matches no row: nothing stored
    EXPECT_FALSE(store.SetConfigText(9, ConfigKey::dpi_index, u"2")); // no such profile
    EXPECT_FALSE(store.ConfigText(9, ConfigKey::dpi_index, value));
    EXPECT_EQ(Count("t_configdata"), "50");
}

TEST_F(ConfigTest, ValuesComeBackUnchanged) {
    const std::u16string values[] = {
        u"abc", // not a number: stored as it is, reads as 0
        u"-12",
        u"\u00e9\u4e2d\U0001F600", // beyond ASCII and the BMP
        u"",
        u"a'; DROP TABLE t_configdata;--", // bound, never part of the statement
    };
    for (const std::u16string& v : values) {
        ASSERT_TRUE(store.SetConfigText(1, ConfigKey::sleep_light, v));
        EXPECT_EQ(Get(1, ConfigKey::sleep_light), v);
        EXPECT_EQ(Get(2, ConfigKey::sleep_light), u"20");
    }
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::sleep_light, u"abc"));
    EXPECT_EQ(ParseDecimal(Get(1, ConfigKey::sleep_light)), 0);
    EXPECT_EQ(Count("t_configdata"), "50");
}

// The typed write stores only what the range check accepts and says why it
// did not; the row keeps its text otherwise.
TEST_F(ConfigTest, TypedWriteStoresOnlyWhatTheRangeCheckAccepts) {
    struct Case {
        int32_t profile;
        std::u16string_view key;
        int32_t value;
        ConfigCheck result;
    };
    const Case cases[] = {
        {1, ConfigKey::dpi_group2_value, 12800, ConfigCheck::Accepted},
        {1, ConfigKey::dpi_group2_value, 1250, ConfigCheck::OutOfRange}, // off the steps
        {1, ConfigKey::dpi_group2_value, 26000,
         ConfigCheck::OutOfRange}, // the mouse's, not a person's
        {1, ConfigKey::sleep_light, 7, ConfigCheck::OutOfRange},
        {1, ConfigKey::sensor_flag, 28, ConfigCheck::Accepted},
        {1, ConfigKey::dpi_count, 6, ConfigCheck::NotEditable},
        {1, u"no_such_key", 1, ConfigCheck::UnknownKey},
        {9, ConfigKey::dpi_index, 2, ConfigCheck::NotStored}, // no such profile
    };
    for (const Case& c : cases) {
        const std::optional<int32_t> before = store.Config(c.profile, c.key);
        EXPECT_EQ(store.SetConfig(c.profile, c.key, c.value), c.result) << ToUtf8(c.key);
        const std::optional<int32_t> expected =
            c.result == ConfigCheck::Accepted ? std::optional(c.value) : before;
        EXPECT_EQ(store.Config(c.profile, c.key), expected) << ToUtf8(c.key);
    }
    EXPECT_EQ(Get(1, ConfigKey::dpi_group2_value), u"12800"); // the column keeps decimal text
    EXPECT_EQ(Count("t_configdata"), "50");
}

// What the mouse holds is stored unchecked; a missing row reads as none and
// a text that is not a number as 0.
TEST_F(ConfigTest, KeptValuesAndTextReadAsNumbers) {
    EXPECT_TRUE(store.KeepConfig(1, ConfigKey::dpi_group2_value, 26000));
    EXPECT_TRUE(store.KeepConfig(1, ConfigKey::dpi_count, 6));
    EXPECT_EQ(store.Config(1, ConfigKey::dpi_group2_value), 26000);
    EXPECT_EQ(store.Config(1, ConfigKey::dpi_count), 6);
    EXPECT_FALSE(store.KeepConfig(9, ConfigKey::dpi_count, 6));
    EXPECT_EQ(store.Config(9, ConfigKey::dpi_count), std::nullopt);
    EXPECT_EQ(store.Config(1, u"no_such_key"), std::nullopt);
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::sleep_light, u"abc"));
    EXPECT_EQ(store.Config(1, ConfigKey::sleep_light), 0);
}

// A store made before a key existed (here: with two keys' rows removed)
// takes the key at the next open, each profile with the default; until then
// a write of the key reports that it stored nothing.
TEST_F(ConfigTest, OpeningAnOlderStoreAddsTheKeysItLacks) {
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_index, u"3"));
    Exec(Path(), "DELETE FROM t_configdata WHERE key = 'leftbtn_lock';"
                 "DELETE FROM t_configdata WHERE profile = 2 AND key = 'sleep_light'");
    EXPECT_FALSE(store.SetConfigText(1, ConfigKey::leftbtn_lock, u"0"));
    EXPECT_FALSE(store.SetConfigText(2, ConfigKey::sleep_light, u"5"));

    ASSERT_TRUE(store.CloseStore());
    ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
    EXPECT_EQ(ProfileRows(1).size(), 25u);
    EXPECT_EQ(ProfileRows(2).size(), 25u);
    EXPECT_EQ(Get(1, ConfigKey::leftbtn_lock), u"1");
    EXPECT_EQ(Get(2, ConfigKey::leftbtn_lock), u"1");
    EXPECT_EQ(Get(2, ConfigKey::sleep_light), u"20");
    EXPECT_EQ(Get(1, ConfigKey::sleep_light), u"20");
    EXPECT_EQ(Get(1, ConfigKey::dpi_index), u"3"); // what was there stays
    EXPECT_TRUE(store.SetConfigText(2, ConfigKey::sleep_light, u"5"));
    EXPECT_EQ(Get(2, ConfigKey::sleep_light), u"5");

    ASSERT_TRUE(store.CloseStore());
    ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
    EXPECT_EQ(Count("t_configdata"), "50"); // a whole store gets nothing more
}

// Duplicates are not prevented; reads take the first row, writes update all.
TEST_F(ConfigTest, DuplicateRowsReadFirstAndUpdateAll) {
    Exec(Path(), "INSERT INTO t_configdata(profile, key, value) VALUES (1, 'dpi_index', '3')");
    EXPECT_EQ(Get(1, ConfigKey::dpi_index), u"1");
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_index, u"4"));
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM t_configdata WHERE key='dpi_index' AND "
                             "profile=1 AND value='4'"),
              "2");
}

} // namespace
} // namespace tq::test
