// Settings keys: one t_configdata row per (profile, key), value as text;
// the program reads and writes them as numbers.
#include "store/ConfigTable.h"
#include "store/DataStore.h"

#include "platform/Text.h"

#include <sqlite3.h>

namespace tq {

bool DataStore::ConfigText(int32_t profile, std::u16string_view key, std::u16string& value) {
    value.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT value FROM t_configdata WHERE profile = ? and key = ?");
    statement.BindInt(1, profile);
    statement.BindText(2, ToUtf8(key));
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    value = statement.ColumnString(0);
    return true;
}

// A row that is missing stores nothing, so it must not report success.
bool DataStore::SetConfigText(int32_t profile, std::u16string_view key, std::u16string_view value) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?");
    statement.BindText(1, ToUtf8(value));
    statement.BindInt(2, profile);
    statement.BindText(3, ToUtf8(key));
    return StepSucceeded(statement.Step()) && db_.Changes() > 0;
}

std::optional<int32_t> DataStore::Config(int32_t profile, std::u16string_view key) {
    std::u16string text;
    if (!ConfigText(profile, key, text))
        return std::nullopt;
    return ParseDecimal(text);
}

ConfigCheck DataStore::SetConfig(int32_t profile, std::u16string_view key, int32_t value) {
    const ConfigCheck check = CheckConfigNumber(key, value);
    if (check != ConfigCheck::Accepted)
        return check;
    return KeepConfig(profile, key, value) ? ConfigCheck::Accepted : ConfigCheck::NotStored;
}

bool DataStore::KeepConfig(int32_t profile, std::u16string_view key, int32_t value) {
    return SetConfigText(profile, key, Format(u"%d", value));
}

void DataStore::InsertDefaultConfig(int32_t profile) {
    // Re-entrant: AddProfile already holds the lock.
    Lock lock(mutex_);
    SQLiteStatement statement;
    for (const ConfigSetting& row : kConfigSettings) {
        db_.Prepare(statement, "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);");
        statement.BindInt(1, profile);
        statement.BindText(2, ToUtf8(row.key));
        statement.BindText(3, ToUtf8(row.createValue));
        (void)statement.Step();
    }
}

// A key added in a later version has no row in a store made before it; it
// gets one per profile with the value a new profile starts with. Runs in
// the open's transaction.
bool DataStore::InsertMissingConfig() {
    SQLiteStatement statement;
    for (const ConfigSetting& row : kConfigSettings) {
        db_.Prepare(statement, "INSERT INTO t_configdata(profile, key, value) "
                               "SELECT profile, ?1, ?2 FROM t_profile_data WHERE profile NOT IN "
                               "(SELECT profile FROM t_configdata WHERE key = ?1)");
        statement.BindText(1, ToUtf8(row.key));
        statement.BindText(2, ToUtf8(row.createValue));
        if (!StepSucceeded(statement.Step()))
            return false;
    }
    return true;
}

bool DataStore::ResetConfigDefaults(int32_t profile) {
    bool all = true;
    for (const ConfigSetting& row : kConfigSettings) {
        if (!row.resetValue.empty()) {
            all = SetConfigText(profile, row.key, row.resetValue) && all;
        }
    }
    return all;
}

} // namespace tq
