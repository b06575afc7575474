#include "platform/SingleInstance.h"

#include "platform/AppTitle.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <utility>

namespace tq {

namespace {

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// False when the path does not fit a socket address.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

template <typename T> bool ParseNumber(std::string_view text, T& value) {
    if (text.empty() || text.front() == '+')
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool PeerIsUs(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

} // namespace

std::string FormatInstanceMessage(const InstanceMessage& message) {
    return std::to_string(message.message) + " " + std::to_string(message.wParam) + " " +
           std::to_string(message.lParam) + "\n";
}

std::optional<InstanceMessage> ParseInstanceMessage(std::string_view line) {
    size_t first = line.find(' ');
    size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    InstanceMessage message;
    if (!ParseNumber(line.substr(0, first), message.message) ||
        !ParseNumber(line.substr(first + 1, second - first - 1), message.wParam) ||
        !ParseNumber(line.substr(second + 1), message.lParam))
        return std::nullopt;
    return message;
}

namespace {

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// True when a listener answers on the socket path: another copy's.
bool SomebodyListens(const sockaddr_un& address) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

} // namespace

SingleInstance::SingleInstance() : SingleInstance(DatabaseFolder(), RuntimeFolder()) {}

SingleInstance::SingleInstance(std::string lockFolder, std::string socketFolder, Clock& clock)
    : lockFolder_(WithoutTrailingSlash(std::move(lockFolder))),
      socketFolder_(WithoutTrailingSlash(std::move(socketFolder))), clock_(clock) {}

SingleInstance::SingleInstance(std::string folder, Clock& clock)
    : SingleInstance(folder, folder, clock) {}

SingleInstance::~SingleInstance() {
    Release();
}

void SingleInstance::Release() {
    for (const Connection& connection : connections_)
        ::close(connection.fd);
    connections_.clear();
    if (listenFd_ >= 0) {
        ::close(std::exchange(listenFd_, -1));
        // Still under our lock, so the socket file is ours to remove; a
        // later start that takes the lock after us makes its own.
        ::unlink(SocketPath().c_str());
    }
    if (lockFd_ >= 0)
        ::close(std::exchange(lockFd_, -1));
}

std::string SingleInstance::LockPath() const {
    return lockFolder_ + "/" + kAppFileStem + ".lock";
}

std::string SingleInstance::SocketPath() const {
    return socketFolder_.empty() ? std::string() : socketFolder_ + "/" + kAppFileStem + ".sock";
}

std::string SingleInstance::NoSocketFolderProblem() {
    return "no private runtime folder ($XDG_RUNTIME_DIR is not a folder of ours closed to "
           "others, and " +
           FallbackRuntimeFolder() + " cannot be made one)";
}

SingleInstance::Role SingleInstance::Refuse(std::string problem) {
    problem_ = std::move(problem);
    return role_ = Role::Unavailable;
}

// Without a socket a later start cannot bring us forward, but it still
// sees the lock and runs no second copy on the store.
SingleInstance::Role SingleInstance::Acquire() {
    if (lockFd_ >= 0 || AcquireLock() != Role::Primary)
        return role_;
    (void)Listen();
    return role_;
}

SingleInstance::Role SingleInstance::AcquireLock() {
    if (lockFd_ >= 0)
        return role_;
    if (lockFolder_.empty())
        return Refuse("no folder for the lock: the data folder cannot be found");
    (void)CreatePrivateFolderTree(lockFolder_, lockFolder_);
    const std::string lockPath = LockPath();
    // Non-blocking open: a FIFO in the lock's place must not hang the start.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    // A store folder nobody may write (read-only media) still has its lock
    // file: flock needs no write access.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(lockPath.c_str(), O_RDONLY | kFlags);
    if (fd < 0)
        return Refuse("cannot open the lock file " + lockPath + ": " + std::strerror(errno));
    // Ours, or the store folder's owner's (the same user under su): a file
    // another user put there must not decide whether we run.
    struct stat st {};
    struct stat folder {};
    const bool owned = ::fstat(fd, &st) == 0 &&
                       (st.st_uid == ::geteuid() ||
                        (::stat(lockFolder_.c_str(), &folder) == 0 && st.st_uid == folder.st_uid));
    if (!owned || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refuse("the lock file " + lockPath + " is not a regular file of ours");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return role_ = Role::Secondary;
        return Refuse("cannot lock " + lockPath + ": " + std::strerror(error));
    }
    lockFd_ = fd;
    return role_ = Role::Primary;
}

bool SingleInstance::Listen() {
    const std::string path = SocketPath();
    if (path.empty()) {
        problem_ = NoSocketFolderProblem();
        return false;
    }
    sockaddr_un address;
    if (!MakeAddress(path, address)) {
        problem_ = "the socket path " + path + " is too long for a Unix-domain socket";
        return false;
    }
    // A copy on another store may listen there; else it is whatever a
    // crashed run left.
    if (SomebodyListens(address)) {
        problem_ = "another copy listens on " + path;
        return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        problem_ = "cannot remove " + path + ": " + std::strerror(errno);
        return false;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        problem_ = "cannot listen on " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

// Whether a complete line waits unread in the connection (or in what was
// gathered of it): such a peer is not idle, and closing it would lose a
// request.
bool SingleInstance::CloseOldestIdle() {
    for (size_t i = 0; i < connections_.size(); ++i) {
        char waiting[kMaxLines * (kMaxLineLength + 1)];
        const ssize_t n =
            ::recv(connections_[i].fd, waiting, sizeof waiting, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0 && std::memchr(waiting, '\n', static_cast<size_t>(n)) != nullptr)
            continue;
        closedForRoom_.push_back(connections_[i].id);
        Close(i);
        return true;
    }
    return false;
}

bool SingleInstance::ConnectionWaits() const {
    pollfd listening{listenFd_, POLLIN, 0};
    return ::poll(&listening, 1, 0) == 1 && (listening.revents & POLLIN) != 0;
}

std::vector<SingleInstance::ConnectionId> SingleInstance::TakeClosedForRoom() {
    return std::exchange(closedForRoom_, {});
}

std::vector<SingleInstance::Accepted> SingleInstance::AcceptPending() {
    std::vector<Accepted> accepted;
    if (listenFd_ < 0)
        return accepted;
    for (;;) {
        // Idle peers must not keep a later start's request out: the oldest
        // makes room. The one just accepted may be made room for, too, but
        // only once its request has been read.
        if (connections_.size() >= kMaxConnections && (!ConnectionWaits() || !CloseOldestIdle()))
            break;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            break; // EAGAIN: nothing more pending
        }
        if (!PeerIsUs(fd)) {
            ::close(fd);
            continue;
        }
        Connection connection;
        connection.id = ++lastId_;
        connection.fd = fd;
        connection.deadlineMs = clock_.NowMs() + kConnectionDeadlineMs;
        accepted.push_back({connection.id, fd});
        connections_.push_back(std::move(connection));
    }
    // A connection of this call closed again to make room was never handed
    // out: nobody is to watch it, nor to be told it is gone.
    std::erase_if(accepted, [this](const Accepted& a) {
        const auto closed = std::find(closedForRoom_.begin(), closedForRoom_.end(), a.id);
        if (closed == closedForRoom_.end())
            return false;
        closedForRoom_.erase(closed);
        return true;
    });
    return accepted;
}

void SingleInstance::Close(size_t index) {
    ::close(connections_[index].fd);
    connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(index));
}

SingleInstance::Received SingleInstance::ReadFrom(ConnectionId id) {
    Received received;
    size_t index = 0;
    while (index < connections_.size() && connections_[index].id != id)
        ++index;
    if (index == connections_.size()) {
        received.closed = true;
        return received;
    }
    Connection& c = connections_[index];
    const int fd = c.fd;
    // All a connection may carry: its lines at their longest.
    constexpr size_t kMaxBytes = kMaxLines * (kMaxLineLength + 1);
    bool ended = false;
    while (!ended && c.lines < kMaxLines) {
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break; // the rest comes later
        if (n <= 0) {
            ended = true;
            break;
        }
        c.bytes += static_cast<size_t>(n);
        for (ssize_t i = 0; i < n && c.lines < kMaxLines; ++i) {
            if (buffer[i] != '\n') {
                // An over-long line is dropped whole, up to its end.
                c.lineTooLong = c.lineTooLong || c.line.size() >= kMaxLineLength;
                if (!c.lineTooLong)
                    c.line += buffer[i];
                continue;
            }
            ++c.lines;
            if (!c.lineTooLong)
                if (auto message = ParseInstanceMessage(c.line))
                    received.messages.push_back(*message);
            c.line.clear();
            c.lineTooLong = false;
        }
        ended = c.bytes > kMaxBytes;
    }
    if (ended || c.lines >= kMaxLines) {
        Close(index);
        received.closed = true;
    }
    return received;
}

std::vector<SingleInstance::ConnectionId> SingleInstance::DropExpired() {
    std::vector<ConnectionId> dropped;
    const uint64_t now = clock_.NowMs();
    for (size_t i = connections_.size(); i-- > 0;) {
        if (connections_[i].deadlineMs <= now) {
            dropped.push_back(connections_[i].id);
            Close(i);
        }
    }
    return dropped;
}

std::optional<uint64_t> SingleInstance::NextDeadlineInMs() const {
    if (connections_.empty())
        return std::nullopt;
    uint64_t earliest = UINT64_MAX;
    for (const Connection& c : connections_)
        earliest = std::min(earliest, c.deadlineMs);
    const uint64_t now = clock_.NowMs();
    return earliest > now ? earliest - now : 0;
}

bool SingleInstance::Send(const std::vector<InstanceMessage>& messages) const {
    sockaddr_un address;
    if (!MakeAddress(SocketPath(), address))
        return false;
    Socket fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0)
        return false;
    timeval limit{1, 0}; // a hung first instance must not hang us
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    std::string text;
    for (const auto& message : messages)
        text += FormatInstanceMessage(message);
    std::string_view rest = text;
    while (!rest.empty()) {
        ssize_t n = ::send(fd.Get(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        rest.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace tq
