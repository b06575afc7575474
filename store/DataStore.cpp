#include "store/DataStore.h"

#include "store/Schema.h"

#include "platform/Folders.h"
#include "platform/PrivateFiles.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <system_error>

namespace tq {
namespace {

constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenOrCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenToRead = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenImmutable = kOpenToRead | SQLITE_OPEN_URI;

// The file as a URI that opens it immutable: every byte but the unreserved
// ones and '/' escaped, so a '?', '#' or '%' of the name stays the name's.
std::string ImmutableUri(std::string_view path) {
    static const char* digits = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' ||
                           c == '_' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += digits[byte >> 4];
            uri += digits[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

// The device attribute comes from the catalogue file; it names a file, so a
// text that would lead out of the db folder is refused.
bool IsPlainFileNamePart(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c == u'/' || c == u'\\' || c == u'\0') {
            return false;
        }
    }
    return text != u".." && text != u".";
}

// The folder stays in the system's bytes; only the attribute is text.
std::string DatabaseFile(std::string_view dataFolder, std::u16string_view deviceAttr) {
    std::string path(dataFolder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += kDatabaseSubfolder;
    path += '/';
    path += ToUtf8(deviceAttr);
    path += "_data_kvp.db";
    return path;
}

// The file header's read and write versions are 2 in write-ahead-log mode.
bool UsesWriteAheadLog(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[20] = {};
    return file.read(header, sizeof header) && header[18] == 2 && header[19] == 2;
}

} // namespace

DataStore& DataStore::Instance() {
    static DataStore store;
    return store;
}

DataStore::~DataStore() {
    if (opened_.load()) {
        CloseStore();
    }
}

bool DataStore::OpenStore(std::u16string_view dataFolder, std::u16string_view deviceAttr) {
    return OpenStore(ToUtf8(dataFolder), deviceAttr);
}

bool DataStore::OpenStore(const std::string& dataFolder, std::u16string_view deviceAttr) {
    // Taken although only the window thread opens: the worker may already
    // be running statements on the connection.
    Lock lock(mutex_);
    openStatus_ = {};
    if (!IsPlainFileNamePart(deviceAttr)) {
        // No file to name: the messages name the folder it would be in.
        path_ = DatabaseFile(dataFolder, u"");
        path_.resize(path_.rfind('/') + 1);
        SetProblem(StoreProblem::CannotOpen, "the device name is not a file name");
        opened_ = false;
        return false;
    }
    path_ = DatabaseFile(dataFolder, deviceAttr);
    std::error_code error;
    const bool exists = std::filesystem::exists(std::filesystem::path(path_), error);
    bool result = false;
    if (exists && db_.IsOpen()) {
        result = true; // the factory reset keeps its connection
    } else {
        result = OpenFile(path_, exists);
    }
    failuresAfterOpen_ = db_.FailureCount();
    ++macroWrites_; // another file, or the same one anew
    opened_ = result;
    return result;
}

bool DataStore::OpenFile(const std::string& path, bool exists) {
    // Made private before SQLite makes it with the umask's mode: the file
    // holds recorded keystrokes, and its journal files take its mode.
    if (!exists)
        (void)CreatePrivateFile(path);
    if (!db_.Open(path, exists ? kOpenExisting : kOpenOrCreate)) {
        SetProblem(StoreProblem::CannotOpen, db_.ErrorMessage());
        return false;
    }
    return EnsureSchema();
}

void DataStore::SetProblem(StoreProblem problem, std::string detail) {
    openStatus_.problem = problem;
    openStatus_.detail = std::move(detail);
}

bool DataStore::ReopenAndClear(std::u16string_view dataFolder, std::u16string_view deviceAttr) {
    const bool opened = OpenStore(dataFolder, deviceAttr);
    return ClearAll() && opened;
}

bool DataStore::ReopenAndClear(const std::string& dataFolder, std::u16string_view deviceAttr) {
    const bool opened = OpenStore(dataFolder, deviceAttr);
    return ClearAll() && opened;
}

bool DataStore::CloseStore() {
    Lock lock(mutex_);
    if (!opened_.load()) {
        return true;
    }
    if (!db_.Close()) {
        return false;
    }
    opened_ = false;
    return true;
}

namespace {

// Our tables in the file, or the result code of the failed look.
int ListTables(SQLiteDB& db, std::vector<std::string>& tables) {
    SQLiteStatement statement;
    int result = db.Prepare(statement, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (result != SQLITE_OK) {
        return result;
    }
    while ((result = statement.Step()) == SQLITE_ROW) {
        const char* name = statement.ColumnText(0);
        // SQLite's own tables (the AUTOINCREMENT counters) say nothing.
        if (name != nullptr && std::string_view(name).substr(0, 7) != "sqlite_") {
            tables.emplace_back(name);
        }
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::string MissingTables(const std::vector<std::string>& present) {
    std::string missing;
    for (const std::string& table : SchemaTables()) {
        if (std::find(present.begin(), present.end(), table) == present.end()) {
            missing += (missing.empty() ? "" : ", ") + table;
        }
    }
    return missing;
}

} // namespace

bool DataStore::OpenStoreToRead(const std::string& dataFolder, std::u16string_view deviceAttr) {
    Lock lock(mutex_);
    openStatus_ = {};
    opened_ = false;
    if (!IsPlainFileNamePart(deviceAttr)) {
        path_.clear();
        SetProblem(StoreProblem::CannotOpen, "the device name is not a file name");
        return false;
    }
    path_ = DatabaseFile(dataFolder, deviceAttr);
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path_), error)) {
        SetProblem(StoreProblem::CannotOpen, "there is no such file");
        return false;
    }
    // A write-ahead-log file without its log holds every commit in itself:
    // read as immutable, a reader makes no shared-memory and log files that
    // it could not remove again. Otherwise a writer may be at work: read it
    // as SQLite reads beside a writer.
    const bool settled =
        UsesWriteAheadLog(path_) && !std::filesystem::exists(path_ + "-wal", error);
    bool result = !settled && OpenToRead(path_, kOpenToRead);
    if (!result && (settled || openStatus_.problem == StoreProblem::CannotOpen)) {
        openStatus_ = {};
        result = OpenToRead(ImmutableUri(path_), kOpenImmutable);
    }
    failuresAfterOpen_ = db_.FailureCount();
    opened_ = result;
    return result;
}

bool DataStore::OpenToRead(const std::string& name, int flags) {
    if (!db_.Open(name, flags)) {
        SetProblem(StoreProblem::CannotOpen, db_.ErrorMessage());
        return false;
    }
    std::vector<std::string> tables;
    const int looked = ListTables(db_, tables);
    const int primary = looked & 0xFF;
    if (looked != SQLITE_OK)
        SetProblem(primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT
                       ? StoreProblem::NotADatabase
                       : StoreProblem::CannotOpen,
                   db_.ErrorMessage());
    else if (const std::string missing = MissingTables(tables); !missing.empty())
        SetProblem(StoreProblem::PartialSchema, missing);
    else
        return true;
    (void)db_.Close();
    return false;
}

// All under the file's write lock, so a second copy starting on the same new
// file waits and then finds the tables. The schema is one transaction: a
// start killed (or out of disk) half way leaves a file without tables, which
// the next start treats as new.
bool DataStore::EnsureSchema() {
    SQLiteWriteTransaction transaction(db_);
    std::vector<std::string> tables;
    const int looked = ListTables(db_, tables);
    if (looked != SQLITE_OK) {
        const int primary = looked & 0xFF;
        SetProblem(primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT
                       ? StoreProblem::NotADatabase
                       : StoreProblem::CannotOpen,
                   db_.ErrorMessage());
        transaction.Abandon();
        (void)db_.Close();
        return false;
    }
    const std::string missing = MissingTables(tables);
    if (!tables.empty() && !missing.empty()) {
        // Not ours, or not all of ours: using it would fail quietly for good.
        SetProblem(StoreProblem::PartialSchema, missing);
        transaction.Abandon();
        (void)db_.Close();
        return false;
    }
    if (db_.IsReadOnly()) {
        SetProblem(StoreProblem::ReadOnly, db_.ErrorMessage());
        return false; // still read: the pages show what the file holds
    }
    if (!transaction.Began()) {
        SetProblem(StoreProblem::WriteFailed, db_.LastFailure().message);
        return false;
    }
    if (!missing.empty()) {
        for (const std::string& statement : SchemaStatements()) {
            (void)db_.Execute(statement.c_str());
        }
    }
    for (const std::string& statement : MacroTableUpgrades()) {
        (void)db_.Execute(statement.c_str());
    }
    const bool filled = InsertMissingConfig();
    if (!filled)
        transaction.Abandon();
    if (!filled || !transaction.Finish()) {
        SetProblem(StoreProblem::WriteFailed, db_.LastFailure().message);
        (void)db_.Close();
        return false;
    }
    db_.UseWriteAheadLog(); // the file is ours now
    return true;
}

bool DataStore::WriteWhole(const std::function<bool()>& work) {
    Lock lock(mutex_);
    SQLiteWriteTransaction transaction(db_);
    if (!transaction.Began())
        return false;
    if (!work()) {
        transaction.Abandon();
        return false;
    }
    return transaction.Finish();
}

bool DataStore::RunInTransaction(const std::function<bool()>& work) {
    Lock lock(mutex_);
    if (!db_.IsOpen() || db_.Execute("SAVEPOINT tq_work") != SQLITE_OK) {
        return false;
    }
    if (work() && db_.Execute("RELEASE tq_work") == SQLITE_OK) {
        return true;
    }
    db_.Execute("ROLLBACK TO tq_work");
    db_.Execute("RELEASE tq_work");
    return false;
}

bool DataStore::ClearAll() {
    Lock lock(mutex_);
    ++macroWrites_;
    // One transaction: a kill half way must not keep the row counters while
    // the profiles are gone, or the next ones would be numbered 6 to 10.
    SQLiteWriteTransaction transaction(db_);
    for (const std::string& sql : ClearStatements()) {
        SQLiteStatement statement;
        if (db_.Prepare(statement, sql.c_str()) == SQLITE_OK) {
            (void)statement.Step();
        }
    }
    return transaction.Finish();
}

StoreStatus DataStore::Status() const {
    Lock lock(mutex_);
    StoreStatus status = openStatus_;
    status.path = path_;
    if (status.problem == StoreProblem::None && db_.FailureCount() > failuresAfterOpen_) {
        status.problem = StoreProblem::WriteFailed;
        status.detail = db_.LastFailure().message;
    }
    return status;
}

DataStore::Batch::Batch(DataStore& store) : lock_(store.mutex_), transaction_(store.db_) {}

std::string DataStore::DatabasePath() const {
    Lock lock(mutex_);
    return path_;
}

std::string DataStore::JournalMode() {
    Lock lock(mutex_);
    return db_.JournalMode();
}

int DataStore::SynchronousLevel() {
    Lock lock(mutex_);
    return db_.SynchronousLevel();
}

} // namespace tq
