// The macro page with a 200-step macro over a real store in a temp folder,
// offscreen: Show macro (the event list filled from the store) and Save
// steps (the event list written back), each the best of several runs. The
// save is printed against the same delete and 200 inserts done straight
// through the SQLite C API in one transaction on the same database (goal:
// at most 1.5).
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

// Best of the runs, in microseconds.
double BestUs(int runs, const std::function<void()>& body) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Steady::now();
        body();
        best = std::min(best,
                        std::chrono::duration<double, std::micro>(Steady::now() - start).count());
    }
    return best;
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

// The store's replace, by hand: one transaction, one prepared insert.
void RawReplace(sqlite3* db, int32_t macroId, const std::vector<MacroEvent>& steps) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM t_macrorecord WHERE macro_id = ?", -1, &remove, nullptr);
    sqlite3_bind_int(remove, 1, macroId);
    sqlite3_step(remove);
    sqlite3_finalize(remove);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, "
                       "delay_time) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (const MacroEvent& e : steps) {
        const std::string desc = ToUtf8(e.desc);
        sqlite3_bind_int(insert, 1, macroId);
        sqlite3_bind_int(insert, 2, e.type);
        sqlite3_bind_int(insert, 3, e.record_index);
        sqlite3_bind_text(insert, 4, desc.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, e.value);
        sqlite3_bind_int(insert, 6, e.delay_time);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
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
    const int32_t id = store.AddMacroWithEvents({0, u"bench", 0, 1, 1, 0}, steps);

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
        page.RefreshMacroList(); // selects and shows the macro

        constexpr int kRuns = 30;
        const double show = BestUs(kRuns, [&] { page.ShowMacro(id); });
        const double save = BestUs(kRuns, [&] { page.SaveSteps(); });
        const double replace = BestUs(kRuns, [&] { store.ReplaceMacroEvents(id, steps); });
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(store.DatabasePath().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            return 1;
        sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr,
                     nullptr, nullptr);
        const double rawSave = BestUs(kRuns, [&] { RawReplace(raw, id, steps); });
        sqlite3_close(raw);
        std::printf("show macro of %d steps: %.0f us\n", kSteps, show);
        std::printf("save steps of %d steps: %.0f us, raw SQLite delete and insert in one "
                    "transaction %.0f us, ratio %.2f (goal <= 1.5)\n",
                    kSteps, save, rawSave, save / rawSave);
        std::printf("  of which the store's replace %.0f us, ratio %.2f; the memory meter the "
                    "rest\n",
                    replace, replace / rawSave);
    }
    (void)store.CloseStore();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
