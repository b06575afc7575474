// The real window program in a private home, watched from outside: its
// instance socket under many idle peers, and what its exit leaves behind.
#include "app/AppFixture.h"
#include "app/ControlIds.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "support/FileMode.h"
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tq {
namespace {

using test::FileModeOf;

const QString kProgram = QStringLiteral(TQ_PROGRAM_DIR "/tq2280vx");
const QString kTool = QStringLiteral(TQ_PROGRAM_DIR "/tq2280vxctl");
constexpr InstanceMessage kExitRequest{kMsgExternalExit, 0, kExternalExitCode};

class RunningWindow : public test::AppHome {
protected:
    void TearDown() override {
        for (int fd : peers_)
            ::close(fd);
        if (window_.state() != QProcess::NotRunning) {
            window_.kill();
            window_.waitForFinished(5000);
        }
        AppHome::TearDown();
    }

    // Starts the window on the simulated mouse, under the umask and the
    // file-size limit (bytes; 0: none), and waits until its socket answers.
    // The signals to end are as a terminal gives them, unless ignored names
    // one the program starts with ignored (as under nohup).
    bool StartWindow(mode_t mask = 022, rlim_t fileSizeLimit = 0, int ignored = 0) {
        window_.setChildProcessModifier([mask, fileSizeLimit, ignored] {
            ::umask(mask);
            LimitFileSize(fileSizeLimit);
            for (int signal : {SIGTERM, SIGINT, SIGHUP})
                (void)std::signal(signal, signal == ignored ? SIG_IGN : SIG_DFL);
        });
        window_.start(kProgram, {QStringLiteral("--simulate")});
        return test::WaitUntil(
            [] { return SingleInstance(DatabaseFolder(), RuntimeFolder()).Send({kComeForward}); },
            20000);
    }

    // A later start of the program: its exit code (-1 when it did not end).
    int SecondStart() {
        QProcess second;
        second.start(kProgram, {});
        if (!second.waitForFinished(20000) || second.exitStatus() != QProcess::NormalExit)
            return -1;
        return second.exitCode();
    }

    // Ends the window through its socket; true when it ended with 0.
    bool RequestExit() {
        if (!SingleInstance(DatabaseFolder(), RuntimeFolder()).Send({kExitRequest}))
            return false;
        return window_.waitForFinished(20000) && window_.exitStatus() == QProcess::NormalExit &&
               window_.exitCode() == 0;
    }

    // A peer that connects and then says nothing. Non-blocking: with the
    // listen queue full the connect is refused for now and tried again,
    // while the window makes room.
    bool ConnectIdlePeer() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = SingleInstance(DatabaseFolder(), RuntimeFolder()).SocketPath();
        std::memcpy(address.sun_path, path.c_str(), path.size());
        for (int attempt = 0; attempt < 2000; ++attempt) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                peers_.push_back(fd);
                return true;
            }
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN)
                return false;
            ::usleep(1000);
        }
        return false;
    }

    std::string StandardError() { return window_.readAllStandardError().toStdString(); }

    struct ToolRun {
        int exitCode = -1; // -1: ended by a signal, or never
        std::string out;
        std::string err;
    };
    // tq2280vxctl on the simulated mouse, under the file-size limit.
    static ToolRun RunTool(const QStringList& arguments, rlim_t fileSizeLimit = 0) {
        QProcess tool;
        tool.setChildProcessModifier([fileSizeLimit] { LimitFileSize(fileSizeLimit); });
        tool.start(kTool, QStringList{QStringLiteral("--simulate")} + arguments);
        ToolRun run;
        if (tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit)
            run.exitCode = tool.exitCode();
        run.out = tool.readAllStandardOutput().toStdString();
        run.err = tool.readAllStandardError().toStdString();
        return run;
    }

    static void LimitFileSize(rlim_t bytes) {
        if (bytes == 0)
            return;
        const rlimit limit{bytes, bytes};
        (void)::setrlimit(RLIMIT_FSIZE, &limit);
    }

    QProcess window_;
    std::vector<int> peers_;
};

