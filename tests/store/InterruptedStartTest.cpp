// A first start that dies or runs out of disk while it makes the file, and
// two copies of the program starting on one new file: the next start always
// finds a whole store with profiles 1 to 5.
#include "ChildProcess.h"
#include "StoreFixture.h"

#include <csignal>
#include <sys/resource.h>

namespace tq::test {
namespace {

// A first start: the file, its schema and the default profiles.
int FirstStart(const std::u16string& folder) {
    DataStore store;
    const bool opened = store.OpenStore(folder, u"TQ2280VX");
    const ProfileChoices choices = store.RefreshProfileList({});
    const bool reported = store.Status().problem != StoreProblem::None;
    // Whatever failed must be reported; a store that says it works, works.
    if (opened && !reported && choices.items.size() == 5 && choices.current == 1)
        return 0;
    return reported ? 10 : 11;
}

// The store as the next start finds it.
void ExpectWholeStore(const TempDataFolder& folder) {
    DataStore store;
    ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX"));
    EXPECT_EQ(store.Status().problem, StoreProblem::None);
    const ProfileChoices choices = store.RefreshProfileList({});
    ASSERT_EQ(choices.items.size(), 5u);
    EXPECT_EQ(choices.current, 1);
    EXPECT_EQ(Scalar(folder.DbFile(), "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(Scalar(folder.DbFile(), "SELECT count(*) FROM sqlite_master WHERE type IN "
                                      "('table', 'index') AND name NOT LIKE 'sqlite_%'"),
              "17");
    EXPECT_EQ(Scalar(folder.DbFile(), "SELECT group_concat(profile || ':' || name) FROM "
                                      "t_profile_data"),
              "1:800,2:801,3:811,4:821,5:831");
    EXPECT_EQ(Scalar(folder.DbFile(), "SELECT count(*) FROM t_configdata"), "125");
    EXPECT_EQ(Scalar(folder.DbFile(), "SELECT count(*) FROM t_configdata WHERE profile NOT "
                                      "BETWEEN 1 AND 5"),
              "0");
}

// The file-size limit makes every write past it either kill the process
// (SIGXFSZ, as a kill at that write) or fail as a full disk does (EFBIG).
// Sizes step through the whole first start, the write-ahead log included.
TEST(InterruptedStartTest, KillOrFullDiskAtAnyWriteLeavesAStoreTheNextStartMakesWhole) {
    struct Mode {
        const char* name;
        bool kill;
    };
    for (const Mode mode : {Mode{"killed", true}, Mode{"disk full", false}}) {
        int interrupted = 0;
        for (rlim_t limit = 0; limit <= 160 * 1024; limit += 2048) {
            SCOPED_TRACE(std::string(mode.name) + " at " + std::to_string(limit) + " bytes");
            TempDataFolder folder;
            const ChildEnd end = RunChild([&] {
                std::signal(SIGXFSZ, mode.kill ? SIG_DFL : SIG_IGN);
                const rlimit size{limit, limit};
                if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                    return 90;
                return FirstStart(folder.Folder());
            });
            if (mode.kill && !end.exited) {
                EXPECT_EQ(end.code, SIGXFSZ);
                ++interrupted;
            } else {
                ASSERT_TRUE(end.exited);
                EXPECT_NE(end.code, 11) << "a failure was not reported";
                interrupted += end.code != 0;
            }
            ExpectWholeStore(folder);
            if (end.exited && end.code == 0)
                break; // the whole start fitted: larger limits change nothing
        }
        EXPECT_GT(interrupted, 3) << mode.name; // the limits did cut the start short
    }
}

// Two copies of the program on one new file: one makes the five profiles,
// the other waits for its lock and then finds them.
TEST(InterruptedStartTest, TwoProcessesOnOneNewFileMakeFiveProfiles) {
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        TempDataFolder folder;
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t children[3];
        for (pid_t& child : children) {
            child = StartChild([&] {
                close(go[1]);
                char byte = 0;
                (void)!read(go[0], &byte, 1); // start together
                return FirstStart(folder.Folder());
            });
        }
        close(go[0]);
        close(go[1]); // end of file releases every child at once
        for (const pid_t child : children) {
            const ChildEnd end = WaitChild(child);
            EXPECT_TRUE(end.exited);
            EXPECT_EQ(end.code, 0);
        }
        ExpectWholeStore(folder);
    }
}

} // namespace
} // namespace tq::test
