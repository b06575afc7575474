/*
 * Runs a derived class's pass on its own thread, with a pause between passes that Wake can cut
 * short. Start, Stop and Join share one mutex around the thread object, a second guards the end
 * flag and a third the wake flag and stop hook. A stop clears the running flag first, then calls
 * the hook and Wake, so whatever gets woken already finds the flag clear.
 */
#include "device/ThreadBasic.h"

#include <chrono>
#include <pthread.h>
#include <utility>

namespace tq {

CThreadBasic::CThreadBasic(Clock& clock) : clock_(clock) {}

CThreadBasic::~CThreadBasic() {
    Join();
}

bool CThreadBasic::Start(bool looping) {
    std::lock_guard guard(threadMutex_);
    if (running_)
        return false;
    if (thread_.joinable())
        thread_.join();
    interval_ = kIntervalMs;
    looping_ = looping;
    startTick_ = clock_.NowMs();
    {
        // Cleared before the thread exists; later, it could overwrite the end mark of a short pass
        // and leave Stop waiting its full time.
        std::lock_guard endGuard(endMutex_);
        ended_ = false;
    }
    stopRequested_ = false;
    running_ = true;
    thread_ = std::thread(&CThreadBasic::ThreadProcedure, this);
    threadId_ = thread_.get_id();
    return true;
}

void CThreadBasic::Wake() {
    {
        std::lock_guard guard(pauseMutex_);
        woken_ = true;
    }
    pauseSignal_.notify_all();
}

void CThreadBasic::SetStopHook(std::function<void()> hook) {
    std::lock_guard guard(pauseMutex_);
    stopHook_ = std::move(hook);
}

void CThreadBasic::RequestStop() {
    stopRequested_ = true;
    running_ = false;
    // The hook is copied and called with pauseMutex_ free, so it may itself call Wake.
    std::function<void()> hook;
    {
        std::lock_guard guard(pauseMutex_);
        hook = stopHook_;
    }
    if (hook)
        hook();
    Wake();
}

void CThreadBasic::Pause() {
    std::unique_lock lock(pauseMutex_);
    if (!woken_ && &clock_ == &SystemClock::Instance()) {
        pauseSignal_.wait_for(lock, std::chrono::milliseconds(interval_.load()),
                              [this] { return woken_; });
    } else if (!woken_) {
        // Released for the sleep, so that Wake does not block on the mutex meanwhile.
        lock.unlock();
        clock_.SleepMs(interval_);
        lock.lock();
    }
    // Uses up the wake: one that came during the pass skips this pause only.
    woken_ = false;
}

bool CThreadBasic::Stop(uint32_t waitMs) {
    RequestStop();
    {
        std::unique_lock lock(endMutex_);
        if (!endedSignal_.wait_for(lock, std::chrono::milliseconds(waitMs),
                                   [this] { return ended_; }))
            return false;
    }
    Join();
    return true;
}

void CThreadBasic::Join() {
    RequestStop();
    if (threadId_.load() == std::this_thread::get_id())
        return; // a pass cannot wait for its own end
    std::lock_guard guard(threadMutex_);
    if (thread_.joinable())
        thread_.join();
}

void CThreadBasic::ThreadProcedure() {
    (void)UseFinestTimerSlack();
    (void)pthread_setname_np(pthread_self(), "tq-worker");
    if (looping_) {
        while (running_) {
            run();
            if (!running_)
                break; // no pause before ending: the window is waiting
            Pause();
        }
    } else {
        run();
    }
    // Needed after a single pass, where nothing else has cleared it; Start refuses while it is
    // set.
    running_ = false;
    {
        std::lock_guard guard(endMutex_);
        ended_ = true;
    }
    endedSignal_.notify_all();
}

} // namespace tq
