// The device worker against the simulated mouse, a real store in a temp
// folder and the shipped catalogue: task order, the task table's sequences,
// dropped tasks without a device, the initial-read flag, the write outcome
// of the write-done report, the status poll, and stopping the thread mid-task.
#include "DeviceFixture.h"
#include "WorkerDoubles.h"

#include "device/DeviceCatalogue.h"
#include "device/DeviceWorker.h"
#include "mouse/EmojiTyping.h"
#include "mouse/MacroModel.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace tq::test {
namespace {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;
using T = DeviceTask;

// A wired mouse plugged in, found by the window's start-up refresh.
class WorkerRig {
public:
    explicit WorkerRig(Clock& clock, SimAnswerHeader header = SimAnswerHeader::Repeated)
        : clock(clock) {
        mouse->SetAnswerHeader(header);
        mouse->Plug(SimInterface::Wired);
        link.SetActiveType(kActiveDeviceType);
        host.Runs(worker);
    }
    ~WorkerRig() { host.Join(); }

    // The start-up part of the window: the store opened and the device state
    // refreshed on the user-interface thread.
    void Ready() {
        OpenFreshStore(store, folder);
        window.ApplyDeviceState(RefreshDeviceState(modes, link));
        ASSERT_TRUE(window.DevicePresent());
        Forget();
    }
    void Forget() {
        window.Clear();
        mouse->ClearIoLog();
    }

    void Run(DeviceTask task) {
        worker.Queue(task);
        worker.RunOnePass();
    }

    // The command code of every request the mouse received.
    Bytes Codes() const {
        Bytes out;
        for (const SimIoEvent& e : mouse->IoLog()) {
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65)
                out.push_back(e.bytes[2]);
        }
        return out;
    }

    Clock& clock;
    TempDataFolder folder;
    DataStore store;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    RecordingWorkerWindow window{clock};
    RecordingTextOutput text{clock};
    std::vector<DeviceInfo> modes = LoadCatalogue(TQ_SOURCE_DIR "/resources").modes;
    WorkerHost host{clock};
    DeviceWorker worker{link, store, window, text, clock, modes, host};
};

// The requests of the composite operations (no macros stored).
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
const Bytes kDeviceRead = Concat({{0x30}, Bytes(6, 0x08), {0x0E}});
// The writes, then the read-back that checks what the mouse kept: the
// settings block, and no key table, as each is sent as the initial read
// found it.
const Bytes kWriteCheck = {0x0E};
const Bytes kWriteAll = Concat({Bytes(5, 0x09), {0x0F, 0x22, 0x23}, kWriteCheck});
const Bytes kMacroUpload = {0x0D, 0x0D, 0x10};
const Calls kReadAllCalls = {"profiles", "battery 80 0", "bindings 0", "macros", "settings 1"};
const Calls kVersionsWithCommand = {"label0", "label1", "label0"};

