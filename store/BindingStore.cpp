// Button assignments: at most one t_key_macro_data row per button and layer.
#include "store/DataStore.h"

#include "platform/Text.h"

#include <sqlite3.h>

namespace tq {
namespace {

// Columns in the order of SELECT *.
ButtonBinding ReadBinding(SQLiteStatement& statement) {
    // Columns are read by position, counted from 0, so a change to the table's column order must
    // be matched here.
    ButtonBinding binding;
    binding.key_id = statement.ColumnInt(0);
    binding.profile = statement.ColumnInt(1);
    binding.fn_layer = statement.ColumnInt(2);
    binding.key_code = statement.ColumnInt(3);
    binding.layout_value = statement.ColumnInt(4);
    binding.layout_desc = statement.ColumnString(5);
    binding.macro_type = statement.ColumnInt(6);
    binding.macro_value = statement.ColumnInt(7);
    binding.macro_value2 = statement.ColumnInt(8);
    binding.macro_value3 = statement.ColumnInt(9);
    binding.macro_desc = statement.ColumnString(10);
    return binding;
}

} // namespace

// Returns the new row's id. 0 means that no row was stored, which is the normal result for a
// button set to its default as well as the result of a failure.
int32_t DataStore::SaveBinding(const ButtonBinding& binding) {
    // Delete and insert under one hold of the lock: a reader on the other
    // thread sees the old row or the new one, never both. And in one
    // savepoint: an insert the disk refuses must not leave the button
    // without its old row.
    Lock lock(mutex_);
    // Without the savepoint nothing has been touched yet, so leaving here keeps the old row.
    if (db_.Execute("SAVEPOINT tq_binding") != SQLITE_OK)
        return 0;
    const int32_t id = ReplaceBinding(binding);
    // The id alone cannot decide: a default assignment gives 0 too, and there the delete is the
    // wanted result and must not be rolled back.
    const bool kept = id != 0 || (binding.macro_value == 0 && binding.macro_value2 == 0);
    if (!kept)
        db_.Execute("ROLLBACK TO tq_binding");
    // Needed on both paths: ROLLBACK TO undoes the changes but leaves the savepoint open, and
    // RELEASE closes it.
    db_.Execute("RELEASE tq_binding");
    return id;
}

// Relies on SaveBinding for the lock and the savepoint; on its own, a failed insert would leave
// the delete in place. The row is found by profile, layer and key code, and binding.key_id plays
// no part, so a replaced assignment gets its id from the insert.
int32_t DataStore::ReplaceBinding(const ButtonBinding& binding) {
    SQLiteStatement statement;
    db_.Prepare(statement,
                "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
    statement.BindInt(1, binding.profile);
    statement.BindInt(2, binding.fn_layer);
    statement.BindInt(3, binding.key_code);
    if (!StepSucceeded(statement.Step()))
        return 0;
    // Both parameters 0 is the button's default, kept as the absence of a row.
    if (binding.macro_value == 0 && binding.macro_value2 == 0) {
        return 0;
    }
    db_.Prepare(statement, "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, "
                           "layout_value, layout_desc,                     macro_type, "
                           "macro_value, macro_value2, macro_value3, macro_desc) \t\t\t\t\t "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    // Parameters count from 1, while the columns in ReadBinding count from 0.
    statement.BindInt(1, binding.profile);
    statement.BindInt(2, binding.fn_layer);
    statement.BindInt(3, binding.key_code);
    statement.BindInt(4, binding.layout_value);
    statement.BindText(5, ToUtf8(binding.layout_desc));
    statement.BindInt(6, binding.macro_type);
    statement.BindInt(7, binding.macro_value);
    statement.BindInt(8, binding.macro_value2);
    statement.BindInt(9, binding.macro_value3);
    statement.BindText(10, ToUtf8(binding.macro_desc));
    if (!StepSucceeded(statement.Step())) {
        return 0;
    }
    // The last id belongs to the whole connection, so it is read while the caller still holds the
    // lock, before another insert can change it.
    return static_cast<int32_t>(db_.LastInsertId());
}

// Looks at layer 0 only. False leaves the caller's binding untouched and is the usual answer for a
// button at its default, which has no row.
bool DataStore::GetBinding(int32_t profile, int32_t key_code, ButtonBinding& binding) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(
        statement,
        "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, 0);
    statement.BindInt(3, key_code);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    binding = ReadBinding(statement);
    return true;
}

// Changes the text of an existing layer 0 row and never creates one. An update that matches no row
// still completes, so true does not show that a description was stored.
bool DataStore::SetBindingDescription(int32_t profile, int32_t key_code, std::u16string_view text) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and "
                           "fn_layer = ? and key_code = ?");
    statement.BindText(1, ToUtf8(text));
    statement.BindInt(2, profile);
    statement.BindInt(3, 0);
    statement.BindInt(4, key_code);
    return StepSucceeded(statement.Step());
}

// Buttons at their default are absent from the list, and the query sets no order, so callers must
// look entries up by key_code and not by position.
int DataStore::ListBindings(int32_t profile, std::vector<ButtonBinding>& list) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?");
    statement.BindInt(1, profile);
    statement.BindInt(2, 0);
    // Any result other than a row ends the loop, an error included; the rows read until then stay
    // in the list.
    while (statement.Step() == SQLITE_ROW) {
        list.push_back(ReadBinding(statement));
    }
    return static_cast<int>(list.size());
}

// Has no layer condition, so it clears the rows of every layer, unlike the reads above, which see
// layer 0 only.
bool DataStore::DeleteProfileBindings(int32_t profile) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "DELETE FROM t_key_macro_data WHERE profile = ?");
    statement.BindInt(1, profile);
    return StepSucceeded(statement.Step());
}

} // namespace tq
