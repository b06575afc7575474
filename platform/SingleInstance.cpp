#include "platform/SingleInstance.h"

#include "platform/AppTitle.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

// Reads until the peer closes, the time is up or the limits are reached.
std::vector<InstanceMessage> ReadMessages(int fd, int timeoutMs) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<InstanceMessage> messages;
    std::string line;
    bool lineTooLong = false;
    while (messages.size() < SingleInstance::kMaxMessages) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now());
        pollfd waitFor{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waitFor, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[256];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n && messages.size() < SingleInstance::kMaxMessages; ++i) {
            if (buffer[i] != '\n') {
                // An over-long line is dropped whole, up to its end.
                lineTooLong = lineTooLong || line.size() >= SingleInstance::kMaxLineLength;
                if (!lineTooLong)
                    line += buffer[i];
                continue;
            }
            if (!lineTooLong)
                if (auto message = ParseInstanceMessage(line))
                    messages.push_back(*message);
            line.clear();
            lineTooLong = false;
        }
    }
    return messages;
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

SingleInstance::SingleInstance() : folder_(RuntimeFolder()) {}

SingleInstance::SingleInstance(std::u16string runtimeFolder) : folder_(std::move(runtimeFolder)) {}

SingleInstance::~SingleInstance() {
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        // Still under our lock, so the socket file is ours to remove.
        ::unlink(ToUtf8(SocketPath()).c_str());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

std::u16string SingleInstance::LockPath() const {
    return folder_ + u"/" + Ascii(kAppFileStem) + u".lock";
}

std::u16string SingleInstance::SocketPath() const {
    return folder_ + u"/" + Ascii(kAppFileStem) + u".sock";
}

SingleInstance::Role SingleInstance::Acquire() {
    if (AcquireLock() == Role::Primary)
        Listen(); // without a socket we still run, only unreachable
    return role_;
}

SingleInstance::Role SingleInstance::AcquireLock() {
    if (folder_.empty() || lockFd_ >= 0)
        return role_;
    int fd = ::open(ToUtf8(LockPath()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return role_ = Role::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return role_ = taken ? Role::Secondary : Role::Unavailable;
    }
    lockFd_ = fd;
    return role_ = Role::Primary;
}

bool SingleInstance::Listen() {
    std::string path = ToUtf8(SocketPath());
    sockaddr_un address;
    if (!MakeAddress(path, address))
        return false;
    // Whatever a crashed run left there: we hold the lock, so nobody else
    // listens on it.
    ::unlink(path.c_str());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    listenFd_ = fd;
    return true;
}

std::vector<InstanceMessage> SingleInstance::AcceptMessages(int timeoutMs) {
    if (listenFd_ < 0)
        return {};
    Socket peer(::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (peer.Get() < 0 || !PeerIsUs(peer.Get()))
        return {};
    return ReadMessages(peer.Get(), timeoutMs);
}

bool SingleInstance::Send(const std::vector<InstanceMessage>& messages) const {
    sockaddr_un address;
    if (!MakeAddress(ToUtf8(SocketPath()), address))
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
