// Real-time cost of the command exchange against the simulated mouse:
//  1. 1,000 answered exchanges at 1 ms per report each way, against the
//     2 ms floor of one request and one answer and against a bare loop of
//     the same waits with no application code, on a thread with the
//     system's default timer slack and on one with the finest slack (as the
//     device worker runs). Exchanges and bare loop take turns in blocks on
//     the same thread, so a busy machine slows both alike;
//  2. one exchange the mouse never answers, against the 4.1 s its waits and
//     read time-outs add up to, to show how far the real sleeps overshoot;
//  3. the device read and the apply (macro upload and write all, with the
//     read-back) against a mouse whose answers hold zeros or arbitrary
//     bytes in bytes 2 to 7, in turns with one that repeats its requests
//     there: a mouse that promises only the command code must cost no more.
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/QuietListener.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// One simulated mouse with its own link and commands over a shared store.
struct Rig {
    Rig(tq::Clock& clock, tq::SimAnswerHeader header, tq::DataStore& store)
        : mouse(std::make_shared<tq::SimulatedMouse>(clock)), link(mouse, clock),
          commands(link, store, window) {
        mouse->SetLatencyMs(1);
        mouse->SetAnswerHeader(header);
        mouse->Plug(tq::SimInterface::Wired);
        link.SetActiveType(101);
        link.Refresh({{0x1209, 0x000A, u"", 101, tq::kModeWired}});
    }
    std::shared_ptr<tq::SimulatedMouse> mouse;
    tq::DeviceLink link;
    tq::QuietListener window;
    tq::DeviceCommands commands;
};

struct Composite {
    double readMs = 0;
    double applyMs = 0;
    int unanswered = 0;
};

Composite TimeComposites(Rig& rig) {
    Composite c;
    auto start = Steady::now();
    c.unanswered += rig.commands.DeviceRead().unanswered;
    c.readMs = MsSince(start);
    start = Steady::now();
    c.unanswered += rig.commands.MacroUpload().unanswered;
    c.unanswered += rig.commands.WriteAll().unanswered;
    c.applyMs = MsSince(start);
    return c;
}

// Each header against the repeating mouse, in turns and on the finest
// slack; the medians of the rounds. false when an exchange went unanswered.
bool CompositesPerHeader(tq::Clock& clock, tq::DataStore& store) {
    constexpr int kRounds = 9;
    bool answered = true;
    for (const tq::SimAnswerHeader header :
         {tq::SimAnswerHeader::Zero, tq::SimAnswerHeader::Arbitrary}) {
        std::vector<double> readRatios, applyRatios, readMs, applyMs;
        OnThread(true, [&] {
            Rig reference(clock, tq::SimAnswerHeader::Repeated, store);
            Rig other(clock, header, store);
            for (int round = 0; round < kRounds; ++round) {
                const bool otherFirst = round % 2 == 1;
                const Composite a = TimeComposites(otherFirst ? other : reference);
                const Composite b = TimeComposites(otherFirst ? reference : other);
                const Composite& ref = otherFirst ? b : a;
                const Composite& got = otherFirst ? a : b;
                answered = answered && ref.unanswered == 0 && got.unanswered == 0;
                readMs.push_back(got.readMs);
                applyMs.push_back(got.applyMs);
                readRatios.push_back(got.readMs / ref.readMs);
                applyRatios.push_back(got.applyMs / ref.applyMs);
            }
            return 0;
        });
        std::printf("answer bytes 2 to 7 %s: device read median %.2f ms, %.3f x the repeating "
                    "mouse's; apply median %.2f ms, %.3f x (goal <= 1.05 each)\n",
                    tq::SimAnswerHeaderName(header), Median(readMs), Median(readRatios),
                    Median(applyMs), Median(applyRatios));
    }
    return answered;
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

    std::string pattern = (std::filesystem::temp_directory_path() / "tq-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::filesystem::create_directories(folder / "db");
    bool composites = false;
    {
        tq::DataStore store;
        if (store.OpenStore(tq::FromUtf8(folder.string() + "/"), u"bench")) {
            (void)store.RefreshProfileList([](int32_t id) { return tq::Format(u"%d", id); });
            composites = CompositesPerHeader(clock, store);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return answered == 2 * kExchanges && !result && composites ? 0 : 1;
}
