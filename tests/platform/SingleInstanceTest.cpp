#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "support/TempHome.h"
#include "support/TestClock.h"

#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace tq {
namespace {

using Role = SingleInstance::Role;

// Runs the helper program in another process; its exit code (or -1).
int RunHelper(const char* mode) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(TQ_INSTANCE_HELPER, TQ_INSTANCE_HELPER, mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A connected peer, as a later start (or anybody of ours) would be.
int Connect(const SingleInstance& instance) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = instance.SocketPath();
    std::memcpy(address.sun_path, path.c_str(), path.size());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

void Write(int fd, const std::string& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
}

// Writes raw bytes to the instance's socket and hangs up.
void SendRaw(const SingleInstance& instance, const std::string& bytes) {
    int fd = Connect(instance);
    Write(fd, bytes);
    ::close(fd);
}

// Serves the socket as the window's event loop does: waits up to waitMs for
// a caller, then reads every connection accepted until it has ended.
std::vector<InstanceMessage> Serve(SingleInstance& instance, int waitMs = 5000) {
    std::vector<InstanceMessage> all;
    pollfd ready{instance.ListenFd(), POLLIN, 0};
    if (::poll(&ready, 1, waitMs) != 1)
        return all;
    std::vector<SingleInstance::Accepted> open = instance.AcceptPending();
    const auto forget = [&open](SingleInstance::ConnectionId id) {
        std::erase_if(open, [id](const SingleInstance::Accepted& a) { return a.id == id; });
    };
    while (!open.empty()) {
        std::vector<pollfd> fds;
        for (const SingleInstance::Accepted& a : open)
            fds.push_back({a.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), 50);
        const std::vector<SingleInstance::Accepted> polled = open;
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0)
                continue;
            auto received = instance.ReadFrom(polled[i].id);
            all.insert(all.end(), received.messages.begin(), received.messages.end());
            if (received.closed)
                forget(polled[i].id);
        }
        for (SingleInstance::ConnectionId id : instance.DropExpired())
            forget(id);
    }
    return all;
}

// Whether the peer's end sees the connection closed by the instance.
bool ClosedByInstance(int fd) {
    pollfd p{fd, POLLIN, 0};
    char byte;
    return ::poll(&p, 1, 2000) == 1 && ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
}

class SingleInstanceTest : public test::TempHome {};

TEST(InstanceMessageTest, ParsesOnlyThreeDecimalNumbers) {
    struct Case {
        const char* line;
        std::optional<InstanceMessage> parsed;
    };
    const Case cases[] = {
        {"1690 0 513", InstanceMessage{1690, 0, 513}},
        {"1691 0 610", InstanceMessage{1691, 0, 610}},
        {"2022 -1 -9223372036854775808", InstanceMessage{2022, -1, INT64_MIN}},
        {"4294967295 0 0", InstanceMessage{4294967295u, 0, 0}},
        {"4294967296 0 0", std::nullopt},
        {"-1 0 0", std::nullopt},
        {"+1690 0 513", std::nullopt},
        {"1690 0", std::nullopt},
        {"1690  0 513", std::nullopt},
        {"1690 0 513 7", std::nullopt},
        {"1690 0 513\r", std::nullopt},
        {"1690 0x1 513", std::nullopt},
        {"", std::nullopt},
        {"raise", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInstanceMessage(c.line), c.parsed) << c.line;
    EXPECT_EQ(FormatInstanceMessage(kComeForward), "1690 0 513\n");
}

TEST_F(SingleInstanceTest, SecondAcquireIsSecondaryAndItsMessagesArrive) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    ASSERT_GE(first.ListenFd(), 0);
    EXPECT_TRUE(first.AcceptPending().empty()) << "nobody has called yet";

    SingleInstance second;
    EXPECT_EQ(second.Acquire(), Role::Secondary);
    EXPECT_EQ(second.ListenFd(), -1);
    ASSERT_TRUE(second.Send({kComeForward, {2022, 0, 0}}));
    EXPECT_EQ(Serve(first), (std::vector<InstanceMessage>{kComeForward, {2022, 0, 0}}));
}

TEST_F(SingleInstanceTest, ASecondProcessComesForwardAndExitsZero) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    EXPECT_EQ(RunHelper("start"), 0);
    EXPECT_EQ(Serve(first), std::vector<InstanceMessage>{kComeForward});
}

