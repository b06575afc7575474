// Time as a parameter: every sleep and tick count of the device code goes
// through a Clock, so tests run multi-second retry ladders in virtual time.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace tq {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic clock (the tick count).
    virtual uint64_t NowMs() = 0;
    // Waits for about ms milliseconds.
    virtual void SleepMs(uint32_t ms) = 0;
};

// The steady clock of the machine; sleeps to within about a millisecond.
class SystemClock final : public Clock {
public:
    uint64_t NowMs() override;
    void SleepMs(uint32_t ms) override;
    static SystemClock& Instance();
};

// Sets the calling thread's timer slack to the smallest the system allows
// (1 ns), so that its sleeps and time-outs end when they are due rather than
// up to the default 50 us later. False where the system has no such setting.
bool UseFinestTimerSlack();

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

} // namespace tq
