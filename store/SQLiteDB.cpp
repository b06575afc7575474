#include "store/SQLiteDB.h"

#include "platform/Text.h"

#include <climits>
#include <sqlite3.h>

namespace tq {

bool StepSucceeded(int result) {
    return result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE;
}

// --- SQLiteDB ---

SQLiteDB::~SQLiteDB() {
    Close();
}

bool SQLiteDB::Open(const std::string& utf8Path, int flags) {
    if (db_ != nullptr) {
        sqlite3_interrupt(db_);
        if (sqlite3_close(db_) == SQLITE_OK) {
            db_ = nullptr;
        }
    }
    if (utf8Path.empty()) {
        return false;
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(utf8Path.c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        if (handle != nullptr && sqlite3_close(handle) != SQLITE_OK) {
            // A handle that will not close is kept, as a failed Close does.
            db_ = handle;
        }
        return false;
    }
    db_ = handle;
    ApplyDurability();
    return true;
}

// WAL with synchronous=NORMAL: a killed program loses no commit and a power
// cut cannot corrupt the file, at the cost of OFF. Where WAL is refused (no
// shared memory on the file system, a file that is not a database) the
// rollback journal stays, still with NORMAL. Results are ignored: a failed
// pragma leaves SQLite's safe defaults.
void SQLiteDB::ApplyDurability() {
    Execute("PRAGMA journal_mode = WAL; ");
    Execute("PRAGMA synchronous = NORMAL; ");
}

bool SQLiteDB::Close() {
    if (db_ == nullptr) {
        return true;
    }
    if (sqlite3_close(db_) != SQLITE_OK) {
        return false;
    }
    db_ = nullptr;
    return true;
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql) {
    // sqlite3_finalize frees the handle whatever it returns, so the old
    // handle is always dropped; keeping it would finalize it twice.
    statement.Finalize();
    if (db_ == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    const auto length = std::char_traits<char>::length(sql) + 1;
    if (length > static_cast<size_t>(INT_MAX)) {
        return SQLITE_TOOBIG;
    }
    return sqlite3_prepare_v2(db_, sql, static_cast<int>(length), &statement.stmt_, nullptr);
}

int SQLiteDB::Execute(const char* sql, int (*callback)(void*, int, char**, char**),
                      void* argument) {
    if (db_ == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(db_, sql, callback, argument, nullptr);
}

int64_t SQLiteDB::LastInsertId() const {
    return db_ == nullptr ? -1 : sqlite3_last_insert_rowid(db_);
}

std::string SQLiteDB::JournalMode() {
    SQLiteStatement statement;
    if (Prepare(statement, "PRAGMA journal_mode") != SQLITE_OK || statement.Step() != SQLITE_ROW) {
        return {};
    }
    const char* mode = statement.ColumnText(0);
    return mode == nullptr ? std::string() : std::string(mode);
}

int SQLiteDB::SynchronousLevel() {
    SQLiteStatement statement;
    if (Prepare(statement, "PRAGMA synchronous") != SQLITE_OK || statement.Step() != SQLITE_ROW) {
        return -1;
    }
    return statement.ColumnInt(0);
}

// --- SQLiteStatement ---

SQLiteStatement::~SQLiteStatement() {
    Finalize();
}

bool SQLiteStatement::Finalize() {
    if (stmt_ == nullptr) {
        return true;
    }
    // sqlite3_finalize frees the statement whatever it returns; its code
    // only repeats the error of the last step.
    const int result = sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    return result == SQLITE_OK;
}

int SQLiteStatement::BindInt(int index, int32_t value) {
    return stmt_ == nullptr ? SQLITE_MISUSE : sqlite3_bind_int(stmt_, index, value);
}

int SQLiteStatement::BindText(int index, std::string_view utf8) {
    if (stmt_ == nullptr) {
        return SQLITE_MISUSE;
    }
    if (utf8.size() > static_cast<size_t>(INT_MAX)) {
        return SQLITE_TOOBIG;
    }
    // SQLITE_TRANSIENT: SQLite copies the bytes, so a temporary UTF-8
    // conversion may end before the step.
    return sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()),
                             SQLITE_TRANSIENT);
}

int SQLiteStatement::Step() {
    return stmt_ == nullptr ? SQLITE_MISUSE : sqlite3_step(stmt_);
}

int SQLiteStatement::Reset() {
    if (stmt_ == nullptr)
        return SQLITE_MISUSE;
    const int result = sqlite3_reset(stmt_);
    (void)sqlite3_clear_bindings(stmt_);
    return result;
}

int32_t SQLiteStatement::ColumnInt(int column) {
    return stmt_ == nullptr ? 0 : sqlite3_column_int(stmt_, column);
}

const char* SQLiteStatement::ColumnText(int column) {
    if (stmt_ == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
}

std::u16string SQLiteStatement::ColumnString(int column) {
    const char* text = ColumnText(column);
    if (text == nullptr) {
        return {};
    }
    // The byte count, not the first zero: a text column may hold any bytes.
    const int bytes = sqlite3_column_bytes(stmt_, column);
    return FromUtf8(std::string_view(text, bytes > 0 ? static_cast<size_t>(bytes) : 0));
}

// --- SQLiteAutoTransaction ---

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* db) : db_(db) {
    if (db_ != nullptr) {
        if (db_->IsOpen()) {
            db_->Execute("BEGIN");
        }
        active_ = true;
    }
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    if (active_) {
        Commit();
    }
}

bool SQLiteAutoTransaction::Begin() {
    if (active_ || db_ == nullptr) {
        return false;
    }
    active_ = true;
    return db_->Execute("BEGIN") == SQLITE_OK;
}

bool SQLiteAutoTransaction::Commit() {
    active_ = false;
    return db_ != nullptr && db_->Execute("END") == SQLITE_OK;
}

} // namespace tq