// Peers that connect and never speak are closed to make room or at their
// deadline; each leaves nothing behind in the window's event loop, and the
// window still hears a later start and an exit request.
TEST_F(RunningWindow, FiveHundredIdlePeersLeaveNothingBehind) {
    ASSERT_TRUE(StartWindow());
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(ConnectIdlePeer()) << "peer " << i << ": " << std::strerror(errno);
    EXPECT_EQ(SecondStart(), 0);
    ASSERT_TRUE(RequestExit());
    const std::string err = StandardError();
    EXPECT_EQ(err.find("Invalid socket"), std::string::npos) << err;
}

// The exit request ends the process at once, yet the store is closed first
// (its write-ahead log checkpointed into the file and removed, the shared
// memory with it) and the socket file removed: nothing of the run is left
// but the store itself, whole.
TEST_F(RunningWindow, AnExitLeavesNoSocketAndNoLog) {
    ASSERT_TRUE(StartWindow());
    const std::string database = DatabaseFolder() + "TQ2280VX_data_kvp.db";
    const std::string socket = SingleInstance(DatabaseFolder(), RuntimeFolder()).SocketPath();
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(database + "-wal"); }, 20000))
        << "the start's writes go to the log first";
    ASSERT_TRUE(RequestExit());
    for (const std::string& left : {socket, database + "-wal", database + "-shm"})
        EXPECT_FALSE(std::filesystem::exists(left)) << left;
    EXPECT_EQ(RunTool({QStringLiteral("get"), QStringLiteral("report-rate")}).exitCode, 0);
    // The lock is free again: the next start is the only copy.
    SingleInstance next(DatabaseFolder(), std::string());
    EXPECT_EQ(next.AcquireLock(), SingleInstance::Role::Primary);
}

// A signal to end (the session's end, Ctrl+C, a closed terminal) is the
// exit request: the process ends with 0 and leaves nothing of the run but
// the store, whole.
TEST_F(RunningWindow, ASignalToEndIsACleanExit) {
    const std::string database = DatabaseFolder() + "TQ2280VX_data_kvp.db";
    const std::string socket = SingleInstance(DatabaseFolder(), RuntimeFolder()).SocketPath();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        ASSERT_TRUE(StartWindow());
        ASSERT_TRUE(
            test::WaitUntil([&] { return std::filesystem::exists(database + "-wal"); }, 20000));
        ASSERT_EQ(::kill(static_cast<pid_t>(window_.processId()), signal), 0);
        ASSERT_TRUE(window_.waitForFinished(10000)) << "still running";
        EXPECT_EQ(window_.exitStatus(), QProcess::NormalExit) << "ended by the signal";
        EXPECT_EQ(window_.exitCode(), 0);
        for (const std::string& left : {socket, database + "-wal", database + "-shm"})
            EXPECT_FALSE(std::filesystem::exists(left)) << left;
        EXPECT_EQ(RunTool({QStringLiteral("get"), QStringLiteral("report-rate")}).exitCode, 0);
    }
}

// As the exit request does, a signal to end asks first while changes are
// pending (the question keeps the window); a signal the program was
// started with ignored stays ignored.
TEST_F(RunningWindow, ASignalToEndFollowsTheExitRequestsRules) {
    ASSERT_TRUE(StartWindow(022, 0, SIGHUP));
    ASSERT_EQ(::kill(static_cast<pid_t>(window_.processId()), SIGHUP), 0);
    EXPECT_FALSE(window_.waitForFinished(1000)) << "nohup's SIGHUP ended it";
    ASSERT_TRUE(RequestExit());

    ASSERT_EQ(
        RunTool({QStringLiteral("set"), QStringLiteral("report-rate"), QStringLiteral("500Hz")})
            .exitCode,
        0);
    ASSERT_TRUE(StartWindow());
    ASSERT_EQ(::kill(static_cast<pid_t>(window_.processId()), SIGTERM), 0);
    EXPECT_FALSE(window_.waitForFinished(1000)) << "ended with changes pending, unasked";
}

