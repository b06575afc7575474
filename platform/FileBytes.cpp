#include "platform/FileBytes.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file a path names once its symlinks are followed (the path itself
// when it is no link, or names nothing yet); nullopt when the links loop or
// cannot be read.
std::optional<std::string> FollowLinks(std::string path) {
    constexpr int kMaxLinks = 40; // as the kernel's limit
    for (int depth = 0; depth < kMaxLinks; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? std::optional(path) : std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof target)
            return std::nullopt;
        std::string next(target, static_cast<size_t>(n));
        if (next.front() != '/') {
            const size_t slash = path.rfind('/');
            next = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" +
                   next;
        }
        path = std::move(next);
    }
    return std::nullopt;
}

// The umask read without setting it: umask() would change it for a moment
// under every other thread's new files. 022 where the kernel does not say.
mode_t CurrentUmask() {
    constexpr std::string_view kKey = "\nUmask:\t";
    const std::optional<std::string> status = ReadFileBytes("/proc/self/status", 1u << 16);
    const size_t at = status ? status->find(kKey) : std::string::npos;
    if (at == std::string::npos)
        return 022;
    return static_cast<mode_t>(std::strtoul(status->c_str() + at + kKey.size(), nullptr, 8) & 0777);
}

} // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, size_t maxBytes) {
    // Opened non-blocking: a FIFO in a file's place would block in open
    // until a writer came. Only a regular file is read, then in blocking
    // mode.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return std::nullopt;
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return std::nullopt;
    std::string bytes;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > maxBytes) // grew while we read
            return std::nullopt;
    }
    return bytes;
}

int OpenRegularFileForAppend(const std::string& path, unsigned mode) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                 static_cast<mode_t>(mode)));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return -1;
    return fd.Release();
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
    std::string temp = path + ".XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    bool ok = ::fchmod(fd.Get(), static_cast<mode_t>(mode)) == 0 && WriteAll(fd.Get(), bytes) &&
              ::fsync(fd.Get()) == 0;
    ok = ::close(fd.Release()) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

FileWritten WriteUserFile(const std::string& path, std::string_view bytes, unsigned newMode) {
    using Result = FileWritten::Result;
    const std::optional<std::string> target = FollowLinks(path);
    if (!target)
        return {Result::Failed};
    struct stat st {};
    const bool exists = ::stat(target->c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return {Result::Failed};
    // Replacing a FIFO, a device or a socket by a file would break whatever
    // the name was for (as root, /dev/null itself).
    if (exists && !S_ISREG(st.st_mode))
        return {Result::NotARegularFile};
    std::string temp = *target + ".XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return {Result::Failed};
    // Only root may give a file away; a group of ours anybody may keep.
    if (exists && ::fchown(fd.Get(), st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd.Get(), static_cast<uid_t>(-1), st.st_gid) != 0) {
        // Neither: the file is written with our own owner and group.
    }
    const mode_t mode = exists ? (st.st_mode & 07777) : (newMode & 07777 & ~CurrentUmask());
    bool ok = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    ok = ::close(fd.Release()) == 0 && ok;
    if (ok && ::rename(temp.c_str(), target->c_str()) == 0)
        return {Result::Written};
    ::unlink(temp.c_str());
    return {Result::Failed};
}

} // namespace tq
