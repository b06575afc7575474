// The real window program in a private home, watched from outside: its
// instance socket under many idle peers, and what its exit leaves behind.
#include "app/AppFixture.h"
#include "app/ControlIds.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "support/FileMode.h"
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tq {
namespace {

using test::FileModeOf;

const QString kProgram = QStringLiteral(TQ_PROGRAM_DIR "/tq2280vx");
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

    // Starts the window on the simulated mouse, under the umask, and waits
    // until its socket answers.
    bool StartWindow(mode_t mask = 022) {
        window_.setChildProcessModifier([mask] { ::umask(mask); });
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

} // namespace
} // namespace tq
