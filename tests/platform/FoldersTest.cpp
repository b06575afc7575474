#include "platform/Folders.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "support/TempHome.h"

#include <sys/stat.h>

namespace tq {
namespace {

using test::TempHome;
using FoldersTest = TempHome;

TEST_F(FoldersTest, DocumentsFolderFollowsUserDirs) {
    using namespace std::string_literals;
    struct Case {
        std::optional<std::string> userDirs; // none: no user-dirs.dirs
        std::string expected;                // "~" stands for HOME
    };
    const Case cases[] = {
        {std::nullopt, "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "~/Dokumente"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"/srv/docs/\"\n",
         "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "~/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEless\"\n", "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "~/b"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", "~/Documents"},
        // The system's bytes, not UTF-8: kept as they are, never replaced.
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dok\xE9\"\n", "~/Dok\xE9"},
        // A NUL ends the value: unclosed, so the line does not count.
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\0b\"\n"s, "~/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\0junk\n"s, "~/a"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/\0b\"\n"s, "~/a"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(root_ + "/.config/user-dirs.dirs");
        if (c.userDirs)
            WriteFile(root_ + "/.config/user-dirs.dirs", *c.userDirs);
        std::string expected = c.expected;
        if (expected.starts_with("~"))
            expected = root_ + expected.substr(1);
        EXPECT_EQ(DocumentsFolder(), expected) << c.userDirs.value_or("none");
    }
}

// A FIFO in the file's place would block the start in open for good.
TEST_F(FoldersTest, AFifoForUserDirsIsSkippedWithoutBlocking) {
    std::filesystem::create_directories(root_ + "/.config");
    ASSERT_EQ(::mkfifo((root_ + "/.config/user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(DocumentsFolder(), root_ + "/Documents");
}

// The database folder built from such a Documents folder keeps its bytes.
TEST_F(FoldersTest, DataFolderKeepsTheSystemsBytes) {
    WriteFile(root_ + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dok\xE9\"\n");
    const std::string db = DataFolder() + "db";
    EXPECT_EQ(db, root_ + "/Dok\xE9/TQ2280VX gaming mouse MouseDbFiles/db");
    ASSERT_TRUE(CreateFolderTree(db));
    EXPECT_TRUE(std::filesystem::is_directory(root_ + "/Dok\xE9"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/Dok\xEF\xBF\xBD"));
}

TEST_F(FoldersTest, ConfigFolderFallsBackToHomeWhenUnsetOrRelative) {
    EXPECT_EQ(ConfigFolder(), root_ + "/.config");
    Set("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(ConfigFolder(), root_ + "/.config");
    Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ConfigFolder(), root_ + "/.config");
}

TEST_F(FoldersTest, DataFolderIsNamedByTheTitle) {
    EXPECT_EQ(DataFolder(), root_ + "/Documents/TQ2280VX gaming mouse MouseDbFiles/");
}

TEST_F(FoldersTest, CreateFolderTreeMakesEveryLevel) {
    std::string db = DataFolder() + "db";
    EXPECT_TRUE(CreateFolderTree(db));
    EXPECT_TRUE(std::filesystem::is_directory(db));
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
    EXPECT_EQ(RuntimeFolder(), root_ + "/run");
    const std::string fallback = "/tmp/tq2280vx-" + std::to_string(::geteuid());
    // Missing, open to others (another user could take our lock and socket
    // first), or a link: the private folder in /tmp instead.
    std::filesystem::create_directory(root_ + "/open");
    ::chmod((root_ + "/open").c_str(), 0777);
    std::filesystem::create_directory(root_ + "/group");
    ::chmod((root_ + "/group").c_str(), 0750);
    std::filesystem::create_directory_symlink(root_ + "/run", root_ + "/link");
    for (const char* runtime : {"/missing", "/open", "/group", "/link"}) {
        Set("XDG_RUNTIME_DIR", root_ + runtime);
        EXPECT_EQ(RuntimeFolder(), fallback) << runtime;
    }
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

TEST(CommandLineTest, AnArgumentHoldingHideIsStillReadAsItsOption) {
    const char* argv[] = {"prog", "--program-folder=/opt/x-hide", "--screenshot=a-hide.png",
                          "--hide-tray"};
    const ParsedCommandLine parsed = ParseCommandLine(4, argv);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_TRUE(parsed.options.hide);
    EXPECT_EQ(parsed.options.programFolder, "/opt/x-hide");
    EXPECT_EQ(parsed.options.screenshot, "a-hide.png");
}

} // namespace
} // namespace tq
