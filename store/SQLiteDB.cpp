#include "store/SQLiteDB.h"

#include "platform/Text.h"

#include <climits>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <utility>

namespace tq {

bool StepSucceeded(int result) {
    return result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE;
}

// --- SQLiteDB ---

namespace {

// SQLite's message, with what the system can tell where a call to it
// failed: "disk I/O error" alone does not tell the user what to mend. The
// system's error is kept only when SQLite caught it at once (a failed
// write is often followed by a rollback that clears it), so a file-size
// limit (ulimit -f, under which writes past it fail) is named as well.
std::string MessageOf(sqlite3* db) {
    std::string message = sqlite3_errmsg(db);
    const int primary = sqlite3_errcode(db) & 0xFF;
    if (primary != SQLITE_IOERR && primary != SQLITE_FULL && primary != SQLITE_CANTOPEN)
        return message;
    if (const int error = sqlite3_system_errno(db); error != 0)
        message += std::string(": ") + std::strerror(error);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        message += "; ulimit -f keeps files under " + std::to_string(limit.rlim_cur) + " bytes";
    return message;
}

} // namespace

SQLiteDB::~SQLiteDB() {
    Close();
}

bool SQLiteDB::Open(const std::string& utf8Path, int flags) {
    if (db_ != nullptr) {
        sqlite3_interrupt(db_);
        (void)Close();
    }
    openError_.clear();
    if (utf8Path.empty()) {
        openError_ = sqlite3_errstr(SQLITE_MISUSE);
        return false;
    }
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(utf8Path.c_str(), &handle, flags, nullptr);
    if (result != SQLITE_OK) {
        openError_ = handle != nullptr ? MessageOf(handle) : sqlite3_errstr(result);
        if (handle != nullptr && sqlite3_close(handle) != SQLITE_OK) {
            // A handle that will not close is kept, as a failed Close does.
            db_ = handle;
        }
        return false;
    }
    db_ = handle;
    failures_ = 0;
    lastFailure_ = {};
    // Two copies of the program on one file (or a tool reading it) wait for
    // each other's short transactions instead of failing at once.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A connection setting only; the file is not touched. A failed pragma
    // leaves SQLite's safe default (FULL).
    (void)Execute("PRAGMA synchronous = NORMAL; ");
    failures_ = 0;
    return true;
}

// WAL with synchronous=NORMAL: a killed program loses no commit and a power
// cut cannot corrupt the file, at the cost of OFF. Where WAL is refused (no
// shared memory on the file system) the rollback journal stays, still with
// NORMAL.
void SQLiteDB::UseWriteAheadLog() {
    const uint64_t failures = failures_;
    (void)Execute("PRAGMA journal_mode = WAL; ");
    failures_ = failures; // a refusal is not a failed write
}

bool SQLiteDB::Close() {
    if (db_ == nullptr) {
        return true;
    }
    FinalizeKept();
    if (sqlite3_close(db_) != SQLITE_OK) {
        return false;
    }
    db_ = nullptr;
    return true;
}

// Kept statements not in use; one still handed out stays, and the close
// then fails as it would with any live statement.
void SQLiteDB::FinalizeKept() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.inUse) {
            ++it;
            continue;
        }
        sqlite3_finalize(it->second.stmt);
        it = kept_.erase(it);
    }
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
    statement.db_ = this;
    auto found = kept_.find(sql);
    if (found != kept_.end() && std::strcmp(sqlite3_sql(found->second.stmt), sql) != 0 &&
        !found->second.inUse) {
        sqlite3_finalize(found->second.stmt); // another text at the same address
        kept_.erase(found);
        found = kept_.end();
    }
    if (found != kept_.end() && !found->second.inUse) {
        found->second.inUse = true;
        statement.stmt_ = found->second.stmt;
        statement.inUse_ = &found->second.inUse;
        return SQLITE_OK;
    }
    const int result =
        sqlite3_prepare_v2(db_, sql, static_cast<int>(length), &statement.stmt_, nullptr);
    // A text already handed out (an operation calling itself) gets a handle
    // of its own; so does one that prepared to nothing.
    if (result == SQLITE_OK && statement.stmt_ != nullptr && found == kept_.end()) {
        Kept& kept = kept_[sql];
        kept = {statement.stmt_, true};
        statement.inUse_ = &kept.inUse;
    }
    return result;
}

