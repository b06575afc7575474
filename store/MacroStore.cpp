// Macros (t_macro_data) and their recorded steps (t_macrorecord).
#include "store/DataStore.h"

#include "platform/Text.h"

#include <sqlite3.h>

#include <algorithm>

#include <unordered_map>
#include <unordered_set>

namespace tq {
namespace {

constexpr const char* kInsertMacro =
    "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) VALUES (?, ?, "
    "?, ?, ?);";
constexpr const char* kInsertEvent =
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "\t\t\t\t\t VALUES (?, ?, ?, ?, ?, ?);";

MacroDefinition ReadMacro(SQLiteStatement& statement) {
    MacroDefinition macro;
    macro.macro_id = statement.ColumnInt(0);
    macro.name = statement.ColumnString(1);
    macro.play_type = statement.ColumnInt(2);
    macro.play_times = statement.ColumnInt(3);
    macro.delay_type = statement.ColumnInt(4);
    macro.delay_time = statement.ColumnInt(5);
    return macro;
}

// The table holds desc in column 4, before value and delay_time.
MacroEvent ReadEvent(SQLiteStatement& statement) {
    MacroEvent event;
    event.record_id = statement.ColumnInt(0);
    event.macro_id = statement.ColumnInt(1);
    event.type = statement.ColumnInt(2);
    event.record_index = statement.ColumnInt(3);
    event.desc = statement.ColumnString(4);
    event.value = statement.ColumnInt(5);
    event.delay_time = statement.ColumnInt(6);
    return event;
}

// The parameters of kInsertEvent (BindEvent), then the row's record_id.
constexpr const char* kUpdateEvent =
    "UPDATE t_macrorecord SET type = ?2, record_index = ?3, desc = ?4, value = ?5, "
    "delay_time = ?6 WHERE record_id = ?7 AND macro_id = ?1";

bool SameStep(const MacroEvent& a, const MacroEvent& b) {
    return a.type == b.type && a.record_index == b.record_index && a.value == b.value &&
           a.delay_time == b.delay_time && a.desc == b.desc;
}

void BindEvent(SQLiteStatement& statement, const MacroEvent& event) {
    statement.BindInt(1, event.macro_id);
    statement.BindInt(2, event.type);
    statement.BindInt(3, event.record_index);
    statement.BindText(4, ToUtf8(event.desc));
    statement.BindInt(5, event.value);
    statement.BindInt(6, event.delay_time);
}

// Each insert's result is ignored: a failed one does not stop the others.
// One statement serves every row; it is finalized before the caller's
// transaction ends.
void InsertEvents(SQLiteDB& db, const std::vector<MacroEvent>& events) {
    SQLiteStatement statement;
    db.Prepare(statement, kInsertEvent);
    for (const MacroEvent& event : events) {
        BindEvent(statement, event);
        (void)statement.Step();
        (void)statement.Reset();
    }
}

} // namespace

int32_t DataStore::AddMacro(std::u16string_view name) {
    MacroDefinition macro;
    macro.name = name;
    macro.play_type = 0;
    macro.play_times = 1;
    macro.delay_type = 1;
    macro.delay_time = 0;
    return AddMacro(macro);
}

int32_t DataStore::AddMacro(const MacroDefinition& macro) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteStatement statement;
    db_.Prepare(statement, kInsertMacro);
    statement.BindText(1, ToUtf8(macro.name));
    statement.BindInt(2, macro.play_type);
    statement.BindInt(3, macro.play_times);
    statement.BindInt(4, macro.delay_type);
    statement.BindInt(5, macro.delay_time);
    if (!StepSucceeded(statement.Step())) {
        return 0;
    }
    return static_cast<int32_t>(db_.LastInsertId());
}

int32_t DataStore::AddMacroWithEvents(const MacroDefinition& macro,
                                      std::vector<MacroEvent> events) {
    // A savepoint: whole also inside a caller's transaction (the tool's
    // command line is one).
    int32_t macro_id = 0;
    const bool stored = RunInTransaction([&] {
        ++macroWrites_;
        macro_id = AddMacro(macro);
        SQLiteStatement statement;
        for (MacroEvent& event : events) {
            if (macro_id <= 0)
                break;
            event.macro_id = macro_id;
            db_.Prepare(statement, kInsertEvent);
            BindEvent(statement, event);
            if (!StepSucceeded(statement.Step()))
                macro_id = 0;
        }
        return macro_id > 0;
    });
    return stored ? macro_id : 0;
}

bool DataStore::RenameMacro(int32_t macro_id, std::u16string_view name) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_macro_data SET name = ? WHERE macro_id = ?");
    statement.BindText(1, ToUtf8(name));
    statement.BindInt(2, macro_id);
    return StepSucceeded(statement.Step());
}

bool DataStore::UpdateMacro(const MacroDefinition& macro) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, "
                           "delay_type = ?,delay_time = ? WHERE macro_id = ?");
    statement.BindText(1, ToUtf8(macro.name));
    statement.BindInt(2, macro.play_type);
    statement.BindInt(3, macro.play_times);
    statement.BindInt(4, macro.delay_type);
    statement.BindInt(5, macro.delay_time);
    statement.BindInt(6, macro.macro_id);
    return StepSucceeded(statement.Step());
}

