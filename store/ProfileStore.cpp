// Profiles: the five numbered rows of t_profile_data, one of them active.
#include "store/DataStore.h"

#include "store/ConfigKeys.h"

#include "platform/Text.h"

#include <array>
#include <sqlite3.h>

namespace tq {
namespace {

// Language text numbers of the default profiles, in creation order.
constexpr std::array<int32_t, 5> kDefaultProfileNames = {800, 801, 811, 821, 831};

} // namespace

int32_t DataStore::AddProfile(const ProfileRecord& record) {
    Lock lock(mutex_);
    int32_t profile = 0;
    {
        SQLiteStatement statement;
        db_.Prepare(statement,
                    "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);");
        statement.BindText(1, ToUtf8(record.name));
        statement.BindInt(2, 0);
        statement.BindText(3, ToUtf8(record.app));
        statement.BindInt(4, 0);
        if (StepSucceeded(statement.Step())) {
            profile = static_cast<int32_t>(db_.LastInsertId());
        }
    }
    InsertDefaultConfig(profile);
    return profile;
}

int DataStore::ListProfiles(std::vector<ProfileRecord>& list) {
    list.clear();
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT * FROM t_profile_data");
    while (statement.Step() == SQLITE_ROW) {
        ProfileRecord& record = list.emplace_back();
        record.profile = statement.ColumnInt(0);
        record.name = statement.ColumnString(1);
        record.status = statement.ColumnInt(2);
        record.app = statement.ColumnString(3);
        record.type = statement.ColumnInt(4);
    }
    return static_cast<int>(list.size());
}

// One transaction: a kill or a full disk between clearing the old flag and
// setting the new one would leave no profile active, and the next start on
// profile 1.
bool DataStore::SetActiveProfile(int32_t profile) {
    Lock lock(mutex_);
    SQLiteWriteTransaction transaction(db_);
    if (!transaction.Began())
        return false;
    SQLiteStatement statement;
    db_.Prepare(statement, "UPDATE t_profile_data SET status = ?");
    statement.BindInt(1, 0);
    (void)statement.Step();
    db_.Prepare(statement, "UPDATE t_profile_data SET status = ? WHERE profile = ?");
    statement.BindInt(1, 1);
    statement.BindInt(2, profile);
    (void)statement.Step();
    return transaction.Finish();
}

bool DataStore::RestoreProfileDefaults(int32_t profile) {
    Lock lock(mutex_);
    SQLiteWriteTransaction transaction(db_);
    if (!transaction.Began())
        return false;
    (void)DeleteProfileBindings(profile);
    (void)ResetConfigDefaults(profile);
    (void)SetConfig(profile, ConfigKey::report_rate, 4);
    return transaction.Finish();
}

int32_t DataStore::GetActiveProfile() {
    Lock lock(mutex_);
    SQLiteStatement statement;
    db_.Prepare(statement, "SELECT profile FROM t_profile_data WHERE status = ?");
    statement.BindInt(1, 1);
    return statement.Step() == SQLITE_ROW ? statement.ColumnInt(0) : 0;
}

// Held under the lock and in one write transaction taken before the check:
// two threads, or two copies of the program, refreshing an empty store at
// once would otherwise both create five profiles (numbers 6 to 10 mean
// nothing to the mouse), and a crash half way through would leave a
// partial set that is never completed. Without the write lock nothing is
// made, so a busy file never gets a profile 0.
void DataStore::EnsureDefaultProfiles() {
    Lock lock(mutex_);
    SQLiteWriteTransaction transaction(db_);
    if (!transaction.Began()) {
        return;
    }
    std::vector<ProfileRecord> existing;
    if (ListProfiles(existing) >= 1) {
        return;
    }
    ProfileRecord record;
    for (const int32_t name : kDefaultProfileNames) {
        record.name = Format(u"%d", name);
        (void)AddProfile(record);
    }
    SetActiveProfile(1);
}

ProfileChoices
DataStore::RefreshProfileList(const std::function<std::u16string(int32_t)>& lookUpText) {
    EnsureDefaultProfiles();
    ProfileChoices choices;
    std::vector<ProfileRecord> profiles;
    (void)ListProfiles(profiles);
    for (const ProfileRecord& record : profiles) {
        const int32_t textId = ParseDecimal(record.name);
        choices.items.push_back({record.profile, lookUpText ? lookUpText(textId) : u""});
    }
    choices.current = GetActiveProfile();
    if (choices.current < 1) {
        SetActiveProfile(1);
        choices.current = GetActiveProfile();
    }
    return choices;
}

} // namespace tq