void SQLiteDB::NoteFailure(int code) {
    ++failures_;
    lastFailure_ = {code, db_ != nullptr ? MessageOf(db_) : sqlite3_errstr(code)};
}

int SQLiteDB::Execute(const char* sql, int (*callback)(void*, int, char**, char**),
                      void* argument) {
    if (db_ == nullptr || sql == nullptr) {
        return SQLITE_MISUSE;
    }
    const int result = sqlite3_exec(db_, sql, callback, argument, nullptr);
    if (result != SQLITE_OK) {
        NoteFailure(result);
    }
    return result;
}

int64_t SQLiteDB::LastInsertId() const {
    return db_ == nullptr ? -1 : sqlite3_last_insert_rowid(db_);
}

int SQLiteDB::Changes() const {
    return db_ == nullptr ? 0 : sqlite3_changes(db_);
}

std::string SQLiteDB::JournalMode() {
    SQLiteStatement statement;
    if (Prepare(statement, "PRAGMA journal_mode") != SQLITE_OK || statement.Step() != SQLITE_ROW) {
        return {};
    }
    const char* mode = statement.ColumnText(0);
    return mode == nullptr ? std::string() : std::string(mode);
}

bool SQLiteDB::InTransaction() const {
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

bool SQLiteDB::IsReadOnly() const {
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}

std::string SQLiteDB::ErrorMessage() const {
    return db_ != nullptr ? MessageOf(db_) : openError_;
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
    sqlite3_stmt* stmt = std::exchange(stmt_, nullptr);
    db_ = nullptr;
    if (inUse_ != nullptr) {
        // Reset ends the read a half-stepped query holds; its code only
        // repeats the last step's.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        *std::exchange(inUse_, nullptr) = false;
        return true;
    }
    // sqlite3_finalize frees the statement whatever it returns; its code
    // only repeats the error of the last step.
    return sqlite3_finalize(stmt) == SQLITE_OK;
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
    if (stmt_ == nullptr) {
        return SQLITE_MISUSE;
    }
    const int result = sqlite3_step(stmt_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        db_->NoteFailure(result);
    }
    return result;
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
        (void)Begin();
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
    joined_ = db_->InTransaction();
    return joined_ || db_->Execute("BEGIN") == SQLITE_OK;
}

bool SQLiteAutoTransaction::Commit() {
    active_ = false;
    if (std::exchange(joined_, false)) {
        return true; // the outer transaction ends it
    }
    return db_ != nullptr && db_->Execute("END") == SQLITE_OK;
}

// --- SQLiteWriteTransaction ---

SQLiteWriteTransaction::SQLiteWriteTransaction(SQLiteDB& db) : db_(db) {
    failuresAtBegin_ = db_.FailureCount();
    if (db_.InTransaction()) {
        joined_ = true;
        return;
    }
    began_ = db_.IsOpen() && db_.Execute("BEGIN IMMEDIATE") == SQLITE_OK;
    failuresAtBegin_ = db_.FailureCount();
}

SQLiteWriteTransaction::~SQLiteWriteTransaction() {
    (void)Finish();
}

bool SQLiteWriteTransaction::Finish() {
    if (std::exchange(finished_, true)) {
        return false;
    }
    const bool clean = db_.FailureCount() == failuresAtBegin_;
    if (joined_) {
        return clean;
    }
    if (!began_) {
        return false;
    }
    if (!clean) {
        (void)db_.Execute("ROLLBACK");
        return false;
    }
    // A failed COMMIT (a full disk) leaves the transaction open: undo it.
    if (db_.Execute("COMMIT") != SQLITE_OK) {
        if (db_.InTransaction()) {
            (void)db_.Execute("ROLLBACK");
        }
        return false;
    }
    return true;
}

void SQLiteWriteTransaction::Abandon() {
    if (std::exchange(finished_, true) || !began_) {
        return;
    }
    (void)db_.Execute("ROLLBACK");
}

} // namespace tq