bool DataStore::GetMacro(int32_t macro_id, MacroDefinition& macro) {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT * FROM t_macro_data WHERE macro_id = ?");
    statement.BindInt(1, macro_id);
    if (statement.Step() != SQLITE_ROW) {
        return false;
    }
    macro = ReadMacro(statement);
    return true;
}

int DataStore::ListMacros(std::vector<MacroDefinition>& list) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT * FROM t_macro_data");
    while (statement.Step() == SQLITE_ROW) {
        list.push_back(ReadMacro(statement));
    }
    return static_cast<int>(list.size());
}

int DataStore::ListMacroSummaries(std::vector<MacroSummary>& list) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT m.*, (SELECT COUNT(*) FROM t_macrorecord r WHERE r.macro_id = "
                           "m.macro_id) FROM t_macro_data m");
    while (statement.Step() == SQLITE_ROW)
        list.push_back({ReadMacro(statement), statement.ColumnInt(6)});
    return static_cast<int>(list.size());
}

bool DataStore::DeleteMacro(int32_t macro_id) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteStatement statement;
    db_.Prepare(statement, "DELETE FROM t_macro_data WHERE macro_id = ?");
    statement.BindInt(1, macro_id);
    if (!StepSucceeded(statement.Step())) {
        return false; // the steps stay with a definition that could not go
    }
    db_.Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macro_id);
    return StepSucceeded(statement.Step());
}

// The button assignments go with the macro: a button left naming a macro
// that is gone would show its name while the mouse plays its default.
bool DataStore::DeleteMacroAndBindings(int32_t macro_id) {
    return WriteWhole([&] {
        ++macroWrites_;
        SQLiteStatement statement;
        for (const char* sql :
             {"DELETE FROM t_macro_data WHERE macro_id = ?",
              "DELETE FROM t_macrorecord WHERE macro_id = ?",
              "DELETE FROM t_key_macro_data WHERE macro_type = 23 AND macro_value = ?"}) {
            db_.Prepare(statement, sql);
            statement.BindInt(1, macro_id);
            if (!StepSucceeded(statement.Step()))
                return false;
        }
        return true;
    });
}

bool DataStore::SetImageMacros(const std::vector<int32_t>& slots) {
    return WriteWhole([&] {
        SQLiteStatement statement;
        db_.Prepare(statement, "DELETE FROM t_macro_image");
        bool written = StepSucceeded(statement.Step());
        db_.Prepare(statement, "INSERT INTO t_macro_image(slot, macro_id) VALUES (?, ?)");
        for (size_t slot = 0; written && slot < slots.size(); ++slot) {
            statement.BindInt(1, static_cast<int32_t>(slot));
            statement.BindInt(2, slots[slot]);
            written = StepSucceeded(statement.Step());
            (void)statement.Reset();
        }
        return written;
    });
}

bool DataStore::GetImageMacros(std::vector<int32_t>& slots) {
    slots.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT slot, macro_id FROM t_macro_image ORDER BY slot");
    bool any = false;
    while (statement.Step() == SQLITE_ROW) {
        any = true;
        const int32_t slot = statement.ColumnInt(0);
        if (slot < 0 || slot >= 64)
            continue; // not a position of any image
        if (slots.size() <= static_cast<size_t>(slot))
            slots.resize(static_cast<size_t>(slot) + 1, 0);
        slots[static_cast<size_t>(slot)] = statement.ColumnInt(1);
    }
    return any;
}

int32_t DataStore::AddMacroEvent(const MacroEvent& event) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteStatement statement;
    db_.Prepare(statement, kInsertEvent);
    BindEvent(statement, event);
    if (!StepSucceeded(statement.Step())) {
        return 0;
    }
    return static_cast<int32_t>(db_.LastInsertId());
}

void DataStore::AddMacroEvents(const std::vector<MacroEvent>& events) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteAutoTransaction transaction(&db_);
    InsertEvents(db_, events);
}

// One write transaction: a refused insert undoes the delete and every row
// before it, so the macro keeps exactly the steps it had.
bool DataStore::ReplaceMacroEvents(int32_t macro_id, const std::vector<MacroEvent>& events) {
    return WriteWhole([&] {
        ++macroWrites_;
        SQLiteStatement statement;
        db_.Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
        statement.BindInt(1, macro_id);
        bool written = StepSucceeded(statement.Step());
        db_.Prepare(statement, kInsertEvent);
        for (size_t i = 0; written && i < events.size(); ++i) {
            BindEvent(statement, events[i]);
            written = StepSucceeded(statement.Step());
            (void)statement.Reset();
        }
        return written;
    });
}

