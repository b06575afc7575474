/*
 * Covers the desktop entry that starts the program at login. ExecLine turns a path into the quoted
 * command, or into an empty string when the path cannot be used, and Enable then refuses to write.
 * Whether autostart is on is decided by the entry file alone, so a removal by somebody else counts
 * at once.
 */
#include "platform/Autostart.h"
#include "platform/Text.h"
#include "support/TempHome.h"

namespace tq {
namespace {

using AutostartTest = test::TempHome;

TEST(AutostartExecTest, QuotesAndEscapesThePath) {
    struct Case {
        std::u16string path;
        std::string exec; // as written in the file
    };
    // Two escapes are stacked: quoting puts a backslash before ", $, ` and \, then the entry's
    // string rule doubles each backslash. So a quote becomes \\" in the file and a single
    // backslash becomes four. A percent sign is doubled because Exec uses it for field codes.
    const Case cases[] = {
        {u"/opt/tq/tq2280vx", "\"/opt/tq/tq2280vx\""},
        {u"/opt/my apps/tq2280vx", "\"/opt/my apps/tq2280vx\""},
        {u"/opt/a\"b", "\"/opt/a\\\\\"b\""},
        {u"/opt/a$b", "\"/opt/a\\\\$b\""},
        {u"/opt/a`b", "\"/opt/a\\\\`b\""},
        {u"/opt/a\\b", "\"/opt/a\\\\\\\\b\""},
        {u"/opt/100%", "\"/opt/100%%\""},
        {u"/opt/ünï", "\"/opt/ünï\""},
        {u"relative/tq2280vx", ""},
        {u"", ""},
        {u"/opt/a\nb", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Autostart::ExecLine(c.path), c.exec) << ToUtf8(c.path);
}

TEST_F(AutostartTest, EnableWritesTheEntryAndDisableRemovesIt) {
    Autostart autostart;
    std::string path = autostart.EntryPath();
    EXPECT_EQ(path, root_ + "/.config/autostart/tq2280vx-gaming-mouse.desktop");
    EXPECT_FALSE(autostart.Exists());

    ASSERT_TRUE(autostart.Enable(u"/opt/tq 2280/tq2280vx"));
    EXPECT_TRUE(autostart.Exists());
    std::string entry = ReadFile(path);
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    // The line breaks on both sides make the search match a whole line.
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=TQ2280VX gaming mouse\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/opt/tq 2280/tq2280vx\"\n"), std::string::npos);

    EXPECT_TRUE(autostart.Disable());
    EXPECT_FALSE(autostart.Exists());
    EXPECT_TRUE(autostart.Disable()) << "nothing left to remove is still success";
}

TEST_F(AutostartTest, RefusesAPathItCannotWrite) {
    Autostart autostart;
    EXPECT_FALSE(autostart.Enable(u"tq2280vx"));
    EXPECT_FALSE(autostart.Exists());
}

TEST_F(AutostartTest, EntryRemovedElsewhereReadsAsOff) {
    Autostart autostart;
    ASSERT_TRUE(autostart.Enable(u"/usr/bin/tq2280vx"));
    std::filesystem::remove(autostart.EntryPath());
    EXPECT_FALSE(Autostart().Exists());
}

} // namespace
} // namespace tq
