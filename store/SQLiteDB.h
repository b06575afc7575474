// Thin wrappers over the SQLite C library. Results are SQLite result codes;
// an absent connection or statement reports SQLITE_MISUSE (21) and reads
// find nothing, so a store whose open failed keeps running empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tq {

class SQLiteStatement;

// A statement that failed when stepped or run: its result code and SQLite's
// message for it.
struct SQLiteFailure {
    int code = 0;
    std::string message;
};

// One connection, opened with synchronous=NORMAL; UseWriteAheadLog switches
// the file to WAL journaling where the file system allows it (the rollback
// journal stays otherwise): a crash of the program loses nothing that was
// committed, and a power cut cannot corrupt the file. Another process holding the file's lock is
// waited for up to kBusyTimeoutMs instead of failing at once.
//
// Statements are prepared once per connection and text: Prepare hands out
// the kept handle, reset and with its bindings cleared, and the connection
// finalizes them all when it closes.
class SQLiteDB {
public:
    SQLiteDB() = default;
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;
    virtual ~SQLiteDB();

    static constexpr int kBusyTimeoutMs = 5000;

    // Closes any previous connection first; flags are sqlite3_open_v2 flags.
    [[nodiscard]] bool Open(const std::string& utf8Path, int flags);
    // No connection counts as success; a failed close keeps the handle.
    bool Close();
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }

    // Releases what the statement held, then gives it the connection's
    // statement for sql (prepared on first use). sql must stay unchanged
    // while the connection is open: string literals, as every caller passes.
    int Prepare(SQLiteStatement& statement, const char* sql);
    // sqlite3_exec; callers pass no callback.
    int Execute(const char* sql, int (*callback)(void*, int, char**, char**) = nullptr,
                void* argument = nullptr);
    // -1 without a connection.
    [[nodiscard]] int64_t LastInsertId() const;
    // Rows the last INSERT, UPDATE or DELETE changed; 0 without a connection.
    [[nodiscard]] int Changes() const;
    // Changes the file's header, so only for a file known to be ours. A
    // refusal (no shared memory on the file system) is ignored.
    void UseWriteAheadLog();

    // The connection's journal mode ("wal", "delete", ...) and synchronous
    // level (0 OFF, 1 NORMAL, 2 FULL); empty text and -1 without an answer.
    [[nodiscard]] std::string JournalMode();
    [[nodiscard]] int SynchronousLevel();

    // Inside BEGIN ... COMMIT (false without a connection).
    [[nodiscard]] bool InTransaction() const;
    // The file was opened read-only (permissions), so every write fails.
    [[nodiscard]] bool IsReadOnly() const;
    // SQLite's message for the last result of the connection, or for the
    // failed open.
    [[nodiscard]] std::string ErrorMessage() const;

    // Failed steps and statements since the connection was opened, and the
    // last of them. Transactions compare the count to know whether
    // everything inside them went through.
    [[nodiscard]] uint64_t FailureCount() const { return failures_; }
    [[nodiscard]] const SQLiteFailure& LastFailure() const { return lastFailure_; }

private:
    friend class SQLiteStatement;
    struct Kept {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };

    void NoteFailure(int code);
    void FinalizeKept();

    sqlite3* db_ = nullptr;
    std::string openError_;
    uint64_t failures_ = 0;
    SQLiteFailure lastFailure_;
    // Keyed by the text's address; the text itself is compared on every
    // lookup, so a different text at a reused address is never confused.
    std::unordered_map<const char*, Kept> kept_;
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

    // Gives the handle back: a kept one is reset for its next use, one of
    // its own is finalized. False when finalizing reported an error.
    bool Finalize();
    [[nodiscard]] bool IsEmpty() const { return stmt_ == nullptr; }

private:
    friend class SQLiteDB;
    sqlite3_stmt* stmt_ = nullptr;
    SQLiteDB* db_ = nullptr;
    bool* inUse_ = nullptr; // the kept handle's flag; null for a handle of its own
};

// "BEGIN" on construction, "END" on Commit or destruction. There is no
// rollback: what was written before a failure is committed all the same.
// Inside a transaction already begun it does nothing, so the outer one is
// neither ended early nor split.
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
    bool joined_ = false; // an outer transaction was running: nothing to end
};

// "BEGIN IMMEDIATE" (the file's write lock taken before anything is read),
// then COMMIT when every statement since went through and ROLLBACK
// otherwise, so what it holds lands whole or not at all. Joins a
// transaction already running on the connection.
class SQLiteWriteTransaction {
public:
    explicit SQLiteWriteTransaction(SQLiteDB& db);
    SQLiteWriteTransaction(const SQLiteWriteTransaction&) = delete;
    SQLiteWriteTransaction& operator=(const SQLiteWriteTransaction&) = delete;
    ~SQLiteWriteTransaction();

    // False when BEGIN failed (the lock was not had in time, no connection).
    [[nodiscard]] bool Began() const { return began_ || joined_; }
    // Ends it; true when everything was committed. A joined transaction
    // reports whether its own statements went through.
    bool Finish();
    // Ends it with ROLLBACK whatever happened.
    void Abandon();

private:
    SQLiteDB& db_;
    uint64_t failuresAtBegin_ = 0;
    bool began_ = false;
    bool joined_ = false;
    bool finished_ = false;
};

// Success of a write: the last step returned SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
[[nodiscard]] bool StepSucceeded(int result);

} // namespace tq