Calls Join(std::initializer_list<Calls> parts) {
    Calls out;
    for (const Calls& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class WorkerTest : public ::testing::Test, public AnswerHeaderParam {
protected:
    void SetUp() override { rig.Ready(); }

    TestClock clock;
    WorkerRig rig{clock, GetParam()};
};
TQ_FOR_EACH_ANSWER_HEADER(WorkerTest);

// Each task after a completed initial read: what the window is asked to do,
// in order, and what the mouse receives.
TEST(WorkerTasks, EachTaskRunsItsSequenceInTheTableOrder) {
    struct Case {
        DeviceTask task;
        Calls calls;
        Bytes codes;
        bool closes;
    };
    const Case cases[] = {
        {T::InitialRead, Join({kReadAllCalls, kVersionsWithCommand}), Concat({kDeviceRead, {0x03}}),
         false},
        {T::DeviceArrived, Join({{"battery 0 2", "state 0"}, kReadAllCalls, kVersionsWithCommand}),
         Concat({kDeviceRead, {0x03}}), false},
        {T::DeviceRemoved, Join({{"battery 0 2", "state 0"}, kReadAllCalls, {"label0", "label1"}}),
         kDeviceRead, false},
        {T::ProfileSwitched,
         {"profiles", "bindings 0", "macros", "settings 1", "end wait"},
         {},
         true},
        {T::ApplyAll, {"end wait", "1714 1"}, Concat({kMacroUpload, kWriteAll}), true},
        {T::ReadAll,
         {"battery 80 0", "bindings 0", "settings 1", "macros", "end wait"},
         kDeviceRead,
         true},
        {T::SendLightMode, {"end wait"}, {0x21}, true},
        {T::SendDpiLevel, {"end wait"}, {0x22}, true},
        {T::WriteDefaults,
         {"defaults written", "end wait", "1714 2"},
         Concat({kWriteAll, {0x21}}),
         true},
        {T::FactoryReset,
         {"profiles", "bindings 1", "macros", "settings 1", "battery 80 0", "reset applied",
          "defaults written", "reset done 12 0"},
         Concat({kMacroUpload, Bytes(5, 0x09), {0x0F, 0x21}, kWriteCheck, {0x30}}),
         false},
    };
    for (const auto& [header, c] : EachHeader(cases)) {
        SCOPED_TRACE(testing::Message() << "task " << TaskCode(c.task) << ", answer header "
                                        << SimAnswerHeaderName(header));
        TestClock caseClock;
        WorkerRig r(caseClock, header);
        r.Ready();
        r.Run(DeviceTask::InitialRead);
        if (c.task == DeviceTask::InitialRead)
            r.worker.ClearInitialRead();
        r.Forget();
        caseClock.ClearSleeps();

        r.Run(c.task);
        EXPECT_EQ(r.window.Calls(), c.calls);
        EXPECT_EQ(r.Codes(), c.codes);
        if (c.closes) {
            EXPECT_EQ(caseClock.Sleeps().back(), kClosingPauseMs);
        }
        if (c.task == DeviceTask::DeviceArrived) {
            EXPECT_EQ(caseClock.Sleeps().front(), kArrivalWaitMs);
        }
        for (const auto& posted : r.window.Posted())
            EXPECT_EQ(posted.atMs - r.window.WaitEndedAt(), kClosingPauseMs);
        EXPECT_TRUE(r.worker.QueuedTasks().empty());
    }
}

TEST_P(WorkerTest, CodesQueuedFasterThanPassesAllRunInOrder) {
    const std::vector<DeviceTask> queued = {
        T::SendLightMode,   T::SendDpiLevel,    T::SendLightMode, T::ReadAll,
        T::ProfileSwitched, T::ProfileSwitched, T::SendDpiLevel};
    for (DeviceTask task : queued)
        rig.worker.Queue(task);
    EXPECT_EQ(rig.worker.QueuedTasks(), queued);
    for (size_t pass = 0; pass < queued.size(); ++pass)
        rig.worker.RunOnePass();

    EXPECT_EQ(rig.Codes(), Concat({{0x21, 0x22, 0x21}, kDeviceRead, {0x22}}));
    const Calls calls = rig.window.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "profiles"), 2); // the profile switch twice
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "end wait"), 7);
    EXPECT_TRUE(rig.worker.QueuedTasks().empty());
}

// A hot-plug storm: a notification's code already waiting is not queued
// again (each refresh enumerates afresh); codes the user queues all stay.
TEST_P(WorkerTest, DeviceNotificationsDoNotPileUp) {
    std::vector<uint64_t> numbers;
    for (DeviceTask task : {T::DeviceArrived, T::DeviceRemoved, T::DeviceArrived, T::DeviceRemoved,
                            T::DeviceArrived, T::ApplyAll, T::ApplyAll, T::DeviceRemoved})
        numbers.push_back(rig.worker.Queue(task));
    EXPECT_EQ(rig.worker.QueuedTasks(), (std::vector<DeviceTask>{T::DeviceArrived, T::DeviceRemoved,
                                                                 T::ApplyAll, T::ApplyAll}));
    EXPECT_EQ(numbers, (std::vector<uint64_t>{1, 2, 1, 2, 1, 3, 4, 2}));
    rig.worker.RunOnePass(); // the arrival taken: the next one queues again
    EXPECT_EQ(rig.worker.Queue(T::DeviceArrived), 5u);
    EXPECT_EQ(rig.worker.QueuedTasks(), (std::vector<DeviceTask>{T::DeviceRemoved, T::ApplyAll,
                                                                 T::ApplyAll, T::DeviceArrived}));
}