TEST_F(SingleInstanceTest, ACrashedRunDoesNotBlockANewStart) {
    ASSERT_EQ(RunHelper("crash"), 9);
    ASSERT_TRUE(std::filesystem::exists(SingleInstance().SocketPath()))
        << "the crash left its socket behind";
    SingleInstance next;
    ASSERT_EQ(next.Acquire(), Role::Primary);
    ASSERT_TRUE(SingleInstance().Send({kComeForward}));
    EXPECT_EQ(Serve(next), std::vector<InstanceMessage>{kComeForward});
}

TEST_F(SingleInstanceTest, NobodyListeningMeansSendFails) {
    EXPECT_FALSE(SingleInstance().Send({kComeForward}));
}

TEST_F(SingleInstanceTest, BoundsAndSkipsWhatIsMalformed) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    std::string bytes = "garbage\n" + std::string(200, '1') + " 0 0\n1690 0 513\n1691 0 610";
    SendRaw(first, bytes); // the last line has no end and is dropped
    EXPECT_EQ(Serve(first), std::vector<InstanceMessage>{kComeForward});

    // At most kMaxLines lines of any kind: malformed ones count too.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += FormatInstanceMessage({2022, i, 0});
    SendRaw(first, many);
    auto messages = Serve(first);
    ASSERT_EQ(messages.size(), SingleInstance::kMaxLines);
    EXPECT_EQ(messages.back().wParam, static_cast<int64_t>(SingleInstance::kMaxLines - 1));
    SendRaw(first, std::string(SingleInstance::kMaxLines, '\n') + "1691 0 610\n");
    EXPECT_TRUE(Serve(first).empty()) << "a valid line after 16 empty ones";
    SendRaw(first, std::string(10000, 'x') + "\n1691 0 610\n");
    EXPECT_TRUE(Serve(first).empty()) << "a connection carries at most 16 full lines of bytes";
}

