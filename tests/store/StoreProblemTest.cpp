// Files and folders the store cannot use as they are: each is reported with
// its reason, none is silently used, and a file an interrupted first start
// left without tables is made whole.
#include "ChildProcess.h"
#include "StoreFixture.h"

#include "store/ConfigKeys.h"

#include <fstream>
#include <sys/stat.h>

namespace tq::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A closed store file with the five profiles, as a normal run leaves it.
std::string MadeStoreFile(const TempDataFolder& folder) {
    DataStore store;
    EXPECT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
    (void)store.RefreshProfileList({});
    EXPECT_TRUE(store.CloseStore());
    return ReadAll(folder.DbFile());
}

void ExpectUnusable(DataStore& store) {
    std::u16string value;
    EXPECT_FALSE(store.ConfigText(1, u"dpi_index", value));
    EXPECT_FALSE(store.SetConfigText(1, u"dpi_index", u"2"));
    const ProfileChoices choices = store.RefreshProfileList({});
    EXPECT_TRUE(choices.items.empty());
    EXPECT_EQ(choices.current, 0);
}

struct BadFileCase {
    const char* name;
    std::function<void(const TempDataFolder&)> make;
    StoreProblem problem;
    bool leftAlone; // the file's bytes are unchanged afterwards
};

TEST(StoreProblemTest, FilesThatCannotBeUsedAreReportedAndLeftAlone) {
    const BadFileCase cases[] = {
        {"garbage", [](const TempDataFolder& f) { WriteAll(f.DbFile(), std::string(4096, 'G')); },
         StoreProblem::NotADatabase, true},
        {"truncated header",
         [](const TempDataFolder& f) { WriteAll(f.DbFile(), MadeStoreFile(f).substr(0, 60)); },
         StoreProblem::NotADatabase, true},
        {"directory",
         [](const TempDataFolder& f) {
             std::filesystem::remove(f.DbFile());
             std::filesystem::create_directory(f.DbFile());
         },
         StoreProblem::CannotOpen, false},
        {"partial schema",
         [](const TempDataFolder& f) {
             (void)MadeStoreFile(f);
             Exec(f.DbFile(), "DROP TABLE t_macrorecord; DROP TABLE t_light_data");
         },
         StoreProblem::PartialSchema, true},
        {"another program's database",
         [](const TempDataFolder& f) { Exec(f.DbFile(), "CREATE TABLE notes(text TEXT)"); },
         StoreProblem::PartialSchema, true},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder folder;
        std::ofstream(folder.DbFile(), std::ios::app).close(); // Exec needs the file
        c.make(folder);
        const std::string before = c.leftAlone ? ReadAll(folder.DbFile()) : "";
        DataStore store;
        EXPECT_FALSE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
        EXPECT_FALSE(store.IsOpened());
        const StoreStatus status = store.Status();
        EXPECT_EQ(status.problem, c.problem);
        EXPECT_EQ(status.path, folder.DbFile());
        EXPECT_FALSE(status.detail.empty());
        ExpectUnusable(store);
        (void)store.CloseStore();
        if (c.leftAlone) {
            EXPECT_TRUE(ReadAll(folder.DbFile()) == before); // not a byte changed
        }
    }
}

TEST(StoreProblemTest, PartialSchemaNamesTheMissingTables) {
    TempDataFolder folder;
    (void)MadeStoreFile(folder);
    Exec(folder.DbFile(), "DROP TABLE t_macrorecord; DROP TABLE t_light_data");
    DataStore store;
    EXPECT_FALSE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
    EXPECT_EQ(store.Status().detail, "t_macrorecord, t_light_data");
}

TEST(StoreProblemTest, FoldersThatCannotHoldTheFileAreReported) {
    TempDataFolder folder;
    WriteAll((folder.Root() / "file").string(), "x");
    const std::u16string folders[] = {
        folder.Folder() + u"file/",                          // Documents is a file
        folder.Folder() + std::u16string(5000, u'd') + u"/", // over-long path
        folder.Folder() + u"absent/",
    };
    for (const std::u16string& dataFolder : folders) {
        DataStore store;
        EXPECT_FALSE(store.OpenStore(dataFolder, u"TQ2280VX"));
        EXPECT_EQ(store.Status().problem, StoreProblem::CannotOpen);
        EXPECT_FALSE(store.Status().detail.empty());
        ExpectUnusable(store);
    }
}

// What an interrupted first start leaves: a file, empty or with SQLite's
// header alone. It is new, not broken.
TEST(StoreProblemTest, FileWithoutTablesGetsTheSchema) {
    for (const char* setup : {"", "PRAGMA user_version = 0; PRAGMA journal_mode = WAL"}) {
        TempDataFolder folder;
        std::ofstream(folder.DbFile()).close();
        if (*setup != 0) {
            Exec(folder.DbFile(), setup);
        }
        DataStore store;
        ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX")) << setup;
        EXPECT_EQ(store.Status().problem, StoreProblem::None);
        EXPECT_EQ(Scalar(folder.DbFile(), "SELECT count(*) FROM sqlite_master WHERE type IN "
                                          "('table', 'index') AND name NOT LIKE 'sqlite_%'"),
                  "17");
        EXPECT_EQ(store.RefreshProfileList({}).items.size(), 5u);
    }
}

// Root ignores file permissions, so the child drops to nobody first.
void BecomeUnprivileged() {
    if (geteuid() == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(90);
        }
    }
}

// The file stays readable and is shown, but the user is told that nothing
// can be saved, and writes report failure.
TEST(StoreProblemTest, ReadOnlyFileIsReadButReportedAsNotWritable) {
    TempDataFolder folder;
    {
        DataStore store;
        ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
        (void)store.RefreshProfileList({});
        ASSERT_TRUE(store.SetConfigText(2, ConfigKey::dpi_index, u"3"));
        ASSERT_TRUE(store.CloseStore());
    }
    ASSERT_EQ(chmod(folder.Root().c_str(), 0755), 0);
    // The folder stays the user's (writable): only the file is read-only.
    ASSERT_EQ(chmod((folder.Root() / "db").c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.DbFile().c_str(), 0444), 0);
    const ChildEnd end = RunChild([&] {
        BecomeUnprivileged();
        DataStore store;
        if (store.OpenStore(folder.Folder(), u"TQ2280VX"))
            return 1;
        if (store.Status().problem != StoreProblem::ReadOnly)
            return 2;
        std::u16string value;
        if (!store.ConfigText(2, ConfigKey::dpi_index, value) || value != u"3")
            return 3;
        if (store.SetConfigText(2, ConfigKey::dpi_index, u"4"))
            return 4;
        const ProfileChoices choices = store.RefreshProfileList({});
        if (choices.items.size() != 5 || choices.current != 1)
            return 5;
        return 0;
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
}

// A write refused after a good open (a trigger stands in for a full disk)
// is what the status reports from then on.
TEST_F(StoreTest, FailedStatementAfterTheOpenIsReported) {
    (void)store.RefreshProfileList({});
    EXPECT_EQ(store.Status().problem, StoreProblem::None);
    Exec(Path(), "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata BEGIN "
                 "SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(store.SetConfigText(1, ConfigKey::dpi_index, u"2"));
    const StoreStatus status = store.Status();
    EXPECT_EQ(status.problem, StoreProblem::WriteFailed);
    EXPECT_EQ(status.detail, "disk full");
}

} // namespace
} // namespace tq::test