TEST_P(WorkerTest, WithoutADeviceOnlyArrivalAndRemovalRun) {
    rig.mouse->Unplug(SimInterface::Wired);
    rig.Run(DeviceTask::DeviceRemoved);
    EXPECT_EQ(rig.window.Calls(), Join({{"battery 0 2", "state -1", "profiles", "bindings 0",
                                         "macros", "settings 1", "label0", "label1"}}));
    EXPECT_EQ(ToUtf8(rig.window.Label(0)), "0.0.0");
    EXPECT_FALSE(rig.window.DevicePresent());
    rig.Forget();

    for (DeviceTask task :
         {T::InitialRead, T::ProfileSwitched, T::ApplyAll, T::ReadAll, T::SendLightMode,
          T::SendDpiLevel, T::WriteDefaults, T::FactoryReset, static_cast<DeviceTask>(4)}) {
        rig.Run(task);
        EXPECT_TRUE(rig.window.Calls().empty()) << "task " << TaskCode(task);
        EXPECT_TRUE(rig.worker.QueuedTasks().empty()) << "task " << TaskCode(task);
    }
    EXPECT_TRUE(rig.mouse->IoLog().empty());
    EXPECT_FALSE(rig.worker.InitialReadDone()); // the initial read was dropped
    // Each one told, so that a wait dialog opened for it can end.
    EXPECT_EQ(rig.window.Dropped(),
              (std::vector<DeviceTask>{T::InitialRead, T::ProfileSwitched, T::ApplyAll, T::ReadAll,
                                       T::SendLightMode, T::SendDpiLevel, T::WriteDefaults,
                                       T::FactoryReset, static_cast<DeviceTask>(4)}));

    // Plugged again: the arrival reads, then makes up the initial read.
    rig.mouse->Plug(SimInterface::Wired);
    clock.ClearSleeps();
    rig.Run(DeviceTask::DeviceArrived);
    EXPECT_EQ(clock.Sleeps().front(), kArrivalWaitMs);
    EXPECT_TRUE(rig.window.DevicePresent());
    EXPECT_EQ(rig.Codes(), Concat({kDeviceRead, {0x03}, kDeviceRead, {0x03}}));
    EXPECT_TRUE(rig.worker.InitialReadDone());
}

// A wait for the initial read follows the hook: it runs after each task's
// last window call, never after an idle pass, and no longer once cleared.
TEST_P(WorkerTest, TaskEndHookFollowsEachTaskAndNoPoll) {
    std::vector<size_t> seen; // the window calls made when the hook ran
    rig.worker.SetTaskEndHook([&] { seen.push_back(rig.window.Calls().size()); });
    rig.Run(DeviceTask::InitialRead);
    const size_t read = rig.window.Calls().size();
    rig.worker.RunOnePass(); // nothing queued: the status poll
    rig.Run(DeviceTask::SendDpiLevel);
    const size_t sent = rig.window.Calls().size();
    rig.worker.SetTaskEndHook({});
    rig.Run(DeviceTask::SendDpiLevel);
    EXPECT_EQ(seen, (std::vector<size_t>{read, sent}));
    EXPECT_GT(read, 0u);
}

TEST_P(WorkerTest, InitialReadRunsOnceUntilTheFlagIsCleared) {
    auto settingsReads = [&] {
        const Bytes codes = rig.Codes();
        rig.Forget();
        return std::count(codes.begin(), codes.end(), 0x0E);
    };
    rig.Run(DeviceTask::InitialRead);
    EXPECT_TRUE(rig.worker.InitialReadDone());
    EXPECT_EQ(settingsReads(), 1);
    rig.Run(DeviceTask::InitialRead);
    EXPECT_EQ(settingsReads(), 0);
    rig.Run(DeviceTask::DeviceArrived);
    EXPECT_EQ(settingsReads(), 1);

    rig.worker.ClearInitialRead(); // as the factory reset does
    rig.Run(DeviceTask::DeviceArrived);
    EXPECT_EQ(settingsReads(), 2);
    EXPECT_TRUE(rig.worker.InitialReadDone());
}