TEST_F(SingleInstanceTest, IgnoresPeersOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    // Open the folder and socket to everybody so only the peer check is left.
    for (const auto& folder : {root_, root_ + "/run"})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::filesystem::permissions(first.SocketPath(), std::filesystem::perms::all);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(2);
        _exit(SingleInstance(root_ + "/run").Send({kComeForward}) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the stranger got through to the socket";
    pollfd ready{first.ListenFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    EXPECT_TRUE(first.AcceptPending().empty()) << "the stranger is closed at once";
}

// Peers that send slowly, or never finish a line, are read as their bytes
// come and dropped at their deadline; nobody waits on them.
TEST_F(SingleInstanceTest, SlowPeersAreGatheredAndDroppedWithoutWaiting) {
    TestClock clock;
    SingleInstance first(root_ + "/run", clock);
    ASSERT_EQ(first.Acquire(), Role::Primary);
    std::vector<int> silent;
    for (int i = 0; i < 8; ++i) {
        silent.push_back(Connect(first));
        Write(silent.back(), "1690 0"); // and never a line end
    }
    const int slow = Connect(first);
    const int prompt = Connect(first);
    Write(prompt, "1691 0 610\n");
    pollfd ready{first.ListenFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1);
    std::vector<SingleInstance::Accepted> accepted;
    while (accepted.size() < 10) {
        auto more = first.AcceptPending();
        accepted.insert(accepted.end(), more.begin(), more.end());
    }
    EXPECT_EQ(*first.NextDeadlineInMs(), SingleInstance::kConnectionDeadlineMs);
    // Every read returns at once with what is there.
    std::vector<InstanceMessage> got;
    for (const SingleInstance::Accepted& a : accepted) {
        auto received = first.ReadFrom(a.id);
        EXPECT_FALSE(received.closed);
        got.insert(got.end(), received.messages.begin(), received.messages.end());
    }
    EXPECT_EQ(got, (std::vector<InstanceMessage>{{1691, 0, 610}}));
    // A line that comes in pieces is acted on when it is complete.
    Write(slow, "16");
    EXPECT_TRUE(first.ReadFrom(accepted[8].id).messages.empty());
    Write(slow, "90 0 513\n2022 0 0");
    EXPECT_EQ(first.ReadFrom(accepted[8].id).messages, std::vector<InstanceMessage>{kComeForward});

    clock.Advance(SingleInstance::kConnectionDeadlineMs - 1);
    EXPECT_TRUE(first.DropExpired().empty());
    clock.Advance(1);
    EXPECT_EQ(first.DropExpired().size(), 10u);
    EXPECT_EQ(first.OpenConnections(), 0u);
    EXPECT_TRUE(ClosedByInstance(silent.front()));
    for (int fd : silent)
        ::close(fd);
    ::close(slow);
    ::close(prompt);
}

// Accepts until count new connections are open, for at most two seconds.
std::vector<SingleInstance::Accepted> AcceptAtLeast(SingleInstance& instance, size_t count) {
    std::vector<SingleInstance::Accepted> accepted;
    for (int turn = 0; turn < 200 && accepted.size() < count; ++turn) {
        auto more = instance.AcceptPending();
        accepted.insert(accepted.end(), more.begin(), more.end());
        pollfd ready{instance.ListenFd(), POLLIN, 0};
        (void)::poll(&ready, 1, 10);
    }
    EXPECT_EQ(accepted.size(), count);
    return accepted;
}

// Idle peers at the cap never keep a complete request out: the oldest idle
// one makes room.
TEST_F(SingleInstanceTest, AtTheCapTheOldestIdlePeerMakesRoom) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    std::vector<int> idle;
    for (size_t i = 0; i < SingleInstance::kMaxConnections; ++i) {
        idle.push_back(Connect(first));
        if (i % 2 == 1)
            Write(idle.back(), "1690 0"); // half a line, and nothing more
    }
    const auto served = AcceptAtLeast(first, SingleInstance::kMaxConnections);
    EXPECT_TRUE(first.AcceptPending().empty());
    EXPECT_TRUE(first.TakeClosedForRoom().empty()) << "nobody waited for room";

    const int exit = Connect(first);
    Write(exit, "1691 0 610\n");
    const auto late = AcceptAtLeast(first, 1);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(first.TakeClosedForRoom(), std::vector{served.front().id});
    EXPECT_TRUE(ClosedByInstance(idle.front()));
    EXPECT_EQ(first.ReadFrom(late[0].id).messages, (std::vector<InstanceMessage>{{1691, 0, 610}}));
    EXPECT_EQ(first.OpenConnections(), SingleInstance::kMaxConnections);
    for (int fd : idle)
        ::close(fd);
    ::close(exit);
}

// Peers whose requests wait unread are never closed to make room: the
// next one waits until they have been read.
TEST_F(SingleInstanceTest, AtTheCapUnreadRequestsAreKept) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    std::vector<int> peers;
    for (size_t i = 0; i <= SingleInstance::kMaxConnections; ++i) {
        peers.push_back(Connect(first));
        Write(peers.back(), "1690 0 513\n");
    }
    const auto open = AcceptAtLeast(first, SingleInstance::kMaxConnections);
    EXPECT_TRUE(first.AcceptPending().empty());
    EXPECT_TRUE(first.TakeClosedForRoom().empty());
    size_t read = 0;
    for (const SingleInstance::Accepted& a : open)
        read += first.ReadFrom(a.id).messages.size();
    EXPECT_EQ(read, SingleInstance::kMaxConnections);
    const auto last = AcceptAtLeast(first, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(first.ReadFrom(last[0].id).messages, std::vector<InstanceMessage>{kComeForward});
    for (int fd : peers)
        ::close(fd);
}

// At the cap with one idle peer, two more idle ones arrive at once: the
// first of them takes the idle one's place and is itself closed for the
// second in the same call. It was never handed out, so it is neither
// returned nor named as closed; the descriptor number the kernel hands
// out again never stands for two connections.
TEST_F(SingleInstanceTest, AConnectionClosedInItsOwnBatchIsNeverHandedOut) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    std::vector<int> peers;
    for (size_t i = 0; i + 1 < SingleInstance::kMaxConnections; ++i) {
        peers.push_back(Connect(first));
        Write(peers.back(), "1690 0 513\n");
    }
    peers.push_back(Connect(first)); // the idle one
    const auto open = AcceptAtLeast(first, SingleInstance::kMaxConnections);
    ASSERT_EQ(open.size(), SingleInstance::kMaxConnections);
    peers.push_back(Connect(first));
    peers.push_back(Connect(first));
    const std::vector<SingleInstance::Accepted> late = first.AcceptPending();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(first.TakeClosedForRoom(), std::vector{open.back().id});
    for (const SingleInstance::Accepted& a : open)
        EXPECT_NE(a.id, late[0].id);
    EXPECT_TRUE(first.ReadFrom(open.back().id).closed) << "a closed connection stays closed";
    EXPECT_FALSE(first.ReadFrom(late[0].id).closed);
    EXPECT_EQ(first.OpenConnections(), SingleInstance::kMaxConnections);
    for (int fd : peers)
        ::close(fd);
}

