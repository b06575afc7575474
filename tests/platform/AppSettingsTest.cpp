/*
 * Exercises the settings file through real files in a temporary home folder. Create() makes the
 * file, the store calls change single lines of it and the read calls parse them back; without
 * Create() a store fails and leaves no file. The tests compare file text, inode numbers and folder
 * contents, so they also see how a write was done and not just its result.
 */
#include "platform/AppSettings.h"
#include "platform/Text.h"
#include "support/TempHome.h"

#include <sys/stat.h>

namespace tq {
namespace {

class AppSettingsTest : public test::TempHome {
protected:
    std::string Path() const { return AppSettings().FilePath(); }
    // Gives 0 when the file cannot be read by stat, so a missing file differs from one that
    // exists.
    std::uintmax_t Inode() const {
        struct stat st {};
        return ::stat(Path().c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // Counts every entry in the settings folder, so a left-over temporary shows up as a second
    // one.
    std::size_t FilesInFolder() const {
        auto folder = std::filesystem::path(Path()).parent_path();
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(AppSettingsTest, LivesInTheConfigFolder) {
    EXPECT_EQ(Path(), root_ + "/.config/tq2280vx-gaming-mouse/settings.ini");
}

TEST_F(AppSettingsTest, WritesDoNotCreateTheFile) {
    AppSettings settings;
    EXPECT_FALSE(settings.StoreLanguageId(1033));
    EXPECT_FALSE(settings.Exists());
    // A missing file reads as 0, the same as a value that is not set.
    EXPECT_EQ(settings.ReadDeviceType(), 0);
}

TEST_F(AppSettingsTest, StartUpCreatesTheFileAndStoresValues) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    EXPECT_TRUE(settings.StoreLanguageId(1033));
    EXPECT_TRUE(settings.StoreDeviceType(101));
    EXPECT_TRUE(settings.StoreLanguageId(2052));
    EXPECT_EQ(settings.ReadValue("LCID"), 2052);
    EXPECT_EQ(settings.ReadDeviceType(), 101);
    std::string text = ReadFile(Path());
    EXPECT_NE(text.find("LCID=2052\n"), std::string::npos);
    EXPECT_EQ(text.find("LCID=1033"), std::string::npos) << "a value is replaced, not repeated";
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";
    ASSERT_TRUE(settings.Create()) << "a second start keeps the file";
    EXPECT_EQ(settings.ReadDeviceType(), 101);
}

TEST_F(AppSettingsTest, ReadsLikeTheCLibraryAndRefusesOverlongValues) {
    struct Case {
        std::string fileText;
        int32_t deviceType;
    };
    // Parsing stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0. The key must match whole, which is why DeviceTypeX is passed over. The last two rows
    // stand on either side of the limit: kMaxValueBytes - 1 zeros and a 9 just fit and give 9,
    // while one zero more gives 0, not a cut value.
    const Case cases[] = {
        {"DeviceType=101\n", 101},
        {"DeviceType=12abc\n", 12},
        {"DeviceType=abc\n", 0},
        {"DeviceType=\n", 0},
        {"DeviceType=-7\n", -7},
        {"DeviceType= 42\n", 42},
        {"LCID=1033\n", 0},
        {"DeviceTypeX=5\nDeviceType=6\n", 6},
        {"DeviceType=" + std::string(AppSettings::kMaxValueBytes - 1, '0') + "9\n", 9},
        {"DeviceType=" + std::string(AppSettings::kMaxValueBytes, '0') + "9\n", 0},
    };
    for (const auto& c : cases) {
        WriteFile(Path(), c.fileText);
        EXPECT_EQ(AppSettings().ReadDeviceType(), c.deviceType) << c.fileText.substr(0, 40);
    }
}

TEST_F(AppSettingsTest, KeepsLinesItDoesNotOwn) {
    WriteFile(Path(), "# mine\nOther=1\nDeviceType=3\n");
    ASSERT_TRUE(AppSettings().StoreDeviceType(101));
    // The changed line stays in its place, with the comment and the unknown key before it
    // untouched.
    EXPECT_EQ(ReadFile(Path()), "# mine\nOther=1\nDeviceType=101\n");
}

// Every changing write renames a new file into place (a new inode); a write
// of the stored value must leave the file alone.
TEST_F(AppSettingsTest, WritesOnlyWhenAValueChanges) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    ASSERT_TRUE(settings.StoreLanguageId(1033));
    const auto written = Inode();
    // Storing the value already there still reports success, although nothing is written.
    EXPECT_TRUE(settings.StoreLanguageId(1033));
    EXPECT_TRUE(settings.Create());
    EXPECT_EQ(Inode(), written) << "unchanged value rewrote the file";
    EXPECT_TRUE(settings.StoreLanguageId(2052));
    // The old file still holds its inode while the new one is made beside it, so the two numbers
    // cannot be equal.
    EXPECT_NE(Inode(), written);
    EXPECT_EQ(settings.ReadValue("LCID"), 2052);
}

TEST_F(AppSettingsTest, RemovesOnlyItsOwnStaleTemporaries) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    const std::string folder = std::filesystem::path(Path()).parent_path().string() + "/";
    WriteFile(folder + "settings.ini.Ab12Cd", "LCID=9\n"); // killed before the rename
    // A temporary is "settings.ini." and six characters: "bak" is too short, "Ab12Cd7" too long,
    // and other.ini has another base name.
    WriteFile(folder + "settings.ini.bak", "mine");
    WriteFile(folder + "settings.ini.Ab12Cd7", "mine");
    WriteFile(folder + "other.ini.Ab12Cd", "mine");
    WriteFile(root_ + "/target", "not ours to remove");
    // This link and the folder below have fitting names, but only a regular file may be removed.
    std::filesystem::create_symlink(root_ + "/target", folder + "settings.ini.Link01");
    std::filesystem::create_directory(folder + "settings.ini.Dir001");
    settings.RemoveStaleTemporaries();
    EXPECT_FALSE(std::filesystem::exists(folder + "settings.ini.Ab12Cd"));
    for (const char* kept : {"settings.ini", "settings.ini.bak", "settings.ini.Ab12Cd7",
                             "other.ini.Ab12Cd", "settings.ini.Dir001"})
        EXPECT_TRUE(std::filesystem::exists(folder + kept)) << kept;
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "settings.ini.Link01"));
    EXPECT_EQ(ReadFile(root_ + "/target"), "not ours to remove");
}

} // namespace
} // namespace tq
