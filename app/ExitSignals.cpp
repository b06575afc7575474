#include "app/ExitSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tq {
namespace {

// Read by the handler, which may run on any thread: a lock-free atomic is
// safe to read there.
std::atomic<int> signalWriteFd{-1};
std::atomic<int> caughtSignal{0}; // the last one, for a start that ends before its window
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe calls: a full pipe already holds a wake-up.
void OnExitSignal(int signal) {
    const int savedErrno = errno;
    caughtSignal.store(signal, std::memory_order_relaxed);
    const int fd = signalWriteFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(fd, &byte, 1);
        (void)written;
    }
    errno = savedErrno;
}

} // namespace

ExitSignals::ExitSignals() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    writeFd_ = fds[1];
    signalWriteFd.store(writeFd_);
    Catch();
}

bool ExitSignals::Watch(std::function<void()> exit) {
    if (readFd_ < 0)
        return false;
    exit_ = std::move(exit);
    notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { Arrived(); });
    return true;
}

ExitSignals::~ExitSignals() {
    for (const Kept& kept : kept_)
        (void)::sigaction(kept.signal, &kept.before, nullptr);
    signalWriteFd.store(-1);
    notifier_.reset();
    if (readFd_ >= 0)
        ::close(readFd_);
    if (writeFd_ >= 0)
        ::close(writeFd_);
    // A start that ended before a window could hear the signal (a later
    // start that handed over, a failure): the signal does now what it
    // would have done.
    const int caught = caughtSignal.exchange(0);
    if (exit_ == nullptr && caught != 0)
        (void)std::raise(caught);
}

void ExitSignals::Catch() {
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // calls under way go on; the loop runs the exit
    for (int signal : kExitSignals) {
        Kept kept{signal, {}};
        if (::sigaction(signal, nullptr, &kept.before) != 0 || kept.before.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(signal, &action, nullptr) == 0)
            kept_.push_back(kept);
    }
}

// The window's exit ignores a request while one is under way.
void ExitSignals::Arrived() {
    char bytes[64];
    while (::read(readFd_, bytes, sizeof bytes) > 0) {
    }
    if (exit_)
        exit_();
}

} // namespace tq