// The write-done report carries whether the mouse took everything.
TEST(WorkerOutcome, WriteTasksReportWhatWentThrough) {
    struct Case {
        const char* name;
        DeviceTask task;
        std::function<void(WorkerRig&)> arrange;
        int exchanges;
        bool silent; // every exchange unanswered
        size_t leftOut;
    };
    auto macros = [](int count) {
        return [count](WorkerRig& r) {
            for (int i = 0; i < count; ++i) {
                const int32_t id = r.store.AddMacro(Format(u"macro %d", i));
                MacroEvent e;
                e.macro_id = id;
                e.type = MacroStep::KeyUp; // one record: no release added
                e.value = 65;
                (void)r.store.AddMacroEvent(e);
            }
        };
    };
    auto silent = [](WorkerRig& r) { r.mouse->DropNextRequests(1 << 20); };
    const Case cases[] = {
        // Eleven writes and six reads back; a silent mouse is not read back.
        {"apply, all answered", T::ApplyAll, [](WorkerRig&) {}, 11 + 6, false, 0},
        {"apply, mouse silent", T::ApplyAll, silent, 11, true, 0},
        // 32 one-record macros: a 192-byte image, four chunks and the end.
        {"apply, 33 macros", T::ApplyAll, macros(33), 4 + 1 + 8 + 6, false, 1},
        // Write all (five key tables, settings, level, rate), then the light mode.
        {"defaults, all answered", T::WriteDefaults, [](WorkerRig&) {}, 9 + 6, false, 0},
        {"defaults, mouse silent", T::WriteDefaults, silent, 9, true, 0},
    };
    for (const auto& [header, c] : EachHeader(cases)) {
        SCOPED_TRACE(std::string(c.name) + ", answer header " + SimAnswerHeaderName(header));
        TestClock caseClock;
        WorkerRig r(caseClock, header);
        r.Ready();
        c.arrange(r);
        r.Run(c.task);

        const auto posted = r.window.Posted();
        ASSERT_EQ(posted.size(), 1u);
        const DeviceResult& outcome = posted[0].outcome;
        EXPECT_EQ(posted[0].lParam, c.task == T::ApplyAll ? kWriteDoneApply : kWriteDoneDefaults);
        EXPECT_EQ(outcome.exchanges, c.exchanges);
        EXPECT_EQ(outcome.unanswered, c.silent ? c.exchanges : 0);
        EXPECT_EQ(outcome.macrosLeftOut.size(), c.leftOut);
        EXPECT_EQ(AllWentThrough(outcome), !c.silent && c.leftOut == 0);
    }
}

TEST_P(WorkerTest, IdlePassesPollOnlyWhileADeviceIsPresent) {
    rig.mouse->EmitBattery(55, 1);
    clock.Advance(kPollIntervalMs);
    rig.worker.RunOnePass();
    EXPECT_EQ(rig.window.Calls(), Calls{"battery 55 1"});

    // The mouse asks for the active level: the poll queues SendDpiLevel.
    std::array<uint8_t, 64> ask{};
    ask[0] = 0xAA;
    ask[1] = 0xFA;
    ask[8] = 0x10;
    ask[9] = 0xFF;
    rig.mouse->EmitReport(ask);
    clock.Advance(kPollIntervalMs);
    rig.worker.RunOnePass();
    EXPECT_EQ(rig.worker.QueuedTasks(), std::vector<DeviceTask>{DeviceTask::SendDpiLevel});
    rig.mouse->ClearIoLog();
    rig.worker.RunOnePass();
    EXPECT_EQ(rig.Codes(), Bytes{0x22});

    rig.mouse->Unplug(SimInterface::Wired);
    rig.Run(DeviceTask::DeviceRemoved);
    rig.Forget();
    clock.Advance(kPollIntervalMs);
    rig.worker.RunOnePass();
    EXPECT_TRUE(rig.mouse->IoLog().empty());
}

// ---- the thread ---------------------------------------------------------------

// Waits (in steady time, at most 10 s) until done() holds.
bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(WorkerThread, RunsCodesQueuedBeforeAndWhileItRuns) {
    WorkerRig r(SystemClock::Instance());
    r.Ready();
    for (DeviceTask task : {T::SendLightMode, T::SendDpiLevel, T::SendLightMode})
        r.worker.Queue(task);
    ASSERT_TRUE(r.host.Start());
    EXPECT_FALSE(r.host.Start()); // already running
    r.worker.Queue(DeviceTask::ReadAll);
    const Bytes expected = Concat({{0x21, 0x22, 0x21}, kDeviceRead});
    EXPECT_TRUE(Eventually([&] { return r.Codes().size() >= expected.size(); }));
    EXPECT_TRUE(r.host.Stop()); // the poll's read is woken
    EXPECT_FALSE(r.host.IsRunning());
    EXPECT_EQ(r.Codes(), expected);
}

// The worker idle in the status poll's read (virtual time, held at the gate
// in the read's first slice). Returns the read's start.
uint64_t CatchInThePollRead(WorkerRig& r, GateClock& gate) {
    gate.Shut();
    EXPECT_TRUE(r.host.Start());
    gate.AwaitSomeoneWaiting();
    return gate.NowMs();
}

// The last read the mouse saw.
SimIoEvent LastRead(const SimulatedMouse& mouse) {
    SimIoEvent last{SimIoEvent::Kind::Read, 0, 0, 0, {}};
    for (const SimIoEvent& e : mouse.IoLog())
        if (e.kind == SimIoEvent::Kind::Read)
            last = e;
    return last;
}

