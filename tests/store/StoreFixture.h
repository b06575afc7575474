// A store on a real file in a fresh temp folder, and a second, raw SQLite
// connection to the same file to look at (or spoil) what the store wrote.
#pragma once

#include "store/DataStore.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace tq::test {

using Rows = std::vector<std::vector<std::optional<std::string>>>;

// Runs sql on its own connection and returns every row as texts (NULL as
// nullopt). Fails the test when the statement does not run.
inline Rows Query(const std::string& path, const std::string& sql) {
    Rows rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    int rc = SQLITE_DONE;
    while (stmt != nullptr && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row.push_back(text == nullptr ? std::nullopt
                                          : std::optional<std::string>(
                                                std::string(text, sqlite3_column_bytes(stmt, i))));
        }
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sql;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// Runs one or more statements separated by semicolons.
inline void Exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

inline std::string Scalar(const std::string& path, const std::string& sql) {
    const Rows rows = Query(path, sql);
    return rows.empty() || rows[0].empty() || !rows[0][0] ? std::string() : *rows[0][0];
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(store.OpenStore(folder.Folder(), u"TQ2280VX")); }
    std::string Path() const { return folder.DbFile(); }
    std::string Count(const std::string& table) const {
        return Scalar(Path(), "SELECT count(*) FROM " + table);
    }

    TempDataFolder folder;
    DataStore store;
};

} // namespace tq::test
