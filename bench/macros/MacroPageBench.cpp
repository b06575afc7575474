// The macro page over a real store in a temp folder holding 1000 macros of
// 200 steps each, offscreen: the user-interface thread's work of a profile
// switch (the macro list refreshed from the store, the first macro shown,
// the memory meter), of a language switch, and of a step save, each the
// best of several runs and printed against the 16 ms of one frame at 60 Hz
// (goal: each below it). The save is also printed against the same delete
// and 200 inserts straight through the SQLite C API, its statements
// prepared once, run alternately with the page's save on the same file.
#include "macros/MacroIds.h"
#include "macros/MacroModel.h"
#include "macros/MacroPage.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "tests/support/FakePageHost.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"

#include <QApplication>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace tq;
using Steady = std::chrono::steady_clock;

constexpr int kSteps = 200;

constexpr int kMacros = 1000;
constexpr double kFrameMs = 16.0;

double ElapsedUs(const std::function<void()>& body) {
    const auto start = Steady::now();
    body();
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

std::vector<MacroEvent> Steps() {
    std::vector<MacroEvent> steps;
    for (int i = 0; i < kSteps; ++i) {
        const int32_t type = i % 3 == 1   ? MacroStep::Pause
                             : i % 3 == 0 ? MacroStep::KeyDown
                                          : MacroStep::KeyUp;
        const int32_t value = type == MacroStep::Pause ? 40 : 65 + (i / 3) % 26;
        std::u16string text = type == MacroStep::Pause     ? PauseStepText(value)
                              : type == MacroStep::KeyDown ? PressStepText(u"A")
                                                           : ReleaseStepText(u"A");
        steps.push_back({0, 0, type, i, value, 1000 + i / 3, std::move(text)});
    }
    return steps;
}

// The store's replace, by hand: one transaction, statements prepared once.
class RawReplace {
public:
    explicit RawReplace(sqlite3* db) : db_(db) {
        sqlite3_prepare_v2(db, "DELETE FROM t_macrorecord WHERE macro_id = ?", -1, &remove_,
                           nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, "
                           "delay_time) VALUES (?, ?, ?, ?, ?, ?)",
                           -1, &insert_, nullptr);
    }
    ~RawReplace() {
        sqlite3_finalize(remove_);
        sqlite3_finalize(insert_);
    }
    RawReplace(const RawReplace&) = delete;
    RawReplace& operator=(const RawReplace&) = delete;

    void Run(int32_t macroId, const std::vector<MacroEvent>& steps) {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(remove_, 1, macroId);
        sqlite3_step(remove_);
        sqlite3_reset(remove_);
        Insert(macroId, steps);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    void Insert(int32_t macroId, const std::vector<MacroEvent>& steps) {
        for (const MacroEvent& e : steps) {
            const std::string desc = ToUtf8(e.desc);
            sqlite3_bind_int(insert_, 1, macroId);
            sqlite3_bind_int(insert_, 2, e.type);
            sqlite3_bind_int(insert_, 3, e.record_index);
            sqlite3_bind_text(insert_, 4, desc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert_, 5, e.value);
            sqlite3_bind_int(insert_, 6, e.delay_time);
            sqlite3_step(insert_);
            sqlite3_reset(insert_);
        }
    }

private:
    sqlite3* db_;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// 1000 macros of 200 steps, in one transaction through the C API.
void Fill(sqlite3* db, const std::vector<MacroEvent>& steps) {
    RawReplace raw(db);
    sqlite3_stmt* macro = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, "
                       "delay_time) VALUES (?, 0, 1, 1, 0)",
                       -1, &macro, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < kMacros; ++i) {
        const std::string name = "macro " + std::to_string(i + 1);
        sqlite3_bind_text(macro, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(macro);
        sqlite3_reset(macro);
        raw.Insert(static_cast<int32_t>(sqlite3_last_insert_rowid(db)), steps);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(macro);
}

void Print(const char* what, double us) {
    std::printf("%-44s %7.2f ms = %.2f of the %.0f ms frame (goal < 1)\n", what, us / 1000.0,
                us / 1000.0 / kFrameMs, kFrameMs);
}

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    std::filesystem::create_directory(std::filesystem::path(pattern) / "db");
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path folder = MakeTempFolder();
    DataStore store;
    if (!store.OpenStore((folder / "").u16string(), u"bench")) {
        std::fprintf(stderr, "cannot open the store\n");
        return 1;
    }
    const std::vector<MacroEvent> steps = Steps();
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(store.DatabasePath().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        return 1;
    sqlite3_busy_timeout(raw, 5000);
    Fill(raw, steps);

    test::FakePageHost host;
    host.systemWide = true;
    Tessel::MDialog& dialog = host.dialog;
    if (!host.Open(Tessel::kStylePopup))
        return 1;
    auto* container = dialog.Create<Tessel::MTabLayout>(48, {1, 110, 1120, 730});
    TestClock clock;
    {
        MacroPage page(host, store, clock);
        page.Build(*container);
        page.Layout(1121, 780, 1.0f);
        page.RefreshMacroList(); // selects and shows the first macro

        RawReplace reference(raw);
        const int32_t shown = page.Steps().empty() ? 0 : page.Steps().front().macro_id;
        constexpr int kRuns = 15;
        double refresh = 1e300, language = 1e300, save = 1e300, replace = 1e300, rawSave = 1e300;
        const std::vector<MacroEvent> stored = page.Steps();
        // The sides alternate, so a slower stretch of the machine hits both.
        for (int i = 0; i < kRuns; ++i) {
            refresh = std::min(refresh, ElapsedUs([&] { page.RefreshMacroList(); }));
            language = std::min(language, ElapsedUs([&] { page.ApplyLanguage(); }));
            save = std::min(save, ElapsedUs([&] { (void)page.SaveSteps(); }));
            replace = std::min(replace,
                               ElapsedUs([&] { (void)store.ReplaceMacroEvents(shown, stored); }));
            rawSave = std::min(rawSave, ElapsedUs([&] { reference.Run(shown, steps); }));
        }
        std::printf("%d macros of %d steps stored\n", kMacros, kSteps);
        Print("profile switch (macro list, shown macro, meter)", refresh);
        Print("language switch", language);
        Print("step save", save);
        std::printf("the store's replace against raw SQLite's delete and %d inserts (prepared "
                    "once): %.0f us against %.0f us, ratio %.2f; the save's rest is the event "
                    "list and the memory meter\n",
                    kSteps, replace, rawSave, replace / rawSave);
    }
    sqlite3_close(raw);
    (void)store.CloseStore();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
