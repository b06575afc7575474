// SIGTERM (the session's end, a service manager), SIGINT (Ctrl+C in the
// terminal) and SIGHUP (the terminal closed) end the program as the exit
// request of a later start does: through the window's exit, which waits for
// a write to the mouse under way, asks over changes the mouse does not
// have, and closes the store and the socket before the process ends.
//
// The handler does nothing but write a byte to a pipe; the pipe's reading
// end is watched from the user-interface thread's event loop, which then
// runs the exit. The signals are caught from early in the start on, before
// the window exists: one that comes meanwhile waits in the pipe and ends
// the program once the window runs. A signal the program was started with
// ignored (nohup) stays ignored.
//
// One at a time; user-interface thread only.
#pragma once

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace tq {

class ExitSignals {
public:
    // Catches the signals; needs no event loop yet.
    ExitSignals();
    // Puts back what each signal did before; a signal caught before Watch
    // is raised again.
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    // From the event loop on: each signal that came runs exit (several
    // before the loop came round: once). False when the pipe could not be
    // made: the signals end the process as they did.
    bool Watch(std::function<void()> exit);

private:
    struct Kept {
        int signal;
        struct sigaction before;
    };

    void Catch();
    void Arrived();

    std::function<void()> exit_;
    int readFd_ = -1;
    int writeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<Kept> kept_;
};

} // namespace tq
