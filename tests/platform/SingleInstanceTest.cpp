#include "platform/SingleInstance.h"
#include "TempHome.h"
#include "platform/Text.h"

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

// Writes raw bytes to the instance's socket as a peer would.
void SendRaw(const SingleInstance& instance, const std::string& bytes) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = ToUtf8(instance.SocketPath());
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    ::close(fd);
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
    EXPECT_TRUE(first.AcceptMessages(0).empty()) << "nobody has called yet";

    SingleInstance second;
    EXPECT_EQ(second.Acquire(), Role::Secondary);
    EXPECT_EQ(second.ListenFd(), -1);
    ASSERT_TRUE(second.Send({kComeForward, {2022, 0, 0}}));
    pollfd ready{first.ListenFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 5000), 1) << "the listening socket becomes readable";
    EXPECT_EQ(first.AcceptMessages(), (std::vector<InstanceMessage>{kComeForward, {2022, 0, 0}}));
}

TEST_F(SingleInstanceTest, ASecondProcessComesForwardAndExitsZero) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    EXPECT_EQ(RunHelper("start"), 0);
    EXPECT_EQ(first.AcceptMessages(), std::vector<InstanceMessage>{kComeForward});
}

TEST_F(SingleInstanceTest, ACrashedRunDoesNotBlockANewStart) {
    ASSERT_EQ(RunHelper("crash"), 9);
    ASSERT_TRUE(std::filesystem::exists(ToUtf8(SingleInstance().SocketPath())))
        << "the crash left its socket behind";
    SingleInstance next;
    ASSERT_EQ(next.Acquire(), Role::Primary);
    ASSERT_TRUE(SingleInstance().Send({kComeForward}));
    EXPECT_EQ(next.AcceptMessages(), std::vector<InstanceMessage>{kComeForward});
}

TEST_F(SingleInstanceTest, NobodyListeningMeansSendFails) {
    EXPECT_FALSE(SingleInstance().Send({kComeForward}));
}

TEST_F(SingleInstanceTest, BoundsAndSkipsWhatIsMalformed) {
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    std::string bytes = "garbage\n" + std::string(200, '1') + " 0 0\n1690 0 513\n1691 0 610";
    SendRaw(first, bytes); // the last line has no end and is dropped
    EXPECT_EQ(first.AcceptMessages(), std::vector<InstanceMessage>{kComeForward});

    std::string many;
    for (int i = 0; i < 40; ++i)
        many += FormatInstanceMessage({2022, i, 0});
    SendRaw(first, many);
    auto messages = first.AcceptMessages();
    ASSERT_EQ(messages.size(), SingleInstance::kMaxMessages);
    EXPECT_EQ(messages.back().wParam, static_cast<int64_t>(SingleInstance::kMaxMessages - 1));
}

TEST_F(SingleInstanceTest, IgnoresPeersOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    SingleInstance first;
    ASSERT_EQ(first.Acquire(), Role::Primary);
    // Open the folder and socket to everybody so only the peer check is left.
    for (const auto& folder : {root_, root_ + "/run"})
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::filesystem::permissions(ToUtf8(first.SocketPath()), std::filesystem::perms::all);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(2);
        _exit(SingleInstance(FromUtf8(root_ + "/run")).Send({kComeForward}) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the stranger got through to the socket";
    EXPECT_TRUE(first.AcceptMessages().empty());
}

TEST_F(SingleInstanceTest, NoRuntimeFolderMeansRunningAlone) {
    SingleInstance nowhere(FromUtf8(root_ + "/does/not/exist"));
    EXPECT_EQ(nowhere.Acquire(), Role::Unavailable);
    EXPECT_EQ(nowhere.ListenFd(), -1);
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
