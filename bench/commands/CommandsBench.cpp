// Real-time cost of the apply task's device traffic, and of the read-back
// that checks what the mouse kept (macro upload, then the
// key tables, settings, DPI level and report rate) against the simulated
// mouse at 1 ms per report each way, with no macros and with 32 macros of 20
// steps, on a thread with the default timer slack and on one with the finest
// (as the device worker runs). Printed against the floor of 2 ms per
// exchange (goal: at most 1.08 with the finest slack).
// Also counts the allocations of building the macro image from loaded steps,
// times the initial read's store calls one transaction per row against one
// per table, and the apply over 0 to 1000 stored macros of 200 steps (goal:
// 1000 within 1.2 x of 32, since only 32 fit in the image).
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/DeviceListener.h"
#include "device/QuietListener.h"
#include "device/sim/SimulatedMouse.h"
#include "mouse/ButtonCode.h"
#include "mouse/MacroImage.h"
#include "mouse/MacroModel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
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

// What the read-back after a write adds: the apply with its check against
// the same apply without, alternating, on the thread the worker runs as;
// once right after a read (the key tables known) and once with the key
// tables changed since. Goal: at most 1.25.
void CheckCost(const char* name, tq::DeviceCommands& commands, bool tablesChanged,
               tq::DataStore& store) {
    constexpr int kRounds = 5;
    std::vector<double> checked;
    std::vector<double> bare;
    int checkedExchanges = 0;
    int bareExchanges = 0;
    std::thread thread([&] {
        (void)tq::UseFinestTimerSlack();
        for (int round = 0; round < kRounds; ++round)
            for (const bool check : {true, false}) {
                (void)commands.DeviceRead(); // what the mouse holds is known again
                if (tablesChanged) {
                    tq::ButtonBinding b;
                    b.profile = 1 + round % 5;
                    b.key_code = 4;
                    b.macro_type = round % 2 == 0 ? 6 : 5;
                    b.macro_value = 125;
                    (void)store.SaveBinding(b);
                }
                commands.CheckWrites(check);
                const Run run = ApplyOnce(commands);
                (check ? checked : bare).push_back(run.ms);
                (check ? checkedExchanges : bareExchanges) = run.exchanges;
            }
    });
    thread.join();
    commands.CheckWrites(true);
    std::sort(checked.begin(), checked.end());
    std::sort(bare.begin(), bare.end());
    const double ratio = checked[kRounds / 2] / bare[kRounds / 2];
    std::printf("%-22s checked write: %d exchanges, median %.1f ms; without the check %d, "
                "%.1f ms; ratio %.3f (goal <= 1.25)\n",
                name, checkedExchanges, checked[kRounds / 2], bareExchanges, bare[kRounds / 2],
                ratio);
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

// The store calls of the initial read: six key tables of nine slots (the
// simulated mouse's defaults, so each slot saves a binding) and the settings
// block. batched: one transaction per table, as the read does now; else one
// per row, as it did before.
double ReadStoreWork(tq::DataStore& store, bool batched) {
    const tq::SimulatedMouse::KeyTable table = tq::SimulatedMouse::DefaultKeyTable();
    const std::u16string_view settings[] = {
        tq::ConfigKey::light_mode,       tq::ConfigKey::report_rate,
        tq::ConfigKey::dpi_index,        tq::ConfigKey::dpi_count,
        tq::ConfigKey::sensor_flag,      tq::ConfigKey::liftoff_height,
        tq::ConfigKey::scroll_flag,      tq::ConfigKey::button_respondtime,
        tq::ConfigKey::sleep_light,      tq::ConfigKey::esports_flag,
        tq::ConfigKey::dpi_flag,         tq::ConfigKey::dpi_group0_value,
        tq::ConfigKey::dpi_group1_value, tq::ConfigKey::dpi_group2_value,
        tq::ConfigKey::dpi_group3_value, tq::ConfigKey::dpi_group4_value,
        tq::ConfigKey::dpi_group5_value, tq::ConfigKey::leftbtn_lock,
        tq::ConfigKey::dpi_group0_rgb,   tq::ConfigKey::dpi_group1_rgb};
    std::vector<tq::MacroDefinition> macros;
    const auto start = Steady::now();
    (void)store.ListMacros(macros);
    for (int32_t profile = 1; profile <= 6; ++profile) {
        std::optional<tq::DataStore::Batch> batch;
        if (batched)
            batch.emplace(store);
        for (int slot = 0; slot < 9; ++slot) {
            const size_t at = 4 * static_cast<size_t>(slot);
            const tq::ButtonCode code = {table[at], table[at + 1], table[at + 2], table[at + 3]};
            (void)tq::DecodeButton(store, slot, code, profile, macros);
        }
        if (batch)
            (void)batch->Finish();
    }
    std::optional<tq::DataStore::Batch> batch;
    if (batched)
        batch.emplace(store);
    int value = 0;
    for (const std::u16string_view key : settings)
        (void)store.KeepConfig(1, key, ++value % 4);
    if (batch)
        (void)batch->Finish();
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void ReadStoreReport(tq::DataStore& store) {
    constexpr int kRuns = 21;
    std::vector<double> rows;
    std::vector<double> tables;
    for (int i = 0; i < kRuns; ++i) { // paired, alternating
        rows.push_back(ReadStoreWork(store, false));
        tables.push_back(ReadStoreWork(store, true));
    }
    std::sort(rows.begin(), rows.end());
    std::sort(tables.begin(), tables.end());
    const double before = rows[kRuns / 2];
    const double after = tables[kRuns / 2];
    std::printf("initial read's store work (54 key slots, 20 settings), median of %d: one "
                "transaction per row (before) %.2f ms, one per table (now) %.2f ms, ratio %.2f\n",
                kRuns, before, after, after / before);
}

std::vector<tq::MacroEvent> Steps(int32_t macroId, int32_t count) {
    std::vector<tq::MacroEvent> steps;
    for (int32_t i = 0; i < count; ++i) {
        tq::MacroEvent e;
        e.macro_id = macroId;
        e.type = i % 2 == 0 ? tq::MacroStep::KeyDown : tq::MacroStep::KeyUp;
        e.value = 65 + (i / 2) % 26;
        e.record_index = i;
        steps.push_back(e);
    }
    return steps;
}

// The apply over more and more stored macros of 200 steps each, on a store
// of its own: only the 32 that fit in the image should cost anything.
void MacroCurve(const std::filesystem::path& folder, tq::DeviceLink& link,
                tq::DeviceListener& window) {
    tq::DataStore store;
    if (!store.OpenStore(tq::FromUtf8(folder.string() + "/"), u"curve"))
        return;
    (void)store.RefreshProfileList([](int32_t id) { return tq::Format(u"%d", id); });
    tq::DeviceCommands commands(link, store, window);
    double at32 = 0;
    int32_t stored = 0;
    for (const int32_t count : {0, 32, 100, 300, 1000}) {
        for (; stored < count; ++stored)
            store.AddMacroEvents(Steps(store.AddMacro(tq::Format(u"macro %d", stored + 1)), 200));
        const Run median = MedianOnThread(commands, true);
        link.SetOpened(false);
        const Run alone = MedianOnThread(commands, true);
        link.SetOpened(true);
        if (count == 32)
            at32 = median.ms;
        std::printf("apply, %4d x 200 steps: %3d exchanges, median %.1f ms (store and image %.1f "
                    "ms)",
                    count, median.exchanges, median.ms, alone.ms);
        if (count > 32)
            std::printf(", %.3f x the apply of 32%s", median.ms / at32,
                        count == 1000 ? " (goal <= 1.2)" : "");
        std::printf("\n");
    }
    (void)store.CloseStore();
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
        tq::QuietListener window;
        tq::DeviceCommands commands(link, store, window);

        ImageAllocations();
        Report("apply, no macros", commands, link);
        CheckCost("check, after a read", commands, false, store);
        CheckCost("check, a table changed", commands, true, store);
        for (int i = 0; i < 32; ++i) {
            const int32_t id = store.AddMacro(tq::Format(u"macro %d", i + 1));
            store.AddMacroEvents(TwentySteps(id));
        }
        Report("apply, 32 x 20 steps", commands, link);
        status = commands.Image().LeftOut().empty() ? 0 : 1;
        ReadStoreReport(store);
        MacroCurve(folder, link, window);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
