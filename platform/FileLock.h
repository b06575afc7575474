// An exclusive advisory lock (flock) on a file of its own, held while the
// object lives and gone with its process: a program marks with it that it
// is the one at work, so that another can tell who holds a shared lock.
#pragma once

#include <string>

namespace tq {

class FileLock {
public:
    enum class State {
        Taken,         // ours now
        HeldElsewhere, // another process holds it
        Unavailable,   // the file cannot be opened or locked
    };

    explicit FileLock(std::string path) : path_(std::move(path)) {}
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock without waiting, creating the file (mode 0600) when it
    // is missing. Call once.
    [[nodiscard]] State Take();

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace tq
