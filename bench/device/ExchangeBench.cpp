// Real-time cost of the command exchange against the simulated mouse:
//  1. 1,000 answered exchanges at 1 ms per report each way, against the
//     2 ms floor of one request and one answer, on a thread with the
//     system's default timer slack and on one with the finest slack (as the
//     device worker runs), paired in this run;
//  2. one exchange the mouse never answers, against the 4.1 s its waits and
//     read time-outs add up to, to show how far the real sleeps overshoot.
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Clock.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using Steady = std::chrono::steady_clock;

double MsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

tq::CommandBuffer BatteryRequest() {
    tq::CommandBuffer b{};
    b[1] = 0x55;
    b[2] = 0x30;
    b[3] = 0xA5;
    b[5] = 0x2E;
    return b;
}

// Runs work on a thread of its own, with the finest timer slack when asked.
template <class Work> auto OnThread(bool finestSlack, Work work) {
    decltype(work()) result{};
    std::thread thread([&] {
        if (finestSlack)
            (void)tq::UseFinestTimerSlack();
        result = work();
    });
    thread.join();
    return result;
}

struct Mean {
    int answered = 0;
    double ms = 0;
};

Mean AnsweredExchanges(tq::DeviceLink& link, int count) {
    Mean m;
    const auto start = Steady::now();
    for (int i = 0; i < count; ++i) {
        tq::CommandBuffer b = BatteryRequest();
        m.answered += link.CommandExchange(b) ? 1 : 0;
    }
    m.ms = MsSince(start) / count;
    return m;
}

} // namespace

int main() {
    tq::Clock& clock = tq::SystemClock::Instance();
    auto mouse = std::make_shared<tq::SimulatedMouse>(clock);
    mouse->Plug(tq::SimInterface::Wired);
    tq::DeviceLink link(mouse, clock);
    link.SetActiveType(101);
    link.Refresh({{0x1209, 0x000A, u"", 101, tq::kModeWired}});

    constexpr int kExchanges = 1000;
    int answered = 0;
    for (const bool finest : {false, true}) {
        const Mean m = OnThread(finest, [&] { return AnsweredExchanges(link, kExchanges); });
        answered += m.answered;
        std::printf("answered exchange, %s timer slack: %d of %d answered, mean %.3f ms, "
                    "ratio to the 2 ms floor %.3f%s\n",
                    finest ? "finest " : "default", m.answered, kExchanges, m.ms, m.ms / 2.0,
                    finest ? " (goal <= 1.05)" : "");
    }

    mouse->DropNextRequests(3);
    const auto ladderStart = Steady::now();
    const bool result = OnThread(true, [&] {
        tq::CommandBuffer b = BatteryRequest();
        return link.CommandExchange(b);
    });
    const double ladder = MsSince(ladderStart);
    // Nominal: 1000 + 100 + 1000 + 1000 + 1000 ms of waits and time-outs,
    // plus three writes of 1 ms each.
    constexpr double kNominal = 4103.0;
    std::printf("unanswered exchange: %s after %.1f ms, nominal %.0f ms, overshoot %.2f ms "
                "(ratio %.4f)\n",
                result ? "true" : "false", ladder, kNominal, ladder - kNominal, ladder / kNominal);
    return answered == 2 * kExchanges && !result ? 0 : 1;
}
