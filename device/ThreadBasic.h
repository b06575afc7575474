// CThreadBasic: a thread object with one virtual operation, run (one pass),
// called every interval milliseconds while the thread runs.
//
// Stopping is staged and bounded: Stop clears the running flag and waits a
// bounded time for the thread to end, so a window can close promptly; a pass
// that is still busy then keeps running until it returns. Join waits for that
// without limit. The thread must always be joined before the objects that run
// uses are destroyed: a derived class calls Join() first thing in its own
// destructor (the base destructor joins too, but by then the derived part is
// gone, so that is only a last resort for a thread that has already ended).
//
// Pauses and the start tick go through a Clock. With a TestClock a pause
// returns at once, so tests drive single passes by calling the derived pass
// themselves rather than starting the thread. With the system clock the
// pause ends early when Wake() is called (work arrived, or a stop): the
// pause keeps an idle thread cheap, not a busy one slow.
//
// The thread runs with the finest timer slack the system allows, so its
// short waits end when they are due.
#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tq {

class CThreadBasic {
public:
    static constexpr uint32_t kIntervalMs = 30;
    static constexpr uint32_t kStopWaitMs = 1000;

    explicit CThreadBasic(Clock& clock);
    virtual ~CThreadBasic();
    CThreadBasic(const CThreadBasic&) = delete;
    CThreadBasic& operator=(const CThreadBasic&) = delete;

    // Starts the thread when it is not running: interval 30 ms, the start
    // tick taken now, running set. With looping clear the thread makes a
    // single pass and ends. A thread left over from a Stop that timed out is
    // joined first. False when the thread is already running.
    bool Start(bool looping = true);
    // Clears running and waits up to waitMs (steady time) for the thread to
    // end. True when it ended (it is joined then); false when a pass is still
    // busy: call Join() before destroying what run uses.
    [[nodiscard]] bool Stop(uint32_t waitMs = kStopWaitMs);
    // Clears running and waits, without limit, for the thread to end. Does
    // nothing when called from the thread itself or when no thread exists.
    void Join();
    // Any thread: the pause after the current pass is cut short (with the
    // system clock) or, when no pause is under way, the next one is skipped.
    void Wake();
    // Called by Stop and Join on the stopping thread once running is clear,
    // so that what the pass waits on (a read, a queue) can be woken. Set it
    // before the thread starts; an empty function for none.
    void SetStopHook(std::function<void()> hook);

    [[nodiscard]] bool IsRunning() const { return running_; }
    // Set from Stop or Join until the next Start: a long pass may cut short
    // what it has left to do.
    [[nodiscard]] bool StopRequested() const { return stopRequested_; }
    [[nodiscard]] bool IsLooping() const { return looping_; }
    [[nodiscard]] uint32_t Interval() const { return interval_; }
    [[nodiscard]] uint64_t StartTick() const { return startTick_; }

protected:
    // One pass of the thread.
    virtual void run() = 0;

private:
    void ThreadProcedure();
    void Pause();
    void RequestStop();

    Clock& clock_;
    std::atomic<bool> running_{false};
    std::atomic<bool> looping_{true};
    std::atomic<bool> stopRequested_{false};
    std::atomic<uint32_t> interval_{kIntervalMs};
    std::atomic<uint64_t> startTick_{0};

    std::mutex endMutex_; // guards ended_
    std::condition_variable endedSignal_;
    bool ended_ = true; // the stop event: set by the thread as it ends

    std::mutex pauseMutex_; // guards woken_ and stopHook_
    std::condition_variable pauseSignal_;
    bool woken_ = false;
    std::function<void()> stopHook_;

    std::mutex threadMutex_; // guards thread_ (Start, Stop and Join take turns)
    std::thread thread_;
    std::atomic<std::thread::id> threadId_{};
};

} // namespace tq
