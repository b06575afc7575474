// Thin wrappers over the SQLite C library. Results are SQLite result codes;
// an absent connection or statement reports SQLITE_MISUSE (21) and reads
// find nothing, so a store whose open failed keeps running empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tq {

class SQLiteStatement;

// One connection. Opened with WAL journaling and synchronous=NORMAL where the
// file system allows it (the rollback journal otherwise): a crash of the
// program loses nothing that was committed, and a power cut cannot corrupt
// the file.
class SQLiteDB {
public:
    SQLiteDB() = default;
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;
    virtual ~SQLiteDB();

    // Closes any previous connection first; flags are sqlite3_open_v2 flags.
    [[nodiscard]] bool Open(const std::string& utf8Path, int flags);
    // No connection counts as success; a failed close keeps the handle.
    bool Close();
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }

    // Finalizes what the statement held, then prepares sql into it.
    int Prepare(SQLiteStatement& statement, const char* sql);
    // sqlite3_exec; callers pass no callback.
    int Execute(const char* sql, int (*callback)(void*, int, char**, char**) = nullptr,
                void* argument = nullptr);
    // -1 without a connection.
    [[nodiscard]] int64_t LastInsertId() const;

    // The connection's journal mode ("wal", "delete", ...) and synchronous
    // level (0 OFF, 1 NORMAL, 2 FULL); empty text and -1 without an answer.
    [[nodiscard]] std::string JournalMode();
    [[nodiscard]] int SynchronousLevel();

private:
    void ApplyDurability();

    sqlite3* db_ = nullptr;
};

// One prepared statement; finalized when reused or destroyed.
class SQLiteStatement {
public:
    SQLiteStatement() = default;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    virtual ~SQLiteStatement();

    // Parameters count from 1. BindText copies the bytes, so the caller's
    // buffer need not outlive the call.
    int BindInt(int index, int32_t value);
    int BindText(int index, std::string_view utf8);
    int Step();
    // Makes the statement ready to run again, with no parameters bound; the
    // result of its last step (sqlite3_reset).
    int Reset();
    // Columns count from 0. ColumnText is null for a NULL column or without a
    // statement; ColumnString converts to UTF-16 (NULL reads as empty).
    [[nodiscard]] int32_t ColumnInt(int column);
    [[nodiscard]] const char* ColumnText(int column);
    [[nodiscard]] std::u16string ColumnString(int column);

    // Finalizes the handle; false (handle kept) when finalizing failed.
    bool Finalize();
    [[nodiscard]] bool IsEmpty() const { return stmt_ == nullptr; }

private:
    friend class SQLiteDB;
    sqlite3_stmt* stmt_ = nullptr;
};

// "BEGIN" on construction, "END" on Commit or destruction. There is no
// rollback: what was written before a failure is committed all the same.
class SQLiteAutoTransaction {
public:
    explicit SQLiteAutoTransaction(SQLiteDB* db);
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;
    virtual ~SQLiteAutoTransaction();

    bool Begin();
    bool Commit();
    [[nodiscard]] bool IsActive() const { return active_; }

private:
    SQLiteDB* db_;
    bool active_ = false;
};

// Success of a write: the last step returned SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
[[nodiscard]] bool StepSucceeded(int result);

} // namespace tq
