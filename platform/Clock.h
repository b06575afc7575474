// Time as a parameter: every sleep and tick count of the device code goes
// through a Clock, so tests run multi-second retry ladders in virtual time.
#pragma once

#include <cstdint>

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

} // namespace tq
