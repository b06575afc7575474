// One running copy per settings store.
//
// The first start takes an exclusive lock (flock) on the file
// tq2280vx-gaming-mouse.lock beside the store's database (in DatabaseFolder())
// and listens on the Unix-domain socket
// <runtime folder>/tq2280vx-gaming-mouse.sock. A later start finds the lock
// taken, connects, sends its request and exits with 0. Keyed on the store's
// own folder, the lock is seen by every program on that store whatever its
// environment (no XDG_RUNTIME_DIR under cron or su, another runtime folder).
// The lock dies with its process, so a crashed run never blocks a new one.
// The socket needs a runtime folder of ours closed to others
// (RuntimeFolder()); without one, or when another copy (of another store)
// listens there, the lock holder runs without listening and says why.
//
// Wire format: one line of ASCII text per message,
// "<message> <wParam> <lParam>\n" in decimal, the private window messages of
// the main window. The request to come forward is message 1690 with lParam
// 513 (kComeForward), the same as a click on a notification icon. Only peers
// of our own user id are heard. Connections are read without waiting: bytes
// are gathered as they come and each line is handed out when complete; a
// connection ends after kMaxLines lines of any kind (malformed or over-long
// ones count too) or kConnectionDeadlineMs after it was accepted, so a slow
// or silent peer never holds the window up.
#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

struct InstanceMessage {
    uint32_t message = 0;
    int64_t wParam = 0;
    int64_t lParam = 0;
    bool operator==(const InstanceMessage&) const = default;
};

inline constexpr InstanceMessage kComeForward{1690, 0, 513};

// One line of the wire format, with its '\n'.
std::string FormatInstanceMessage(const InstanceMessage& message);
// One line without its '\n': three decimal numbers separated by single
// blanks, message in 0..4294967295, the parameters in 64-bit range.
std::optional<InstanceMessage> ParseInstanceMessage(std::string_view line);

class SingleInstance {
public:
    static constexpr size_t kMaxLineLength = 64;
    static constexpr size_t kMaxLines = 16;
    static constexpr uint64_t kConnectionDeadlineMs = 250;
    // Connections read at the same time. At the cap, a new one takes the
    // place of the oldest idle one (no complete line waiting in it); when
    // none is idle, the new ones wait in the listen queue until reads have
    // made room.
    static constexpr size_t kMaxConnections = 16;

    enum class Role {
        Primary,    // we hold the lock and listen
        Secondary,  // another instance holds the lock
        Unavailable // no lock file of ours can be had: see Problem()
    };

    // The lock in DatabaseFolder(), the socket in RuntimeFolder(), the
    // system clock.
    SingleInstance();
    // Folders (file-system bytes, no trailing '/') and a clock of the
    // caller's choice; an empty socket folder means no listening.
    SingleInstance(std::string lockFolder, std::string socketFolder,
                   Clock& clock = SystemClock::Instance());
    // Lock and socket in one folder.
    explicit SingleInstance(std::string folder, Clock& clock = SystemClock::Instance());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock, and when it is ours binds and listens. Primary also
    // when it cannot listen: ListenFd() is -1 then and Problem() says why.
    // Call once.
    [[nodiscard]] Role Acquire();
    // Takes the lock without listening: a tool that must not run beside the
    // window, and that no later start should talk to. Call once.
    [[nodiscard]] Role AcquireLock();
    // Closes the connections, removes the socket file and then gives the
    // lock up, as the destructor does; for an exit that runs no destructors.
    // The socket goes first: a later start that found the lock free would
    // make its own, and must not see it removed.
    void Release();
    Role CurrentRole() const { return role_; }
    // What went wrong when the role is Unavailable, or why a Primary does
    // not listen, for standard error.
    const std::string& Problem() const { return problem_; }

    // The listening socket (non-blocking) for the event loop to watch for
    // readability; -1 unless Primary.
    int ListenFd() const { return listenFd_; }

    // A connection is named by a number of its own, never used again in the
    // run: its descriptor's number comes back with the next accept once it
    // is closed, and a watcher kept by that number would outlive it.
    using ConnectionId = uint64_t;
    struct Accepted {
        ConnectionId id = 0;
        int fd = -1; // for the event loop to watch; ours to close
    };

    // Accepts every pending connection without waiting and returns the new
    // ones for the event loop to watch. Peers of another user are closed at
    // once. At kMaxConnections, the oldest idle connection is closed to make
    // room (TakeClosedForRoom names it; one accepted by the same call is
    // simply not returned) and none of the new ones is refused: they wait
    // until there is room.
    std::vector<Accepted> AcceptPending();
    // The connections returned earlier that AcceptPending closed to make
    // room since the last call; the event loop stops watching them.
    std::vector<ConnectionId> TakeClosedForRoom();

    struct Received {
        std::vector<InstanceMessage> messages; // of the lines completed now
        bool closed = false;                   // the connection is gone
    };
    // Reads what the connection has sent so far, without waiting. The
    // connection is closed (and its descriptor with it) when the peer has
    // ended or kMaxLines lines were read; one that is no longer open reads
    // as closed.
    Received ReadFrom(ConnectionId id);
    // Closes the connections whose deadline has passed; their numbers.
    std::vector<ConnectionId> DropExpired();
    // Milliseconds until the earliest deadline; nullopt without connections.
    std::optional<uint64_t> NextDeadlineInMs() const;
    size_t OpenConnections() const { return connections_.size(); }

    // As a later start: connects to the running instance and sends the
    // messages; false when nobody listens or the write fails.
    bool Send(const std::vector<InstanceMessage>& messages) const;

    std::string LockPath() const;
    // Empty without a socket folder: NoSocketFolderProblem() says why.
    std::string SocketPath() const;
    // Why there is no socket folder, for standard error.
    static std::string NoSocketFolderProblem();

private:
    struct Connection {
        ConnectionId id = 0;
        int fd = -1;
        uint64_t deadlineMs = 0;
        std::string line;
        bool lineTooLong = false;
        size_t lines = 0;
        size_t bytes = 0;
    };

    Role Refuse(std::string problem);
    // Closes the oldest connection without a complete line waiting in it;
    // false when every connection has one.
    bool CloseOldestIdle();
    // Whether a connection waits in the listen queue.
    bool ConnectionWaits() const;
    bool Listen();
    void Close(size_t index);

    std::string lockFolder_;
    std::string socketFolder_;
    Clock& clock_;
    Role role_ = Role::Unavailable;
    std::string problem_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::vector<Connection> connections_; // in the order they were accepted
    std::vector<ConnectionId> closedForRoom_;
    ConnectionId lastId_ = 0;
};

} // namespace tq
