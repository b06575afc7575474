// A process killed while it stores settings leaves a sound file holding every
// change it had been told was stored.
#include "StoreFixture.h"

#include "store/ConfigTable.h"

#include "platform/Text.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tq::test {
namespace {

constexpr int kRows = 125; // five profiles of 25 keys

int32_t ProfileOf(int64_t sequence) {
    return static_cast<int32_t>(sequence % kRows / 25 + 1);
}
std::u16string_view KeyOf(int64_t sequence) {
    return kConfigSettings[static_cast<size_t>(sequence % kRows % 25)].key;
}

// The child writes sequence numbers into the rows in turn and reports each
// one that SetConfig acknowledged.
[[noreturn]] void StoreInALoop(const std::u16string& folder, int reportFd) {
    DataStore store;
    if (!store.OpenStore(folder, u"TQ2280VX")) {
        _exit(2);
    }
    for (int64_t sequence = 1; sequence < 10'000'000; ++sequence) {
        const std::u16string value = Ascii(std::to_string(sequence));
        if (!store.SetConfigText(ProfileOf(sequence), KeyOf(sequence), value)) {
            _exit(3);
        }
        if (write(reportFd, &sequence, sizeof sequence) != sizeof sequence) {
            _exit(4);
        }
    }
    _exit(0);
}

int64_t ReadAcknowledged(int fd, int64_t atLeast) {
    int64_t last = 0;
    int64_t sequence = 0;
    while (last < atLeast && read(fd, &sequence, sizeof sequence) == sizeof sequence) {
        last = sequence;
    }
    return last;
}

TEST_F(StoreTest, KilledWriterLeavesEveryAcknowledgedSetting) {
    (void)store.RefreshProfileList({});
    ASSERT_TRUE(store.CloseStore()); // the child opens its own connection

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        StoreInALoop(folder.Folder(), fds[1]);
    }
    close(fds[1]);
    int64_t acknowledged = ReadAcknowledged(fds[0], 3000);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with " << WEXITSTATUS(status);
    // Reports still in the pipe were acknowledged before the kill as well.
    acknowledged = std::max(acknowledged, ReadAcknowledged(fds[0], INT64_MAX));
    close(fds[0]);
    ASSERT_GE(acknowledged, 3000);

    EXPECT_EQ(Scalar(Path(), "PRAGMA integrity_check"), "ok");
    DataStore after;
    ASSERT_TRUE(after.OpenStore(folder.Folder(), u"TQ2280VX"));
    EXPECT_EQ(Count("t_configdata"), "125");
    for (int64_t row = 0; row < kRows; ++row) {
        // The last acknowledged write to this row; the one after it may or
        // may not have reached the file when the child died.
        const int64_t last = acknowledged - ((acknowledged - row) % kRows + kRows) % kRows;
        std::u16string value;
        ASSERT_TRUE(after.ConfigText(ProfileOf(row), KeyOf(row), value));
        const int64_t stored = std::stoll(ToUtf8(value));
        EXPECT_GE(stored, last) << "row " << row;
        EXPECT_LE(stored, acknowledged + 1) << "row " << row;
    }
}

} // namespace
} // namespace tq::test
