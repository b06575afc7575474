// Ending the program from the window: Close while no tray icon is shown,
// the tray menu's Exit, the instance socket's exit request. Two promises:
// a write to the mouse that runs or waits in the queue is never cut short
// (the exit waits for it with the wait dialog shown), and changes the
// mouse does not have are not lost unasked: the user writes them, leaves
// without writing, or cancels. A write chosen here ends the program only
// when it went through whole; otherwise its outcome shows and the window
// stays. Requests that arrive while one is under way change nothing.
//
// User-interface thread only.
#pragma once
#include "device/DeviceCommands.h"
#include <cstdint>
#include <functional>

namespace tq {

inline constexpr int kTextCloseUnsentQuestion = 838;
inline constexpr int kTextCloseUnsentTitle = 839;

class CloseRequest {
public:
    struct Window {
        // Changes of any profile that no completed write has sent.
        std::function<bool()> anyPending;
        // Runs the wait dialog until every write task queued or running now
        // has ended; returns at once when there is none.
        std::function<void()> waitForWrites;
        // The Apply write with the wait dialog.
        std::function<void()> apply;
        // The question: 1 write, kAnswerLeave, 2 cancel.
        std::function<int()> ask;
        std::function<void()> exit;
    };

    explicit CloseRequest(Window window) : window_(std::move(window)) {}

    void Exit();
    // The outcome of an Apply write (message 1714); true when it ended the
    // program, so nothing more is to be shown.
    bool ApplyDone(const DeviceResult& outcome);
    // The Apply write was dropped for want of a mouse.
    void ApplyDropped();
    // An Apply chosen here waits for its outcome.
    [[nodiscard]] bool WaitsForApply() const { return exitAfterApply_; }

private:
    Window window_;
    bool closing_ = false;
    bool exitAfterApply_ = false;
};

} // namespace tq
