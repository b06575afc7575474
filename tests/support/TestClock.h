// The clock of tests, benchmarks and fuzz targets: time that passes only
// when they say so.
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace tq {

// Virtual time for tests: a sleep advances the time at once and is recorded.
// Other parties (a simulated device, a read with a time-out) may advance it
// too through Advance().
class TestClock final : public Clock {
public:
    explicit TestClock(uint64_t startMs = 1000) : now_(startMs) {}
    uint64_t NowMs() override;
    void SleepMs(uint32_t ms) override;
    void Advance(uint64_t ms);
    // Every SleepMs argument so far, in order.
    std::vector<uint32_t> Sleeps() const;
    void ClearSleeps();

private:
    mutable std::mutex mutex_;
    uint64_t now_;
    std::vector<uint32_t> sleeps_;
};

inline uint64_t TestClock::NowMs() {
    std::lock_guard lock(mutex_);
    return now_;
}
inline void TestClock::SleepMs(uint32_t ms) {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(ms);
    now_ += ms;
}
inline void TestClock::Advance(uint64_t ms) {
    std::lock_guard lock(mutex_);
    now_ += ms;
}
inline std::vector<uint32_t> TestClock::Sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
}
inline void TestClock::ClearSleeps() {
    std::lock_guard lock(mutex_);
    sleeps_.clear();
}

} // namespace tq
