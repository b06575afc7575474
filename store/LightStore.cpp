// Light settings of each profile (t_light_data). The program never inserts
// rows here; the operations serve files that carry them.
#include "store/DataStore.h"

#include <sqlite3.h>

namespace tq {
namespace {

LightSetting ReadLight(SQLiteStatement& statement) {
    LightSetting light;
    light.light_id = statement.ColumnInt(0);
    light.profile = statement.ColumnInt(1);
    light.name = statement.ColumnString(2);
    light.mode = statement.ColumnInt(3);
    light.brightness = statement.ColumnInt(4);
    light.speed = statement.ColumnInt(5);
    light.direction = statement.ColumnInt(6);
    light.colorful = statement.ColumnInt(7);
    light.colorindex = statement.ColumnInt(8);
    light.color_value = statement.ColumnInt(9);
    light.config_func = statement.ColumnInt(10);
    light.reserved = statement.ColumnInt(11);
    light.status = statement.ColumnInt(12);
    return light;
}

} // namespace

bool DataStore::UpdateLight(int32_t profile, int32_t mode, const LightSetting& light) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, "
                           "colorful = ?, colorindex = ?,\t\t\t color_value = ?, config_func = "
                           "?, reserved = ? WHERE profile = ? AND mode = ?");
    statement.BindInt(1, light.brightness);
    statement.BindInt(2, light.speed);
    statement.BindInt(3, light.direction);
    statement.BindInt(4, light.colorful);
    statement.BindInt(5, light.colorindex);
    statement.BindInt(6, light.color_value);
    statement.BindInt(7, light.config_func);
    statement.BindInt(8, light.reserved);
    statement.BindInt(9, profile);
    statement.BindInt(10, mode);
    return StepSucceeded(statement.Step());
}

bool DataStore::SetActiveLightMode(int32_t profile, int32_t mode) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_light_data SET status = ? WHERE profile = ?");
    statement.BindInt(1, 0);
    statement.BindInt(2, profile);
    (void)statement.Step();
    db_.Prepare(statement, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?");
    statement.BindInt(1, 1);
    statement.BindInt(2, profile);
    statement.BindInt(3, mode);
    return StepSucceeded(statement.Step());
}

int32_t DataStore::GetActiveLightMode(int32_t profile) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, 1);
    return statement.Step() == SQLITE_ROW ? statement.ColumnInt(0) : 0;
}

bool DataStore::GetLight(int32_t profile, int32_t mode, LightSetting& light) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, mode);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    light = ReadLight(statement);
    return true;
}

int DataStore::ListLights(int32_t profile, std::vector<LightSetting>& list) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT * FROM t_light_data WHERE profile = ?");
    statement.BindInt(1, profile);
    while (statement.Step() == SQLITE_ROW) {
        list.push_back(ReadLight(statement));
    }
    return static_cast<int>(list.size());
}

} // namespace tq
