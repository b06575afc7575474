#include "platform/Clock.h"

#include <chrono>
#include <thread>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace tq {

uint64_t SystemClock::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepMs(uint32_t ms) {
    // nanosleep on Linux already wakes within well under a millisecond; the
    // timer-resolution calls other systems need have no counterpart here.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool UseFinestTimerSlack() {
#if defined(__linux__)
    return prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
#else
    return false;
#endif
}

SystemClock& SystemClock::Instance() {
    static SystemClock clock;
    return clock;
}

} // namespace tq