// Under the loosest umask every folder and file the window makes for its
// user is closed to others; a store an older build left open is closed at
// the next start, which says so once.
TEST_F(RunningWindow, TheStoreAndTheSettingsAreTheUsersAlone) {
    ASSERT_TRUE(StartWindow(0));
    ASSERT_TRUE(RequestExit());
    EXPECT_EQ(StandardError().find("other users"), std::string::npos);
    const std::string data = root + "/Documents/TQ2280VX gaming mouse MouseDbFiles";
    const std::string settings = root + "/config/tq2280vx-gaming-mouse";
    for (const std::string& folder : {data, settings}) {
        EXPECT_EQ(FileModeOf(folder), 0700u) << folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            EXPECT_EQ(FileModeOf(entry.path().string()), entry.is_directory() ? 0700u : 0600u)
                << entry.path();
    }

    for (const std::string& folder : {data, data + "/db", settings})
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_TRUE(StartWindow());
    ASSERT_TRUE(RequestExit());
    const std::string said = StandardError();
    EXPECT_NE(said.find("other users could open " + data + ", " + data + "/db"), std::string::npos)
        << said;
    EXPECT_NE(said.find(settings), std::string::npos) << said;
    ASSERT_TRUE(StartWindow());
    ASSERT_TRUE(RequestExit());
    EXPECT_EQ(StandardError().find("other users"), std::string::npos) << "said once";
}

// A write past the file-size limit (ulimit -f) fails; it does not kill.
// The tool ends with 1 and the reason; the window runs on with the store's
// problem in its footer and still ends when asked. The store stays whole.
TEST_F(RunningWindow, AFileSizeLimitIsAStoreFailureNotADeath) {
    // Applied, so that nothing is pending when the window is asked to end.
    ASSERT_EQ(RunTool({QStringLiteral("set"), QStringLiteral("report-rate"),
                       QStringLiteral("500Hz"), QStringLiteral("apply")})
                  .exitCode,
              0);
    // One macro of many steps: the line's transaction grows the write-ahead
    // log past the limit.
    const std::string big = (std::filesystem::temp_directory_path() /
                             ("tq-big-macro-" + std::to_string(::getpid()) + ".xml"))
                                .string();
    {
        std::string items;
        for (int i = 0; i < 4000; ++i)
            items += "<item desc=\"A\" index=\"" + std::to_string(i + 1) + "\" type=\"" +
                     (i % 2 == 0 ? "1" : "2") + "\" value=\"4\" timestamp=\"" +
                     std::to_string(i * 10) + "\"/>";
        std::ofstream(big) << "<macro><macroinfo macro_name=\"big\" macro_type=\"0\" "
                              "play_times=\"1\" delay_type=\"0\" delay_time=\"0\"/><macroitems>"
                           << items << "</macroitems></macro>";
    }
    const QStringList many = {QStringLiteral("import-macro"), QString::fromStdString(big)};
    struct Case {
        const char* label;
        QStringList arguments;
        rlim_t limit;
        const char* said;
    };
    const Case cases[] = {
        {"the store cannot be opened",
         {QStringLiteral("set"), QStringLiteral("report-rate"), QStringLiteral("1000Hz")},
         8192,
         "cannot change the settings store"},
        {"a write half way", many, 100 * 1024, "the store did not keep the changes of the line ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ToolRun run = RunTool(c.arguments, c.limit);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("ulimit -f keeps files under " + std::to_string(c.limit) + " bytes"),
                  std::string::npos)
            << run.err;
    }
    std::filesystem::remove(big);
    EXPECT_EQ(RunTool({QStringLiteral("get"), QStringLiteral("report-rate")}).out, "500Hz\n");

    ASSERT_TRUE(StartWindow(022, 8192));
    EXPECT_EQ(SecondStart(), 0);
    EXPECT_TRUE(RequestExit());
    EXPECT_EQ(RunTool({QStringLiteral("get"), QStringLiteral("report-rate")}).out, "500Hz\n");
}

} // namespace
} // namespace tq
