// Cost of the store's settings calls against the same statement run straight
// through the SQLite C API on a connection with the same settings, prepared
// once and reset and rebound per call (goal: at most 1.3 x), and prepared on
// every call for comparison; and the time to create the five default
// profiles on an empty store.
#include "store/DataStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using Body = std::function<void(int)>;

// Nanoseconds per call of each body: the best of many short runs taken in
// turn, so a busy moment of the machine falls on both alike.
std::vector<double> PairedPerCall(int calls, const std::vector<Body>& bodies) {
    // Starting at 1e300 lets the first run of each body replace the entry without a special case.
    std::vector<double> best(bodies.size(), 1e300);
    for (int run = 0; run < 15; ++run) {
        for (size_t b = 0; b < bodies.size(); ++b) {
            const auto start = Clock::now();
            for (int i = 0; i < calls; ++i) {
                // The body gets the call's index, which the write bodies use to switch between two
                // values.
                bodies[b](i);
            }
            const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
            // The whole loop is timed and then divided, so the clock's own cost is spread over the
            // calls: 2000 calls in 4 ms count as 2000 ns each. calls must be above zero.
            best[b] = std::min(best[b], elapsed.count() / calls);
        }
    }
    return best;
}

std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside the string it is given, so pattern has to be writable and
    // holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    std::filesystem::create_directory(std::filesystem::path(pattern) / "db");
    return pattern;
}

sqlite3* OpenRaw(const std::string& path) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing database is an error instead of a new empty file, so
    // the store has to be opened before this runs.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    // WAL mode is kept in the database file, but synchronous belongs to each connection and has to
    // be set again here.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr,
                 nullptr);
    return db;
}

// The two statements number their parameters differently: the profile is parameter 1 in the read
// and parameter 2 in the write.
constexpr const char* kGetSql = "SELECT value FROM t_configdata WHERE profile = ? and key = ?";
constexpr const char* kSetSql = "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?";

// Never returns null, as a failed prepare ends the program. The caller owns the statement and must
// finalize it before closing the connection.
sqlite3_stmt* PrepareRaw(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot prepare %s\n", sql);
        std::exit(1);
    }
    return stmt;
}

// The statement kept by the caller: what the store should come close to.
void RawGetPrepared(sqlite3_stmt* stmt) {
    sqlite3_bind_int(stmt, 1, 3);
    sqlite3_bind_text(stmt, 2, "dpi_group2_value", -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        volatile const unsigned char* value = sqlite3_column_text(stmt, 0);
        (void)value;
    }
    // The reset comes after the column is read, because it invalidates the text pointer. It also
    // ends the read and makes the statement ready for binding again; binding to a statement that
    // is still running is refused.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void RawSetPrepared(sqlite3_stmt* stmt, const std::string& value) {
    sqlite3_bind_text(stmt, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, 3);
    sqlite3_bind_text(stmt, 3, "dpi_group2_value", -1, SQLITE_TRANSIENT);
    // No transaction is open around this step, so each update commits on its own and the figure
    // includes that commit.
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// Does the work of RawGetPrepared, with compiling and finalizing the statement counted in every
// call.
void RawGet(sqlite3* db) {
    sqlite3_stmt* stmt = PrepareRaw(db, kGetSql);
    sqlite3_bind_int(stmt, 1, 3);
    sqlite3_bind_text(stmt, 2, "dpi_group2_value", -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        volatile const unsigned char* value = sqlite3_column_text(stmt, 0);
        (void)value;
    }
    sqlite3_finalize(stmt);
}

void RawSet(sqlite3* db, const std::string& value) {
    sqlite3_stmt* stmt = PrepareRaw(db, kSetSql);
    sqlite3_bind_text(stmt, 1, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 2, 3);
    sqlite3_bind_text(stmt, 3, "dpi_group2_value", -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
}

} // namespace

int main() {
    const std::filesystem::path folder = MakeTempFolder();
    tq::DataStore store;
    if (!store.OpenStore((folder / "").u16string(), u"bench")) {
        std::fprintf(stderr, "cannot open the store\n");
        return 1;
    }
    (void)store.RefreshProfileList({});
    sqlite3* raw = OpenRaw(store.DatabasePath());

    constexpr int kReads = 2000;
    constexpr int kWrites = 500;
    // Two values taken by i & 1 make neighbouring writes differ. Since kWrites is even, each body
    // ends on 3200 and the next begins on 2400, so the change also holds where the bodies take
    // turns.
    const int32_t values[] = {2400, 3200};
    const std::string rawValues[] = {"2400", "3200"};
    sqlite3_stmt* get = PrepareRaw(raw, kGetSql);
    sqlite3_stmt* set = PrepareRaw(raw, kSetSql);
    // The position in the list fixes the meaning of the result: 0 is the store, 1 the statement
    // prepared once, 2 the one prepared per call. The printing below relies on this order.
    const std::vector<double> gets =
        PairedPerCall(kReads, {[&](int) { (void)store.Config(3, u"dpi_group2_value"); },
                               [&](int) { RawGetPrepared(get); }, [&](int) { RawGet(raw); }});
    const std::vector<double> sets = PairedPerCall(
        kWrites, {[&](int i) { (void)store.SetConfig(3, u"dpi_group2_value", values[i & 1]); },
                  [&](int i) { RawSetPrepared(set, rawValues[i & 1]); },
                  [&](int i) { RawSet(raw, rawValues[i & 1]); }});
    // Both statements go before the connection, since sqlite3_close refuses to close while a
    // statement is left. The connection is then gone before the profile creation is timed.
    sqlite3_finalize(get);
    sqlite3_finalize(set);
    sqlite3_close(raw);

    // Five profiles with their 125 settings rows on an empty store.
    double create = 1e300;
    for (int run = 0; run < 10; ++run) {
        // Clearing happens before the clock starts, so only the refill is measured, and each of
        // the ten runs begins with an empty store.
        store.ClearAll();
        const auto start = Clock::now();
        (void)store.RefreshProfileList({});
        const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
        create = std::min(create, elapsed.count());
    }
    (void)store.CloseStore();

    std::printf("Config:    %8.0f ns per call; raw SQLite prepared once %8.0f ns, ratio %.2f "
                "(goal <= 1.3); prepared per call %8.0f ns\n",
                gets[0], gets[1], gets[0] / gets[1], gets[2]);
    std::printf("SetConfig: %8.0f ns per call; raw SQLite prepared once %8.0f ns, ratio %.2f "
                "(goal <= 1.3); prepared per call %8.0f ns\n",
                sets[0], sets[1], sets[0] / sets[1], sets[2]);
    std::printf("five default profiles with 125 settings rows on an empty store: %.0f us\n",
                create);
    // With an error code passed in, a failed removal does not throw, and the results already
    // printed stand.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
