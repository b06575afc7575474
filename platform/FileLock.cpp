#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileLock::State FileLock::Take() {
    // Non-blocking open: a FIFO in the file's place must not hang the start.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | kFlags, 0600);
    // flock needs no write access: a folder nobody may write keeps working.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path_.c_str(), O_RDONLY | kFlags);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return State::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    }
    fd_ = fd;
    return State::Taken;
}

} // namespace tq
