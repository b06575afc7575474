// Profiles and the store side of the profile combo box.
#include "StoreFixture.h"

#include "platform/Text.h"

namespace tq::test {
namespace {

// Checks how refreshing the profile list fills an empty store with profiles and their settings,
// settles which one is active, and turns stored names into the texts of the choices. The tests
// drive the store through its own calls, then compare the results with rows read over a second
// SQLite connection, which also alters rows between calls. A newly opened store has no profiles,
// so a test that needs them refreshes first. The look-up handed to the refresh echoes the number
// it is asked for, so 800 gives text800.
std::u16string LookUp(int32_t id) {
    return Format(u"text%d", id);
}

class ProfileTest : public StoreTest {
protected:
    Rows Profiles() {
        return Query(Path(), "SELECT profile, name, status, app, type FROM t_profile_data ORDER "
                             "BY profile");
    }
    // group_concat joins the numbers of all active rows, so two active profiles show up as a list
    // instead of one hiding the other. With no active row it yields NULL, which Scalar turns into
    // an empty string.
    std::string ActiveRows() {
        return Scalar(Path(), "SELECT group_concat(profile) FROM "
                              "t_profile_data WHERE status = 1");
    }
};

TEST_F(ProfileTest, FirstRefreshCreatesFiveProfilesWithTheirSettings) {
    const ProfileChoices choices = store.RefreshProfileList(LookUp);

    const Rows rows = Profiles();
    const char* names[] = {"800", "801", "811", "821", "831"};
    ASSERT_EQ(rows.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_EQ(rows[i][1], names[i]);
        EXPECT_EQ(rows[i][2], i == 0 ? "1" : "0");
        EXPECT_EQ(rows[i][3], "");
        EXPECT_EQ(rows[i][4], "0");
    }
    // 125 settings rows, profile by profile, each starting with version.
    const Rows config = Query(Path(), "SELECT profile, key FROM t_configdata ORDER BY config_id");
    ASSERT_EQ(config.size(), 125u);
    for (size_t i = 0; i < config.size(); ++i) {
        // Integer division maps a row to its profile at 25 rows each: rows 0 to 24 give 1, row 25
        // gives 2 and row 124 gives 5.
        EXPECT_EQ(config[i][0], std::to_string(i / 25 + 1)) << i;
    }
    EXPECT_EQ(config[25][1], "version");
    EXPECT_EQ(config[124][1], "dpi_group5_rgb");

    ASSERT_EQ(choices.items.size(), 5u);
    EXPECT_EQ(choices.items[0].profile, 1);
    EXPECT_EQ(choices.items[0].text, u"text800");
    EXPECT_EQ(choices.items[4].profile, 5);
    EXPECT_EQ(choices.items[4].text, u"text831");
    EXPECT_EQ(choices.current, 1);

    // A second refresh creates nothing more.
    EXPECT_EQ(store.RefreshProfileList(LookUp).items.size(), 5u);
    EXPECT_EQ(Count("t_configdata"), "125");
}

TEST_F(ProfileTest, RefreshKeepsOrRepairsTheActiveProfile) {
    struct Case {
        const char* name;
        const char* spoil; // SQL applied after the first refresh
        int32_t current;
        const char* active;
    };
    const Case cases[] = {
        {"kept",
         "UPDATE t_profile_data SET status = 0 WHERE profile != 4; "
         "UPDATE t_profile_data SET status = 1 WHERE profile = 4",
         4, "4"},
        {"none active", "UPDATE t_profile_data SET status = 0", 1, "1"},
    };
    for (const Case& c : cases) {
        // Each case has its own folder and store, so the damage done by one cannot reach the next.
        TempDataFolder fresh;
        DataStore s;
        ASSERT_TRUE(s.OpenStore(fresh.Folder(), u"TQ2280VX"));
        (void)s.RefreshProfileList(LookUp);
        Exec(fresh.DbFile(), c.spoil);
        // With 4 active the refresh must not fall back to 1; with none active it picks 1 and also
        // writes that to the table.
        EXPECT_EQ(s.RefreshProfileList(LookUp).current, c.current) << c.name;
        EXPECT_EQ(Scalar(fresh.DbFile(), "SELECT group_concat(profile) FROM t_profile_data "
                                         "WHERE status = 1"),
                  c.active)
            << c.name;
    }
}

TEST_F(ProfileTest, SetActiveProfileLeavesExactlyThatOne) {
    (void)store.RefreshProfileList(LookUp);
    ASSERT_TRUE(store.SetActiveProfile(3));
    EXPECT_EQ(ActiveRows(), "3");
    EXPECT_EQ(store.GetActiveProfile(), 3);
    EXPECT_EQ(store.RefreshProfileList(LookUp).current, 3);

    // A number that does not exist: none active, still success.
    EXPECT_TRUE(store.SetActiveProfile(42));
    // Profile numbers start at 1, so 0 can stand for no active profile.
    EXPECT_EQ(store.GetActiveProfile(), 0);
}

// A switch the store refuses half way (a trigger stands in for a full
// disk at the second write) keeps the old profile active.
TEST_F(ProfileTest, FailedSwitchKeepsTheOldActiveProfile) {
    (void)store.RefreshProfileList(LookUp);
    ASSERT_TRUE(store.SetActiveProfile(2));
    // The trigger refuses only updates that set status to 1, so clearing the old profile still
    // passes. ABORT undoes just the failing statement; the earlier clearing has to be rolled back
    // by the store.
    Exec(Path(), "CREATE TRIGGER refuse BEFORE UPDATE ON t_profile_data WHEN NEW.status = 1 "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(store.SetActiveProfile(3));
    EXPECT_EQ(ActiveRows(), "2");
    EXPECT_EQ(store.GetActiveProfile(), 2);
}

TEST_F(ProfileTest, NameThatIsNotANumberLooksUpTextZero) {
    (void)store.RefreshProfileList(LookUp);
    Exec(Path(), "UPDATE t_profile_data SET name = 'Gaming' WHERE profile = 2");
    Exec(Path(), "UPDATE t_profile_data SET name = NULL WHERE profile = 3");
    const ProfileChoices choices = store.RefreshProfileList(LookUp);
    ASSERT_EQ(choices.items.size(), 5u);
    EXPECT_EQ(choices.items[1].text, u"text0");
    EXPECT_EQ(choices.items[2].text, u"text0");
    // Without a look-up the entries are still listed, with empty texts.
    EXPECT_EQ(store.RefreshProfileList({}).items[0].text, u"");
}

TEST_F(ProfileTest, AfterClearAllProfilesAreNumberedOneToFiveAgain) {
    (void)store.RefreshProfileList(LookUp);
    store.ClearAll();
    const ProfileChoices choices = store.RefreshProfileList(LookUp);
    ASSERT_EQ(choices.items.size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        // Numbers from 6 on would mean that the rows went but the numbering carried on.
        EXPECT_EQ(choices.items[static_cast<size_t>(i)].profile, i + 1);
    }
    EXPECT_EQ(choices.current, 1);
    EXPECT_EQ(Count("t_configdata"), "125");
}

TEST_F(ProfileTest, AddProfileWritesStatusAndTypeZeroAndListReadsEveryColumn) {
    ProfileRecord record;
    record.name = u"\u540d\u524d";
    // Status and type are set to non-zero values so that the zeros read back below can only come
    // from AddProfile ignoring them.
    record.status = 1;
    record.type = 7;
    record.app = u"app.exe";
    ASSERT_EQ(store.AddProfile(record), 1);
    std::vector<ProfileRecord> list(3);
    ASSERT_EQ(store.ListProfiles(list), 1);
    EXPECT_EQ(list[0].profile, 1);
    EXPECT_EQ(list[0].name, record.name);
    EXPECT_EQ(list[0].status, 0);
    EXPECT_EQ(list[0].app, u"app.exe");
    EXPECT_EQ(list[0].type, 0);
    // Adding one profile also writes its 25 settings rows.
    EXPECT_EQ(Count("t_configdata"), "25");
}

} // namespace
} // namespace tq::test