// A stop asked during the poll's one-second read ends it within a slice,
// and the thread ends without another pause or pass.
TEST(WorkerThread, StopDuringThePollReadJoinsAtOnce) {
    GateClock gate;
    WorkerRig r(gate);
    r.Ready();
    const uint64_t readStart = CatchInThePollRead(r, gate);
    EXPECT_FALSE(r.host.Stop(0)); // asked; the thread is held at the gate
    gate.Open();
    r.host.Join();
    const SimIoEvent read = LastRead(*r.mouse);
    EXPECT_EQ(read.timeout_ms, 1000);
    EXPECT_EQ(read.at_ms, readStart);
    EXPECT_EQ(read.result, 0);
    EXPECT_LE(gate.NowMs() - readStart, 10u); // one slice, not the second
}

// A task queued during the poll's read starts when the read's slice ends,
// without waiting for the read's time-out or the pause between passes.
TEST(WorkerThread, TaskQueuedDuringThePollReadStartsAtOnce) {
    GateClock gate;
    WorkerRig r(gate);
    r.Ready();
    const uint64_t readStart = CatchInThePollRead(r, gate);
    r.worker.Queue(DeviceTask::SendLightMode);
    gate.Open();
    EXPECT_TRUE(Eventually([&] { return !r.Codes().empty(); }));
    EXPECT_TRUE(r.host.Stop());
    uint64_t firstWrite = 0;
    for (const SimIoEvent& e : r.mouse->IoLog())
        if (e.kind == SimIoEvent::Kind::Write && firstWrite == 0)
            firstWrite = e.at_ms;
    EXPECT_EQ(r.Codes().front(), 0x21);
    EXPECT_LE(firstWrite - readStart, 10u);
}

// Without a mouse the idle thread waits on the queue: no pass and no pause
// goes by (virtual time stands still) until a task is queued, which is then
// taken at once.
TEST(WorkerThread, WithoutAMouseTheIdleThreadWaitsForATask) {
    TestClock clock;
    WorkerRig r(clock);
    r.Ready();
    r.mouse->Unplug(SimInterface::Wired);
    r.Run(DeviceTask::DeviceRemoved);
    ASSERT_FALSE(r.window.DevicePresent());
    const uint64_t idleFrom = clock.NowMs();
    ASSERT_TRUE(r.host.Start());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(clock.NowMs() - idleFrom, CThreadBasic::kIntervalMs) << "passes while idle";
    r.worker.Queue(DeviceTask::SendLightMode);
    EXPECT_TRUE(Eventually([&] { return !r.window.Dropped().empty(); }));
    EXPECT_TRUE(r.host.Stop());
    EXPECT_EQ(r.window.Dropped(), std::vector<DeviceTask>{DeviceTask::SendLightMode});
}

// A write task against a mouse that answers nothing: Stop gives up after its
// bounded wait, the task skips what it has left once the exchange in progress
// ends, and Join returns with the thread ended.
TEST(WorkerThread, StopDuringAHangingTaskEndsCleanly) {
    GateClock gate;
    WorkerRig r(gate);
    r.Ready();
    r.mouse->DropNextRequests(1 << 20);
    gate.Shut();
    r.worker.Queue(DeviceTask::ApplyAll);
    ASSERT_TRUE(r.host.Start());
    gate.AwaitSomeoneWaiting(); // inside the macro upload's first exchange

    EXPECT_FALSE(r.host.Stop(50));
    EXPECT_FALSE(r.host.IsRunning());
    gate.Open();
    r.host.Join();

    const Bytes codes = r.Codes();
    EXPECT_FALSE(codes.empty());
    EXPECT_TRUE(std::all_of(codes.begin(), codes.end(), [](uint8_t c) {
        return c == 0x0D || c == 0x10;
    })) << "nothing after the macro upload";
    EXPECT_EQ(r.window.Calls(), Calls{"end wait"});
    EXPECT_TRUE(r.window.Posted().empty());
}

// The thread procedure on its own: a single pass when not looping, and a
// stopped thread can be started again.
TEST(ThreadBasic, SinglePassAndRestart) {
    class Counting final : public CThreadBasic {
    public:
        using CThreadBasic::CThreadBasic;
        ~Counting() override { Join(); }
        std::atomic<int> passes{0};

    protected:
        void run() override { ++passes; }
    };
    Counting thread(SystemClock::Instance());
    EXPECT_TRUE(thread.Stop()); // never started
    ASSERT_TRUE(thread.Start(false));
    thread.Join();
    EXPECT_EQ(thread.passes, 1);
    EXPECT_EQ(thread.Interval(), CThreadBasic::kIntervalMs);

    ASSERT_TRUE(thread.Start());
    EXPECT_TRUE(Eventually([&] { return thread.passes >= 3; }));
    EXPECT_TRUE(thread.Stop());
    EXPECT_FALSE(thread.IsRunning());
}

} // namespace
} // namespace tq::test
