#include "store/DataStore.h"

#include "store/Schema.h"

#include "platform/Text.h"

#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace tq {
namespace {

constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenOrCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

bool IsSeparator(char16_t c) {
    return c == u'/' || c == static_cast<char16_t>(std::filesystem::path::preferred_separator);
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

std::u16string DatabaseFile(std::u16string_view dataFolder, std::u16string_view deviceAttr) {
    const auto separator = static_cast<char16_t>(std::filesystem::path::preferred_separator);
    std::u16string path(dataFolder);
    if (!path.empty() && !IsSeparator(path.back())) {
        path += separator;
    }
    path += u"db";
    path += separator;
    path += deviceAttr;
    path += u"_data_kvp.db";
    return path;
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
    // Taken although only the window thread opens: the worker may already
    // be running statements on the connection.
    Lock lock(mutex_);
    if (!IsPlainFileNamePart(deviceAttr)) {
        path_.clear();
        opened_ = false;
        return false;
    }
    const std::u16string path = DatabaseFile(dataFolder, deviceAttr);
    path_ = ToUtf8(path);
    std::error_code error;
    bool result = false;
    if (std::filesystem::exists(std::filesystem::path(path), error)) {
        result = db_.IsOpen() || db_.Open(path_, kOpenExisting);
    } else {
        result = CreateSchema();
    }
    opened_ = result;
    return result;
}

bool DataStore::ReopenAndClear(std::u16string_view dataFolder, std::u16string_view deviceAttr) {
    const bool result = OpenStore(dataFolder, deviceAttr);
    ClearAll();
    return result;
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

bool DataStore::CreateSchema() {
    Lock lock(mutex_);
    if (db_.IsOpen()) {
        return true;
    }
    if (!db_.Open(path_, kOpenOrCreate)) {
        return false;
    }
    int combined = SQLITE_OK;
    for (const std::string& statement : SchemaStatements()) {
        combined |= db_.Execute(statement.c_str());
    }
    return combined == SQLITE_OK;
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

void DataStore::ClearAll() {
    Lock lock(mutex_);
    for (const std::string& sql : ClearStatements()) {
        SQLiteStatement statement;
        if (db_.Prepare(statement, sql.c_str()) == SQLITE_OK) {
            (void)statement.Step();
        }
    }
}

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
