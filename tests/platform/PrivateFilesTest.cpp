// What the program keeps for its user is closed to everybody else, even
// under the loosest umask; what an older build left open is closed once.
#include "platform/PrivateFiles.h"
#include "platform/AppSettings.h"
#include "platform/Folders.h"
#include "support/FileMode.h"
#include "support/TempHome.h"

#include <sys/stat.h>

namespace tq {
namespace {

using test::FileModeOf;

class PrivateFilesTest : public test::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        oldUmask_ = ::umask(0); // anything not forced private shows as open
    }
    void TearDown() override {
        ::umask(oldUmask_);
        TempHome::TearDown();
    }

    std::string Data() const { return root_ + "/Documents/TQ2280VX gaming mouse MouseDbFiles"; }

private:
    mode_t oldUmask_ = 022;
};

TEST_F(PrivateFilesTest, TheStoreFoldersAndFilesAreMadePrivate) {
    ASSERT_TRUE(CreateStoreFolders());
    EXPECT_EQ(FileModeOf(root_ + "/Documents"), 0755u)
        << "the Documents folder is not ours to close";
    EXPECT_EQ(FileModeOf(Data()), 0700u);
    EXPECT_EQ(FileModeOf(Data() + "/db"), 0700u);
    const std::string file = Data() + "/db/file";
    ASSERT_TRUE(CreatePrivateFile(file));
    EXPECT_EQ(FileModeOf(file), 0600u);
    EXPECT_FALSE(CreatePrivateFile(file)) << "an existing file is not made again";

    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    EXPECT_EQ(FileModeOf(root_ + "/.config/tq2280vx-gaming-mouse"), 0700u);
    EXPECT_EQ(FileModeOf(settings.FilePath()), 0600u);
    EXPECT_TRUE(CloseStoreToOthers().empty()) << "nothing made now is open";
}

// A store made by an older build: folders 0755, files 0644. Closed at the
// next start, once, and said so; links and other users' files are left.
TEST_F(PrivateFilesTest, AnOpenStoreIsClosedOnceAndSaidSo) {
    const std::string db = Data() + "/db";
    std::filesystem::create_directories(db);
    const std::string settings = root_ + "/.config/tq2280vx-gaming-mouse";
    std::filesystem::create_directories(settings);
    for (const std::string& folder : {Data(), db, settings})
        ::chmod(folder.c_str(), 0755);
    const std::vector<std::string> files = {
        db + "/TQ2280VX_data_kvp.db", db + "/TQ2280VX_data_kvp.db-wal",
        db + "/tq2280vx-gaming-mouse.lock", settings + "/settings.ini"};
    for (const std::string& file : files) {
        WriteFile(file, "x");
        ::chmod(file.c_str(), 0644);
    }
    const std::string outside = root_ + "/outside";
    WriteFile(outside, "x");
    ::chmod(outside.c_str(), 0644);
    std::filesystem::create_symlink(outside, db + "/link");
    const std::string stranger = db + "/stranger";
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        WriteFile(stranger, "x");
        ::chmod(stranger.c_str(), 0644);
        ASSERT_EQ(::chown(stranger.c_str(), 65534, 65534), 0);
    }

    const std::string said = CloseStoreToOthers();
    EXPECT_EQ(said.rfind("other users could open ", 0), 0u) << said;
    for (const std::string& folder : {Data(), db, settings}) {
        EXPECT_EQ(FileModeOf(folder), 0700u) << folder;
        EXPECT_NE(said.find(folder), std::string::npos) << said;
    }
    for (const std::string& file : files) {
        EXPECT_EQ(FileModeOf(file), 0600u) << file;
        EXPECT_NE(said.find(file), std::string::npos) << said;
    }
    EXPECT_EQ(FileModeOf(outside), 0644u) << "a link is not followed";
    if (asRoot) {
        EXPECT_EQ(FileModeOf(stranger), 0644u) << "another user's file is theirs";
    }
    EXPECT_TRUE(CloseStoreToOthers().empty()) << "said once";
}

} // namespace
} // namespace tq