// No lock file of ours: no role to run with, and a reason for the user.
TEST_F(SingleInstanceTest, WithoutALockFileOfOursThereIsNoRole) {
    const std::string run = root_ + "/run";
    const std::string lock = run + "/tq2280vx-gaming-mouse.lock";
    struct Case {
        const char* label;
        std::function<void()> prepare;
        std::string folder;
        const char* problem;
    };
    const Case cases[] = {
        {"no folder", [] {}, "", "no folder for the lock"},
        {"lock is a folder", [&] { std::filesystem::create_directory(lock); }, run,
         "cannot open the lock file"},
        {"lock is a FIFO", [&] { ::mkfifo(lock.c_str(), 0600); }, run, "not a regular file"},
        {"lock is a link", [&] { std::filesystem::create_symlink(root_ + "/elsewhere", lock); },
         run, "cannot open the lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(run);
        std::filesystem::create_directory(run);
        std::filesystem::permissions(run, std::filesystem::perms::owner_all);
        c.prepare();
        SingleInstance instance(c.folder);
        EXPECT_EQ(instance.Acquire(), Role::Unavailable);
        EXPECT_EQ(instance.ListenFd(), -1);
        EXPECT_NE(instance.Problem().find(c.problem), std::string::npos) << instance.Problem();
    }
}

bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// A lock file that cannot be written (a store on read-only media) still
// locks: flock needs no write access.
TEST_F(SingleInstanceTest, AReadOnlyLockFileStillLocks) {
    const std::string store = root_ + "/store";
    const std::string lock = store + "/tq2280vx-gaming-mouse.lock";
    WriteFile(lock, "");
    if (!SetImmutable(lock, true))
        GTEST_SKIP() << "the file system keeps no immutable flag";
    {
        SingleInstance first(store, root_ + "/run");
        SingleInstance second(store, root_ + "/run");
        EXPECT_EQ(first.Acquire(), Role::Primary) << first.Problem();
        EXPECT_EQ(second.AcquireLock(), Role::Secondary);
    }
    EXPECT_TRUE(SetImmutable(lock, false));
}

// The lock sits beside the store, so a copy that cannot listen still keeps
// every other copy on the store out; it only cannot be brought forward.
TEST_F(SingleInstanceTest, WithoutASocketTheLockStillHolds) {
    const std::string store = root_ + "/store/db";
    const std::string run = root_ + "/run";
    const std::string longFolder = run + "/" + std::string(120, 'f');
    std::filesystem::create_directory(longFolder);
    std::filesystem::create_directories(run + "/busy/tq2280vx-gaming-mouse.sock/x");
    SingleInstance listening(root_ + "/other/db", run);
    ASSERT_EQ(listening.Acquire(), Role::Primary);
    struct Case {
        const char* label;
        std::string socketFolder;
        const char* problem;
    };
    const Case cases[] = {
        {"no runtime folder", "", "no private runtime folder"},
        {"socket path too long", longFolder, "too long"},
        {"socket is a folder", run + "/busy", "cannot remove"},
        {"a copy of another store listens", run, "another copy listens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SingleInstance instance(store, c.socketFolder);
        EXPECT_EQ(instance.Acquire(), Role::Primary);
        EXPECT_EQ(instance.ListenFd(), -1);
        EXPECT_NE(instance.Problem().find(c.problem), std::string::npos) << instance.Problem();
        // Whatever the later start's environment, it sees the lock.
        SingleInstance later(store, run);
        EXPECT_EQ(later.Acquire(), Role::Secondary);
        SingleInstance withoutRuntime(store, "");
        EXPECT_EQ(withoutRuntime.AcquireLock(), Role::Secondary);
    }
    EXPECT_TRUE(SingleInstance(run).Send({kComeForward}))
        << "the other store's copy kept its socket";
}

TEST_F(SingleInstanceTest, AnInstalledCopyFindsItsShareFolder) {
    std::string prefix = root_ + "/usr";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::copy_file(TQ_INSTANCE_HELPER, prefix + "/bin/helper");
    std::filesystem::permissions(prefix + "/bin/helper", std::filesystem::perms::owner_all);
    auto folderOf = [&] {
        std::string command = "'" + prefix + "/bin/helper' program-folder";
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[4096] = {};
        std::string out = pipe && std::fgets(line, sizeof line, pipe) ? line : "";
        if (pipe)
            ::pclose(pipe);
        return out;
    };
    EXPECT_EQ(folderOf(), prefix + "/bin/\n") << "no data anywhere: the executable's folder";
    WriteFile(prefix + "/share/tq2280vx/config.xml", "<x/>");
    EXPECT_EQ(folderOf(), prefix + "/share/tq2280vx/\n");
    WriteFile(prefix + "/bin/config.xml", "<x/>");
    EXPECT_EQ(folderOf(), prefix + "/bin/\n") << "data beside the executable wins";
}

} // namespace
} // namespace tq
