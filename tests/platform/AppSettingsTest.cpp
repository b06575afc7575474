#include "platform/AppSettings.h"
#include "TempHome.h"
#include "platform/Text.h"

namespace tq {
namespace {

class AppSettingsTest : public test::TempHome {
protected:
    std::string Path() const { return ToUtf8(AppSettings().FilePath()); }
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
    EXPECT_EQ(ReadFile(Path()), "# mine\nOther=1\nDeviceType=101\n");
}

} // namespace
} // namespace tq
