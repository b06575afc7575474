#include "platform/MouseSettingsLauncher.h"
#include "support/TempHome.h"

#include <chrono>
#include <thread>

namespace tq {
namespace {

class MouseSettingsLauncherTest : public test::TempHome {
protected:
    // An executable (or, with executable false, a plain) file in folder.
    std::string Program(const std::string& folder, const std::string& name,
                        bool executable = true) {
        std::string path = root_ + "/" + folder + "/" + name;
        WriteFile(path, "#!/bin/sh\n");
        std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read);
        return path;
    }
    std::string Dir(const std::string& folder) const { return root_ + "/" + folder; }
};

TEST_F(MouseSettingsLauncherTest, FindsTheFirstInstalledProgram) {
    std::string gnome = Program("a", "gnome-control-center");
    std::string kde = Program("b", "kcmshell5");
    Program("b", "xfce4-mouse-settings");
    std::string path = Dir("a") + ":" + Dir("b");
    EXPECT_EQ(FindMouseSettingsCommand(path), (std::vector<std::string>{gnome, "mouse"}));
    EXPECT_EQ(FindMouseSettingsCommand(Dir("b")), (std::vector<std::string>{kde, "kcm_mouse"}));
}

TEST_F(MouseSettingsLauncherTest, PrefersTheCurrentDesktop) {
    Program("a", "gnome-control-center");
    std::string xfce = Program("a", "xfce4-mouse-settings");
    std::string cinnamon = Program("a", "cinnamon-settings");
    EXPECT_EQ(FindMouseSettingsCommand(Dir("a"), "XFCE"), (std::vector<std::string>{xfce}));
    EXPECT_EQ(FindMouseSettingsCommand(Dir("a"), "X-Cinnamon:GNOME"),
              (std::vector<std::string>{cinnamon, "mouse"}));
}

TEST_F(MouseSettingsLauncherTest, IgnoresWhatCannotRunOrIsRelative) {
    Program("a", "gnome-control-center", false);
    Program("a", "lxqt-config-input");
    std::filesystem::create_directories(Dir("a") + "/mate-mouse-properties");
    EXPECT_EQ(FindMouseSettingsCommand(Dir("a")),
              (std::vector<std::string>{Dir("a") + "/lxqt-config-input"}));
    std::filesystem::current_path(root_);
    EXPECT_TRUE(FindMouseSettingsCommand("a::.:" + Dir("none")).empty());
    EXPECT_TRUE(FindMouseSettingsCommand("").empty());
    std::filesystem::current_path("/");
}

TEST_F(MouseSettingsLauncherTest, SpawnsDetachedWithItsArguments) {
    std::string out = root_ + "/spawned";
    ASSERT_TRUE(SpawnDetached({"/bin/sh", "-c", "echo \"$0\" > \"$1\"", "arg one", out}));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadFile(out) != "arg one\n" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ReadFile(out), "arg one\n");
    EXPECT_FALSE(SpawnDetached({Dir("nothing-here")}));
    EXPECT_FALSE(SpawnDetached({}));
}

TEST_F(MouseSettingsLauncherTest, OpenDoesNothingWithoutAProgram) {
    Set("PATH", Dir("empty"));
    EXPECT_FALSE(OpenMouseSettings());
}

} // namespace
} // namespace tq
