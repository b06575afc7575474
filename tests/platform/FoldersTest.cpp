#include "platform/Folders.h"
#include "TempHome.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"

#include <sys/stat.h>

namespace tq {
namespace {

using test::TempHome;
using FoldersTest = TempHome;

TEST_F(FoldersTest, DocumentsFolderFollowsUserDirs) {
    struct Case {
        const char* userDirs; // nullptr: no user-dirs.dirs
        std::string expected; // "~" stands for HOME
    };
    const Case cases[] = {
        {nullptr, "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "~/Dokumente"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/docs/\"\n",
         "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "~/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEless\"\n", "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "~/b"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", "~/Documents"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(root_ + "/.config/user-dirs.dirs");
        if (c.userDirs)
            WriteFile(root_ + "/.config/user-dirs.dirs", c.userDirs);
        std::string expected = c.expected;
        if (expected.starts_with("~"))
            expected = root_ + expected.substr(1);
        EXPECT_EQ(ToUtf8(DocumentsFolder()), expected) << (c.userDirs ? c.userDirs : "none");
    }
}

TEST_F(FoldersTest, ConfigFolderFallsBackToHomeWhenUnsetOrRelative) {
    EXPECT_EQ(ToUtf8(ConfigFolder()), root_ + "/.config");
    Set("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(ToUtf8(ConfigFolder()), root_ + "/.config");
    Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ToUtf8(ConfigFolder()), root_ + "/.config");
}

TEST_F(FoldersTest, DataFolderIsNamedByTheTitle) {
    EXPECT_EQ(ToUtf8(DataFolder()), root_ + "/Documents/TQ2280VX gaming mouse MouseDbFiles/");
}

TEST_F(FoldersTest, CreateFolderTreeMakesEveryLevel) {
    std::u16string db = DataFolder() + u"db";
    EXPECT_TRUE(CreateFolderTree(db));
    EXPECT_TRUE(std::filesystem::is_directory(ToUtf8(db)));
    EXPECT_TRUE(CreateFolderTree(db)) << "an existing folder is success";
    EXPECT_TRUE(CreateFolderTree(DataFolder())) << "a trailing slash is fine";
    EXPECT_FALSE(CreateFolderTree(u""));
}

TEST_F(FoldersTest, CreateFolderTreeFailsWhereAFileIsInTheWay) {
    WriteFile(root_ + "/plain", "x");
    EXPECT_FALSE(CreateFolderTree(FromUtf8(root_ + "/plain")));
    EXPECT_FALSE(CreateFolderTree(FromUtf8(root_ + "/plain/below")));
}

TEST_F(FoldersTest, RuntimeFolderUsesXdgRuntimeDirOrAPrivateTmpFolder) {
    EXPECT_EQ(ToUtf8(RuntimeFolder()), root_ + "/run");
    Set("XDG_RUNTIME_DIR", root_ + "/missing");
    std::string fallback = ToUtf8(RuntimeFolder());
    EXPECT_EQ(fallback, "/tmp/tq2280vx-" + std::to_string(::geteuid()));
    struct stat st {};
    ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(FoldersTest, ProgramFolderOverrideWinsAndGetsItsSlash) {
    OverrideProgramFolder(FromUtf8(root_));
    EXPECT_EQ(ToUtf8(ProgramFolder()), root_ + "/");
    OverrideProgramFolder(u"");
    EXPECT_EQ(ProgramFolder(), ExecutableFolder());
    EXPECT_TRUE(ExecutableFolder().ends_with(u"/"));
    EXPECT_TRUE(ExecutablePath().starts_with(ExecutableFolder()));
}

TEST(CommandLineTest, HideIsACaseSensitiveSubstring) {
    struct Case {
        std::vector<const char*> argv;
        bool hidden;
    };
    const Case cases[] = {
        {{"prog"}, false},
        {{"prog", "-hide"}, true},
        {{"prog", "--hidden"}, false}, // h-i-d-d-e-n holds no "-hide"
        {{"prog", "--hide-tray"}, true},
        {{"prog", "x-hidey"}, true},
        {{"prog", "-HIDE"}, false},
        {{"prog", "-Hide"}, false},
        {{"prog", "-", "hide"}, false},
        {{"/opt/a-hide/prog"}, false}, // the program's own path is no argument
        {{"prog", "--simulate", "-hide"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasHideSwitch(static_cast<int>(c.argv.size()), c.argv.data()), c.hidden)
            << c.argv.back();
    EXPECT_TRUE(HasHideSwitch("--simulate -hide"));
    EXPECT_FALSE(HasHideSwitch("-HIDE"));
}

} // namespace
} // namespace tq
