// Real-time cost of the command exchange against the simulated mouse:
//  1. 1,000 answered exchanges at 1 ms per report each way, against the
//     2 ms floor of one request and one answer and against a bare loop of
//     the same waits with no application code, on a thread with the
//     system's default timer slack and on one with the finest slack (as the
//     device worker runs). Exchanges and bare loop take turns in blocks on
//     the same thread, so a busy machine slows both alike;
//  2. one exchange the mouse never answers, against the 4.1 s its waits and
//     read time-outs add up to, to show how far the real sleeps overshoot.
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

// The waits of one exchange and nothing else, as the simulated mouse makes
// them: the write's sleep of 1 ms, then a wait on a condition variable until
// the millisecond the answer is due, 1 ms after the write.
double BareLoop(tq::Clock& clock, int count) {
    std::mutex mutex;
    std::condition_variable never;
    const auto start = Steady::now();
    for (int i = 0; i < count; ++i) {
        clock.SleepMs(1);
        const uint64_t due = clock.NowMs() + 1;
        std::unique_lock lock(mutex);
        for (uint64_t now = clock.NowMs(); now < due; now = clock.NowMs())
            never.wait_for(lock, std::chrono::milliseconds(due - now));
    }
    return MsSince(start) / count;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Paired {
    Mean exchanges;
    double bareMs = 0;
    double ratio = 0; // median of the blocks' ratios, exchanges to bare loop
};

// Blocks of exchanges and of the bare loop, in turns; which goes first
// alternates too.
Paired PairedRun(tq::DeviceLink& link, tq::Clock& clock, int count, int blocks) {
    Paired p;
    std::vector<double> ratios;
    for (int b = 0; b < blocks; ++b) {
        double bare = 0;
        if (b % 2 == 1)
            bare = BareLoop(clock, count / blocks);
        const Mean m = AnsweredExchanges(link, count / blocks);
        if (b % 2 == 0)
            bare = BareLoop(clock, count / blocks);
        p.exchanges.answered += m.answered;
        p.exchanges.ms += m.ms / blocks;
        p.bareMs += bare / blocks;
        ratios.push_back(m.ms / bare);
    }
    p.ratio = Median(ratios);
    return p;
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
    constexpr int kBlocks = 10;
    int answered = 0;
    for (const bool finest : {false, true}) {
        const Paired p =
            OnThread(finest, [&] { return PairedRun(link, clock, kExchanges, kBlocks); });
        answered += p.exchanges.answered;
        std::printf("answered exchange, %s timer slack: %d of %d answered, mean %.3f ms, "
                    "ratio to the 2 ms floor %.3f%s\n",
                    finest ? "finest " : "default", p.exchanges.answered, kExchanges,
                    p.exchanges.ms, p.exchanges.ms / 2.0, finest ? " (goal <= 1.05)" : "");
        std::printf("  bare loop of the same waits: mean %.3f ms, ratio to the floor %.3f; "
                    "exchange to bare loop %.3f%s\n",
                    p.bareMs, p.bareMs / 2.0, p.ratio, finest ? " (goal <= 1.0)" : "");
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
