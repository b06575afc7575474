// Settings keys: one t_configdata row per (profile, key), value as text.
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include "platform/Text.h"

#include <sqlite3.h>

namespace tq {

bool DataStore::GetConfig(int32_t profile, std::u16string_view key, std::u16string& value) {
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

bool DataStore::SetConfig(int32_t profile, std::u16string_view key, std::u16string_view value) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?");
    statement.BindText(1, ToUtf8(value));
    statement.BindInt(2, profile);
    statement.BindText(3, ToUtf8(key));
    return StepSucceeded(statement.Step());
}

void DataStore::InsertDefaultConfig(int32_t profile) {
    // Re-entrant: AddProfile already holds the lock.
    Lock lock(mutex_);
    SQLiteStatement statement;
    for (const ConfigDefault& row : kConfigDefaults) {
        db_.Prepare(statement, "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);");
        statement.BindInt(1, profile);
        statement.BindText(2, ToUtf8(row.key));
        statement.BindText(3, ToUtf8(row.createValue));
        (void)statement.Step();
    }
}

void DataStore::ResetConfigDefaults(int32_t profile) {
    // version keeps the value it was created with.
    for (const ConfigDefault& row : kConfigDefaults) {
        if (row.key != ConfigKey::version) {
            SetConfig(profile, row.key, row.resetValue);
        }
    }
}

} // namespace tq
