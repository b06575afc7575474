#include "device/ThreadBasic.h"

#include <chrono>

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
        std::lock_guard endGuard(endMutex_);
        ended_ = false;
    }
    stopRequested_ = false;
    running_ = true;
    thread_ = std::thread(&CThreadBasic::ThreadProcedure, this);
    threadId_ = thread_.get_id();
    return true;
}

bool CThreadBasic::Stop(uint32_t waitMs) {
    stopRequested_ = true;
    running_ = false;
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
    stopRequested_ = true;
    running_ = false;
    if (threadId_.load() == std::this_thread::get_id())
        return; // a pass cannot wait for its own end
    std::lock_guard guard(threadMutex_);
    if (thread_.joinable())
        thread_.join();
}

void CThreadBasic::ThreadProcedure() {
    if (looping_) {
        while (running_) {
            run();
            if (!running_)
                break; // no pause before ending: the window is waiting
            clock_.SleepMs(interval_);
        }
    } else {
        run();
    }
    running_ = false;
    {
        std::lock_guard guard(endMutex_);
        ended_ = true;
    }
    endedSignal_.notify_all();
}

} // namespace tq