bool DataStore::UpdateMacroEvents(int32_t macro_id, const std::vector<MacroEvent>& stored,
                                  std::vector<MacroEvent>& events) {
    std::vector<MacroEvent> written = events;
    for (MacroEvent& event : written)
        event.macro_id = macro_id;
    const bool done = WriteWhole([&] {
        ++macroWrites_;
        if (WriteEventChanges(macro_id, stored, written))
            return true;
        // Not the rows the caller saw: every step anew, as a replace.
        SQLiteStatement statement;
        db_.Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
        statement.BindInt(1, macro_id);
        return StepSucceeded(statement.Step()) && InsertEventsWithIds(written, false);
    });
    if (done)
        events = std::move(written);
    return done;
}

// Deletes, updates and inserts of the rows that differ; false as soon as a
// row is not where stored says (or a statement failed), with the count of
// the macro's rows checked last, so that rows another writer added show.
bool DataStore::WriteEventChanges(int32_t macro_id, const std::vector<MacroEvent>& stored,
                                  std::vector<MacroEvent>& events) {
    std::unordered_map<int32_t, const MacroEvent*> before;
    for (const MacroEvent& step : stored)
        if (step.record_id > 0)
            before.emplace(step.record_id, &step);
    std::unordered_set<int32_t> kept;
    for (MacroEvent& event : events)
        if (event.record_id <= 0 || !before.contains(event.record_id) ||
            !kept.insert(event.record_id).second)
            event.record_id = 0; // a step of its own row, inserted below
    SQLiteStatement statement;
    db_.Prepare(statement, "DELETE FROM t_macrorecord WHERE record_id = ? AND macro_id = ?");
    for (const auto& [id, step] : before) {
        if (kept.contains(id))
            continue;
        statement.BindInt(1, id);
        statement.BindInt(2, macro_id);
        if (!StepSucceeded(statement.Step()) || db_.Changes() != 1)
            return false;
        (void)statement.Reset();
    }
    db_.Prepare(statement, kUpdateEvent);
    for (const MacroEvent& event : events) {
        if (event.record_id <= 0 || SameStep(event, *before.at(event.record_id)))
            continue;
        BindEvent(statement, event);
        statement.BindInt(7, event.record_id);
        if (!StepSucceeded(statement.Step()) || db_.Changes() != 1)
            return false;
        (void)statement.Reset();
    }
    if (!InsertEventsWithIds(events, true))
        return false;
    db_.Prepare(statement, "SELECT COUNT(*) FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macro_id);
    return statement.Step() == SQLITE_ROW &&
           statement.ColumnInt(0) == static_cast<int>(events.size());
}

// Inserts the steps (with onlyNew those without a row) and sets their ids.
bool DataStore::InsertEventsWithIds(std::vector<MacroEvent>& events, bool onlyNew) {
    SQLiteStatement statement;
    db_.Prepare(statement, kInsertEvent);
    for (MacroEvent& event : events) {
        if (onlyNew && event.record_id > 0)
            continue;
        BindEvent(statement, event);
        if (!StepSucceeded(statement.Step()))
            return false;
        event.record_id = static_cast<int32_t>(db_.LastInsertId());
        (void)statement.Reset();
    }
    return true;
}

MacroStamp DataStore::GetMacroStamp() {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "PRAGMA data_version");
    const int64_t version = statement.Step() == SQLITE_ROW ? statement.ColumnInt(0) : -1;
    return {macroWrites_.load(), version};
}

int DataStore::ListMacroEvents(int32_t macro_id, std::vector<MacroEvent>& list) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement,
                "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC");
    statement.BindInt(1, macro_id);
    while (statement.Step() == SQLITE_ROW) {
        list.push_back(ReadEvent(statement));
    }
    return static_cast<int>(list.size());
}

int DataStore::ListLeadingMacroEvents(int32_t macroCount, std::vector<MacroEvent>& list,
                                      int32_t countedLimit, int32_t uncountedType) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    std::vector<int32_t> ids;
    db_.Prepare(statement, "SELECT macro_id FROM t_macro_data LIMIT ?");
    statement.BindInt(1, macroCount);
    while (statement.Step() == SQLITE_ROW)
        ids.push_back(statement.ColumnInt(0));
    std::sort(ids.begin(), ids.end());
    // One statement, run once per macro: the (macro_id, record_index) index
    // gives each macro's steps in order without reading the others', and a
    // macro past the limit is left as soon as it is.
    db_.Prepare(statement, "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index, "
                           "record_id");
    for (const int32_t id : ids) {
        statement.BindInt(1, id);
        int32_t counted = 0;
        while ((countedLimit <= 0 || counted <= countedLimit) && statement.Step() == SQLITE_ROW) {
            if (statement.ColumnInt(2) != uncountedType)
                ++counted;
            list.push_back(ReadEvent(statement));
        }
        (void)statement.Reset();
    }
    return static_cast<int>(list.size());
}

bool DataStore::DeleteMacroEvents(int32_t macro_id) {
    Lock lock(mutex_);
    ++macroWrites_;
    SQLiteStatement statement;
    db_.Prepare(statement, "DELETE FROM t_macrorecord WHERE macro_id = ?");
    statement.BindInt(1, macro_id);
    return StepSucceeded(statement.Step());
}

} // namespace tq
