// Real-time cost of the apply task's device traffic (macro upload, then the
// key tables, settings, DPI level and report rate) against the simulated
// mouse at 1 ms per report each way, with no macros and with 32 macros of 20
// steps, on a thread with the default timer slack and on one with the finest
// (as the device worker runs). Printed against the floor of 2 ms per
// exchange (goal: at most 1.08 with the finest slack).
// Also counts the allocations of building the macro image from loaded steps.
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceWindow.h"
#include "device/MacroImage.h"
#include "device/sim/SimulatedMouse.h"
#include "macros/MacroModel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<long> gAllocations{0};

} // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Steady = std::chrono::steady_clock;

class NullWindow final : public tq::DeviceWindow {
public:
    int32_t CurrentProfile() const override { return 1; }
    void SetBatteryInfo(int32_t, int32_t) override {}
    void SetVersionLabel(int, std::u16string_view) override {}
    void SetCurrentLightMode(int32_t) override {}
    void SelectLightMode(int32_t) override {}
    void SelectDpiLevel(int32_t) override {}
    void CheckReportRate(int32_t) override {}
    void RefreshProfileList() override {}
    void RefreshKeyPage() override {}
    void RefreshMacroList() override {}
    void RefreshPerformancePage() override {}
    void MacrosLeftOut(const std::vector<int32_t>&) override {}
};

std::vector<tq::MacroEvent> TwentySteps(int32_t macroId) {
    std::vector<tq::MacroEvent> steps;
    for (int32_t i = 0; i < 20; ++i) {
        tq::MacroEvent e;
        e.macro_id = macroId;
        e.type = i % 2 == 0 ? tq::MacroStep::KeyDown : tq::MacroStep::KeyUp;
        e.value = 65 + (i / 2) % 26;
        e.record_index = i;
        steps.push_back(e);
    }
    return steps;
}

struct Run {
    int exchanges = 0;
    int unanswered = 0;
    double ms = 0;
};

Run ApplyOnce(tq::DeviceCommands& commands) {
    const auto start = Steady::now();
    const tq::DeviceResult upload = commands.MacroUpload();
    const tq::DeviceResult write = commands.WriteAll();
    const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
    return {upload.exchanges + write.exchanges, upload.unanswered + write.unanswered, ms};
}

Run Median(tq::DeviceCommands& commands) {
    constexpr int kRepeats = 5;
    std::vector<Run> runs;
    for (int i = 0; i < kRepeats; ++i)
        runs.push_back(ApplyOnce(commands));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return runs[kRepeats / 2];
}

// The median on a thread of its own, with the finest timer slack when asked.
Run MedianOnThread(tq::DeviceCommands& commands, bool finestSlack) {
    Run run;
    std::thread thread([&] {
        if (finestSlack)
            (void)tq::UseFinestTimerSlack();
        run = Median(commands);
    });
    thread.join();
    return run;
}

// The apply task with the mouse present, then the same with no device: the
// second run is the store reads and image building alone.
void Report(const char* name, tq::DeviceCommands& commands, tq::DeviceLink& link) {
    for (const bool finest : {false, true}) {
        const Run median = MedianOnThread(commands, finest);
        link.SetOpened(false);
        const Run alone = MedianOnThread(commands, finest);
        link.SetOpened(true);
        const double floor = 2.0 * median.exchanges;
        std::printf("%-22s %s slack: %3d exchanges (%d unanswered), median %.1f ms of 5 runs, "
                    "floor %.0f ms, ratio %.3f%s; store and image %.1f ms, traffic alone ratio "
                    "%.3f\n",
                    name, finest ? "finest " : "default", median.exchanges, median.unanswered,
                    median.ms, floor, median.ms / floor, finest ? " (goal <= 1.08)" : "", alone.ms,
                    (median.ms - alone.ms) / floor);
    }
}

void ImageAllocations() {
    std::vector<std::vector<tq::MacroEvent>> steps;
    for (int32_t id = 1; id <= 32; ++id)
        steps.push_back(TwentySteps(id));
    std::vector<tq::MacroImageInput> inputs;
    for (int32_t id = 1; id <= 32; ++id)
        inputs.push_back({id, steps[static_cast<size_t>(id - 1)]});
    tq::MacroImage image;
    const long before = gAllocations.load();
    const auto start = Steady::now();
    image.Build(inputs);
    const double us = std::chrono::duration<double, std::micro>(Steady::now() - start).count();
    std::printf("image of 32 x 20 steps: %zu bytes, %zu chunks, built in %.1f us with %ld "
                "allocations\n",
                image.Length(), image.ChunkCount(), us, gAllocations.load() - before);
}

} // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-bench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::filesystem::create_directories(folder / "db");

    int status = 0;
    {
        tq::DataStore store;
        if (!store.OpenStore(tq::FromUtf8(folder.string() + "/"), u"bench"))
            return 1;
        (void)store.RefreshProfileList([](int32_t id) { return tq::Format(u"%d", id); });

        tq::Clock& clock = tq::SystemClock::Instance();
        auto mouse = std::make_shared<tq::SimulatedMouse>(clock);
        mouse->SetLatencyMs(1);
        mouse->Plug(tq::SimInterface::Wired);
        tq::DeviceLink link(mouse, clock);
        link.SetActiveType(101);
        link.Refresh({{0x1209, 0x000A, u"", 101, tq::kModeWired}});
        NullWindow window;
        tq::DeviceCommands commands(link, store, window);

        ImageAllocations();
        Report("apply, no macros", commands, link);
        for (int i = 0; i < 32; ++i) {
            const int32_t id = store.AddMacro(tq::Format(u"macro %d", i + 1));
            store.AddMacroEvents(TwentySteps(id));
        }
        Report("apply, 32 x 20 steps", commands, link);
        status = commands.Image().LeftOut().empty() ? 0 : 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
