// The macro page over a real store in a temp folder holding many macros
// (bench_macro_page [MACROS [STEPS]], 1000 of 200 steps unless told
// otherwise), offscreen: the user-interface thread's work of a profile
// switch (the macro list refreshed from the store, the first macro shown,
// the memory meter; also after another connection changed the macros, so
// that the meter reads them all again), of a language switch, and of a step save (a pause of
// the shown macro typed anew, as the value edit ends), each the best of
// several runs and printed against the 16 ms of one frame at 60 Hz (goal:
// each below it). The store's replace of the shown macro's steps is also
// printed against the same delete and inserts straight through the SQLite
// C API, its statements prepared once, on a connection with the store's
// settings: the two take turns on the same file, each right after a write
// of the other connection, so both find their page cache equally stale.
#include "macros/MacroIds.h"
#include "macros/MacroPage.h"
#include "mouse/MacroModel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "store/SQLiteDB.h"
#include "support/TestClock.h"
#include "tests/support/FakePageHost.h"
#include "ui/CRecordList.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/ValueControls.h"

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

constexpr double kFrameMs = 16.0;

double ElapsedUs(const std::function<void()>& body) {
    const auto start = Steady::now();
    body();
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

std::vector<MacroEvent> Steps(int count) {
    std::vector<MacroEvent> steps;
    for (int i = 0; i < count; ++i) {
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

// The store's replace, by hand and as lean as SQLite allows: one
// transaction, statements prepared once, texts bound without a copy.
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
            sqlite3_bind_text(insert_, 4, desc.c_str(), static_cast<int>(desc.size()),
                              SQLITE_STATIC); // desc outlives the step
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

// macros macros of the steps, in one transaction through the C API.
void Fill(sqlite3* db, int macros, const std::vector<MacroEvent>& steps) {
    RawReplace raw(db);
    sqlite3_stmt* macro = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, "
                       "delay_time) VALUES (?, 0, 1, 1, 0)",
                       -1, &macro, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < macros; ++i) {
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

// The connection the reference runs on, set up as the store sets up its own.
sqlite3* OpenLikeTheStore(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(db, SQLiteDB::kBusyTimeoutMs);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    return db;
}

// A pause of the shown macro typed anew in the value edit, as a person
// ends the edit: the page changes the step and saves.
void TypePause(Tessel::MDialog& dialog, int position, int32_t ms) {
    dialog.GetControl<Tessel::CRecordList>(macro_ids::kEventList)->Choose(position);
    auto* edit = dialog.GetControl<Tessel::MEdit>(macro_ids::kValueEdit);
    edit->EditStarted();
    edit->SetTitle(Format(u"%d", ms));
    edit->EditEnded();
}

} // namespace

int main(int argc, char** argv) {
    const int macros = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int stepCount = argc > 2 ? std::max(2, std::atoi(argv[2])) : 200;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path folder = MakeTempFolder();
    DataStore store;
    if (!store.OpenStore((folder / "").u16string(), u"bench")) {
        std::fprintf(stderr, "cannot open the store\n");
        return 1;
    }
    const std::vector<MacroEvent> steps = Steps(stepCount);
    sqlite3* raw = OpenLikeTheStore(store.DatabasePath());
    if (raw == nullptr)
        return 1;
    Fill(raw, macros, steps);

    test::FakePageHost host;
    host.systemWide = true;
    Tessel::MDialog& dialog = host.dialog;
    if (!host.Open(Tessel::kStylePopup))
        return 1;
    auto* container = dialog.Create<Tessel::MTabLayout>(48, {1, 110, 1120, 730});
    TestClock clock;
    {
        MacroPage page(host, store, clock);
        host.dialog.page = &page;
        page.Build(*container);
        page.Layout(1121, 780, 1.0f);
        page.RefreshMacroList(); // selects and shows the first macro

        RawReplace reference(raw);
        const int32_t shown = page.Steps().empty() ? 0 : page.Steps().front().macro_id;
        constexpr int kRuns = 15;
        double foreign = 1e300, refresh = 1e300, language = 1e300, save = 1e300, replace = 1e300,
               rawSave = 1e300;
        const std::vector<MacroEvent> stored = page.Steps();
        reference.Run(shown, steps);
        // The sides alternate, so a slower stretch of the machine hits both.
        for (int i = 0; i < kRuns; ++i) {
            // Each round begins after the reference's write: the page's stored
            // macros are stale, as after another program changed them.
            foreign = std::min(foreign, ElapsedUs([&] { page.RefreshMacroList(); }));
            refresh = std::min(refresh, ElapsedUs([&] { page.RefreshMacroList(); }));
            language = std::min(language, ElapsedUs([&] { page.ApplyLanguage(); }));
            save = std::min(save, ElapsedUs([&] { TypePause(dialog, 1, 41 + i % 2); }));
            rawSave = std::min(rawSave, ElapsedUs([&] { reference.Run(shown, steps); }));
            replace = std::min(replace,
                               ElapsedUs([&] { (void)store.ReplaceMacroEvents(shown, stored); }));
            reference.Run(shown, steps); // the store's next read finds a stale cache, too
        }
        std::printf("%d macros of %d steps stored\n", macros, stepCount);
        Print("profile switch (macro list, shown macro, meter)", refresh);
        Print("the same after another program changed macros", foreign);
        Print("language switch", language);
        Print("step save (one pause typed)", save);
        std::printf("the store's replace of all %d steps against raw SQLite's delete and inserts "
                    "(prepared once, same connection settings): %.0f us against %.0f us, ratio "
                    "%.2f (goal >= 1)\n",
                    stepCount, replace, rawSave, replace / rawSave);
    }
    sqlite3_close(raw);
    (void)store.CloseStore();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
