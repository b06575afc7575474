// `tq2280vxctl show` over a store of many macros (5000 of 200 steps unless
// told otherwise: bench_ctl_show [ROUNDS [MACROS [STEPS [PROGRAM_DIR]]]]),
// against the sqlite3 program reading the same facts from the same file:
// the profile's settings and buttons and every macro with the number of its
// steps. Both are whole processes with their output thrown away, run
// alternately so a busy machine slows both alike; each round gives one
// ratio, and the median of those is the figure (goal: at most 3).
#include "bench/app/ProcessRun.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "tests/support/Xvfb.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kSameFacts =
    "SELECT key, value FROM t_configdata WHERE profile = 1;"
    "SELECT * FROM t_key_macro_data WHERE profile = 1;"
    "SELECT m.macro_id, m.name, (SELECT COUNT(*) FROM t_macrorecord r WHERE r.macro_id = "
    "m.macro_id) FROM t_macro_data m;";

// macros macros of steps steps each, in one transaction through the C API.
bool Fill(const std::string& path, int macros, int steps) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* macro = nullptr;
    sqlite3_stmt* step = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, "
                       "delay_time) VALUES (?, 0, 1, 1, 0)",
                       -1, &macro, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, "
                       "delay_time) VALUES (?, 1, ?, ' -   40 ms', 40, 0)",
                       -1, &step, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < macros; ++i) {
        const std::string name = "macro " + std::to_string(i + 1);
        sqlite3_bind_text(macro, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(macro);
        sqlite3_reset(macro);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (int s = 0; s < steps; ++s) {
            sqlite3_bind_int64(step, 1, id);
            sqlite3_bind_int(step, 2, s);
            sqlite3_step(step);
            sqlite3_reset(step);
        }
    }
    const bool done = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_finalize(macro);
    sqlite3_finalize(step);
    sqlite3_close(db);
    return done;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const int macros = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5000;
    const int steps = argc > 3 ? std::max(0, std::atoi(argv[3])) : 200;
    const std::string dir = argc > 4 ? argv[4] : TQ_PROGRAM_DIR;
    const std::string sqlite = tqtest::FindProgram("sqlite3");
    if (sqlite.empty()) {
        std::printf("the sqlite3 program is not installed, skipped\n");
        return 0;
    }
    const std::string root = tq::bench::EnterPrivateHome();
    if (root.empty() || !tq::CreateFolderTree(tq::DatabaseFolder()))
        return 1;
    std::string path;
    {
        tq::DataStore store; // the schema and the five profiles, as the tool makes them
        if (!store.OpenStore(tq::DataFolder(), u"TQ2280VX"))
            return 1;
        (void)store.RefreshProfileList([](int32_t) { return std::u16string(); });
        path = store.DatabasePath();
        (void)store.CloseStore();
    }
    if (!Fill(path, macros, steps))
        return 1;
    std::vector<double> tool, reference, ratios;
    bool failed = false;
    for (int i = 0; i < rounds; ++i) {
        const tq::bench::ProcessRun a =
            tq::bench::RunProcess(dir + "/tq2280vxctl", {"show"}, "/dev/null");
        const tq::bench::ProcessRun r =
            tq::bench::RunProcess(sqlite, {"-readonly", path, kSameFacts}, "/dev/null");
        failed = failed || !a.ok || !r.ok;
        tool.push_back(a.ms);
        reference.push_back(r.ms);
        ratios.push_back(a.ms / r.ms);
    }
    std::printf("tq2280vxctl show, %d macros of %d steps, median of %d%s\n", macros, steps, rounds,
                failed ? " -- a run failed" : "");
    std::printf("  tq2280vxctl show                 %8.1f ms\n", Median(tool));
    std::printf("  sqlite3, the same facts          %8.1f ms\n", Median(reference));
    std::printf("  ratio %.2f (%.2f to %.2f; goal <= 3)\n", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return failed ? 1 : 0;
}
