// One running copy per user session.
//
// The first start takes an exclusive lock (flock) on
// <runtime folder>/tq2280vx-gaming-mouse.lock and listens on the Unix-domain
// socket <runtime folder>/tq2280vx-gaming-mouse.sock. A later start finds the
// lock taken, connects, sends its request and exits with 0. The lock dies
// with its process, so a crashed run never blocks a new one; the socket file
// it left behind is removed by whoever holds the lock next.
//
// Wire format: one line of ASCII text per message,
// "<message> <wParam> <lParam>\n" in decimal, the private window messages of
// the main window. The request to come forward is message 1690 with lParam
// 513 (kComeForward), the same as a click on a notification icon. Only peers
// of our own user id are heard; malformed lines are skipped, a connection
// carries at most kMaxMessages messages of at most kMaxLineLength characters.
#pragma once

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
    static constexpr size_t kMaxMessages = 16;

    enum class Role {
        Primary,    // we hold the lock and listen
        Secondary,  // another instance holds the lock
        Unavailable // no usable runtime folder or lock file: run alone
    };

    // The default runtime folder (RuntimeFolder()).
    SingleInstance();
    // A folder of the caller's choice (tests).
    explicit SingleInstance(std::u16string runtimeFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock, and when it is ours binds and listens. Call once.
    [[nodiscard]] Role Acquire();
    // Takes the lock without listening: a tool that must not run beside the
    // window, and that no later start should talk to. Call once.
    [[nodiscard]] Role AcquireLock();
    Role CurrentRole() const { return role_; }

    // The listening socket (non-blocking) for the event loop to watch for
    // readability; -1 unless Primary with a socket.
    int ListenFd() const { return listenFd_; }

    // Accepts one pending connection and returns its messages in order:
    // empty when none is pending, the peer is of another user, or it sent
    // nothing valid. Waits at most timeoutMs for the peer's lines.
    std::vector<InstanceMessage> AcceptMessages(int timeoutMs = 250);

    // As a later start: connects to the running instance and sends the
    // messages; false when nobody listens or the write fails.
    bool Send(const std::vector<InstanceMessage>& messages) const;

    std::u16string LockPath() const;
    std::u16string SocketPath() const;

private:
    bool Listen();

    std::u16string folder_;
    Role role_ = Role::Unavailable;
    int lockFd_ = -1;
    int listenFd_ = -1;
};

} // namespace tq
