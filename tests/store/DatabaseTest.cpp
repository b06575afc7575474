// The file, its schema, the connection settings and the whole-database
// operations, on real files; plus the quiet failures on files and folders
// this program did not make.
#include "StoreFixture.h"

#include "store/SQLiteDB.h"

#include <sys/stat.h>

namespace tq::test {
namespace {

// One expected row of sqlite_master. The fields stand in the order of the SELECT below, so
// rows[i][0], [1] and [2] compare with type, name and sql.
struct SchemaRow {
    const char* type;
    const char* name;
    const char* sql;
};

// As SQLite keeps the statements: "IF NOT EXISTS" is dropped, the rest
// (tab runs included) is stored as written.
// clang-format off
const SchemaRow kSchema[] = {
    {"table", "t_configdata",
     "CREATE TABLE t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  profile INTEGER, key TEXT, value TEXT)"},
    {"table", "t_profile_data",
     "CREATE TABLE t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  name TEXT, status INTEGER, app TEXT, type INTEGER)"},
    {"index", "profileindex",
     "CREATE INDEX profileindex ON t_profile_data(profile)"},
    {"table", "t_key_macro_data",
     "CREATE TABLE t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\tprofile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, \t\t\t\t\t\t\t\tmacro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT)"},
    {"index", "keyindex",
     "CREATE INDEX keyindex ON t_key_macro_data(key_id)"},
    {"table", "t_key_otherdata",
     "CREATE TABLE t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_desc TEXT, param TEXT, type INTEGER)"},
    {"index", "otheridindex",
     "CREATE INDEX otheridindex ON t_key_otherdata(macro_value)"},
    {"table", "t_macro_data",
     "CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   name TEXT, play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER)"},
    {"index", "macroidindex",
     "CREATE INDEX macroidindex ON t_macro_data(macro_id)"},
    {"table", "t_macrorecord",
     "CREATE TABLE t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t  macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER)"},
    {"index", "macrorecordindex",
     "CREATE INDEX macrorecordindex ON t_macrorecord(record_id)"},
    {"table", "t_light_data",
     "CREATE TABLE t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t\t\t  profile INTEGER, name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, \t\t\t\t\t\t\t\t\t\tdirection INTEGER, colorful INTEGER, colorindex INTEGER, \t\t\t\t\t\t\t\t\t\tcolor_value INTEGER, config_func INTEGER, reserved INTEGER, status INTEGER)"},
    {"index", "lightindex",
     "CREATE INDEX lightindex ON t_light_data(light_id)"},
    {"table", "t_key_light_data",
     "CREATE TABLE t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, \t\t\t\t\t\t\t\t   profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER)"},
    {"index", "keylightindex",
     "CREATE INDEX keylightindex ON t_key_light_data(keylight_id)"},
    {"index", "macrorecordmacroindex",
     "CREATE INDEX macrorecordmacroindex ON t_macrorecord(macro_id, record_index)"},
    {"table", "t_macro_image",
     "CREATE TABLE t_macro_image(slot INTEGER PRIMARY KEY, macro_id INTEGER)"},
};
// clang-format on

TEST_F(StoreTest, NewFileHasExactlyTheSchemaInCreationOrder) {
    // SQLite makes sqlite_sequence itself as soon as a table uses AUTOINCREMENT, so it is left
    // out. The rowid order is the order of creation, which is why moving a statement in the schema
    // breaks this test even if its text stays the same.
    const Rows rows = Query(Path(), "SELECT type, name, sql FROM sqlite_master WHERE name != "
                                    "'sqlite_sequence' ORDER BY rowid");
    // This must be an ASSERT: the loop runs over the rows found, and a surplus row would index
    // past the end of kSchema.
    ASSERT_EQ(rows.size(), std::size(kSchema));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], kSchema[i].type) << i;
        EXPECT_EQ(rows[i][1], kSchema[i].name) << i;
        EXPECT_EQ(rows[i][2], kSchema[i].sql) << kSchema[i].name;
    }
    EXPECT_TRUE(store.IsOpened());
    EXPECT_EQ(store.DatabasePath(), Path());
}

// Power-cut safety: never synchronous OFF.
TEST_F(StoreTest, ConnectionUsesWalWithSynchronousNormal) {
    EXPECT_EQ(store.JournalMode(), "wal");
    // SQLite numbers the levels 0 for OFF, 1 for NORMAL and 2 for FULL.
    EXPECT_EQ(store.SynchronousLevel(), 1);
    // WAL is remembered in the file, but the synchronous level belongs to the connection, so it
    // has to be set at every open. A second connection shows that it is.
    DataStore reopened;
    ASSERT_TRUE(reopened.OpenStore(folder.Folder(), u"TQ2280VX"));
    EXPECT_EQ(reopened.JournalMode(), "wal");
    EXPECT_EQ(reopened.SynchronousLevel(), 1);
}

// The store holds recorded keystrokes: its file, write-ahead log and shared
// memory are the user's alone, even under the loosest umask.
TEST(DataStoreOpenTest, ANewStoreAndItsJournalFilesAreClosedToOthers) {
    TempDataFolder folder;
    // With no bits masked, the modes seen below are the ones the program asked for. The umask
    // belongs to the whole process, so the results are kept in bools and the old mask is put back
    // before an ASSERT can leave the test.
    const mode_t old = ::umask(0);
    DataStore store;
    const bool opened = store.OpenStore(folder.Folder(), u"TQ2280VX");
    // The write makes sure that the log and the shared memory exist. The store stays open during
    // the checks because SQLite normally deletes both files when the last connection closes.
    const bool written = store.AddProfile(ProfileRecord{}) != 0;
    ::umask(old);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(written);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat st {};
        ASSERT_EQ(::stat((folder.DbFile() + suffix).c_str(), &st), 0) << suffix;
        // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
        // group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
}

TEST(SQLiteDBTest, WhereWalIsRefusedTheRollbackJournalKeepsSynchronousNormal) {
    // An in-memory database cannot use WAL, as a file system without shared
    // memory cannot.
    SQLiteDB db;
    ASSERT_TRUE(db.Open(":memory:", 0x10006));
    EXPECT_NE(db.JournalMode(), "wal");
    // The level is set whatever the answer to the WAL request was.
    EXPECT_EQ(db.SynchronousLevel(), 1);
}

TEST(SQLiteDBTest, WithoutConnectionOrStatementEverythingReportsMisuse) {
    SQLiteDB db;
    SQLiteStatement statement;
    EXPECT_FALSE(db.IsOpen());
    // Closing a connection that was never opened counts as success, so callers need no IsOpen
    // check first.
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.Open("", 0x10006));
    EXPECT_EQ(db.Prepare(statement, "SELECT 1"), 21);
    EXPECT_TRUE(statement.IsEmpty());
    EXPECT_EQ(db.Execute("SELECT 1"), 21);
    // -1 is the answer without a connection; it must not be taken for the id of a new row.
    EXPECT_EQ(db.LastInsertId(), -1);
    EXPECT_EQ(statement.BindInt(1, 5), 21);
    EXPECT_EQ(statement.BindText(1, "x"), 21);
    EXPECT_EQ(statement.Step(), 21);
    EXPECT_EQ(statement.ColumnInt(0), 0);
    // Text comes back as a pointer that is null here, so a caller has to test it before building a
    // string from it.
    EXPECT_EQ(statement.ColumnText(0), nullptr);

    // The object can be opened after a failed Open. From here the connection is live, and only the
    // null SQL text causes the misuse code.
    ASSERT_TRUE(db.Open(":memory:", 0x10006));
    EXPECT_EQ(db.Prepare(statement, nullptr), 21);
    EXPECT_EQ(db.Execute(nullptr), 21);
}

TEST(SQLiteDBTest, BoundTextIsCopiedAndReusedStatementsDropTheOldHandle) {
    SQLiteDB db;
    ASSERT_TRUE(db.Open(":memory:", 0x10006));
    ASSERT_EQ(db.Execute("CREATE TABLE t(a TEXT)"), 0);
    SQLiteStatement statement;
    ASSERT_EQ(db.Prepare(statement, "INSERT INTO t(a) VALUES (?)"), 0);
    {
        std::string temporary = "kept";
        ASSERT_EQ(statement.BindText(1, temporary), 0);
        // The same length reuses the buffer, so a binding that had kept the pointer instead of
        // copying would now insert XXXX.
        temporary.assign(temporary.size(), 'X');
    }
    EXPECT_EQ(statement.Step(), 101);
    // Preparing into a statement that is still in use replaces its handle: the finished INSERT
    // gives way to the SELECT.
    ASSERT_EQ(db.Prepare(statement, "SELECT a FROM t"), 0);
    ASSERT_EQ(statement.Step(), 100);
    EXPECT_STREQ(statement.ColumnText(0), "kept");
    // A failed prepare leaves the statement empty, not holding the old one.
    EXPECT_NE(db.Prepare(statement, "SELECT nothing FROM missing"), 0);
    EXPECT_TRUE(statement.IsEmpty());
}

TEST(SQLiteDBTest, TransactionHasNoRollbackAndEndsWithEnd) {
    SQLiteDB db;
    ASSERT_TRUE(db.Open(":memory:", 0x10006));
    ASSERT_EQ(db.Execute("CREATE TABLE t(a INTEGER)"), 0);
    {
        // The constructor begins the transaction and the destructor ends it, so the closing brace
        // of this block is what commits.
        SQLiteAutoTransaction transaction(&db);
        EXPECT_TRUE(transaction.IsActive());
        EXPECT_FALSE(transaction.Begin()); // already active
        EXPECT_EQ(db.Execute("INSERT INTO t VALUES (1)"), 0);
        // The failing statement leaves the transaction open and the earlier insert in place. END
        // then commits row 1, hence the count of 1 below.
        EXPECT_NE(db.Execute("INSERT INTO missing VALUES (2)"), 0);
    }
    SQLiteStatement statement;
    ASSERT_EQ(db.Prepare(statement, "SELECT count(*) FROM t"), 0);
    ASSERT_EQ(statement.Step(), 100);
    EXPECT_EQ(statement.ColumnInt(0), 1);

    // A null database is accepted and simply gives a transaction that never became active.
    SQLiteAutoTransaction none(nullptr);
    EXPECT_FALSE(none.IsActive());
    SQLiteAutoTransaction explicitEnd(&db);
    EXPECT_TRUE(explicitEnd.Commit());
    EXPECT_FALSE(explicitEnd.IsActive());
    EXPECT_FALSE(explicitEnd.Commit()); // END outside a transaction fails
}

// The kept statement of a text is handed out again reset, with no bindings
// left; a second use while the first is out gets its own handle; closing
// finalizes them all (a live statement would make the close fail).
TEST(SQLiteDBTest, KeptStatementsAreResetReusedAndFinalizedOnClose) {
    SQLiteDB db;
    ASSERT_TRUE(db.Open(":memory:", 0x10006));
    ASSERT_EQ(db.Execute("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES (1), (2)"), 0);
    // The two conditions tell bound from unbound runs. With 2 and 0 bound, only the row 2 passes,
    // since 0 is not NULL. With nothing bound, both parameters are NULL, the second condition
    // holds for every row, and the first row read is 1.
    static const char* const kSelect = "SELECT a FROM t WHERE a >= ? OR ? IS NULL";
    {
        SQLiteStatement first;
        ASSERT_EQ(db.Prepare(first, kSelect), 0);
        ASSERT_EQ(first.BindInt(1, 2), 0);
        ASSERT_EQ(first.BindInt(2, 0), 0);
        ASSERT_EQ(first.Step(), 100); // left half-read
        EXPECT_EQ(first.ColumnInt(0), 2);
        SQLiteStatement nested;
        // Sharing the handle here would reset the outer statement in the middle of its reading and
        // clear its bindings.
        ASSERT_EQ(db.Prepare(nested, kSelect), 0);
        ASSERT_EQ(nested.Step(), 100); // no bindings: both NULL
        EXPECT_EQ(nested.ColumnInt(0), 1);
    }
    SQLiteStatement again;
    // Both earlier statements went out of scope in the block above. Had the old bindings survived,
    // this would read 2; had the position survived, it would not start at the first row.
    ASSERT_EQ(db.Prepare(again, kSelect), 0);
    ASSERT_EQ(again.Step(), 100); // from the first row, bindings cleared
    EXPECT_EQ(again.ColumnInt(0), 1);
    // The handle must be given up by hand, as the destructor would run only after the Close below.
    EXPECT_TRUE(again.Finalize());
    EXPECT_TRUE(db.Close());
}

TEST(SQLiteDBTest, WriteTransactionCommitsWholeOrRollsBack) {
    SQLiteDB db;
    ASSERT_TRUE(db.Open(":memory:", 0x10006));
    ASSERT_EQ(db.Execute("CREATE TABLE t(a INTEGER NOT NULL)"), 0);
    // The statement lives only inside the lambda, so no half-read SELECT stays open across the
    // transactions that follow.
    const auto count = [&db] {
        SQLiteStatement statement;
        (void)db.Prepare(statement, "SELECT count(*) FROM t");
        (void)statement.Step();
        return statement.ColumnInt(0);
    };
    {
        // Unlike SQLiteAutoTransaction, which commits whatever succeeded, this one stores all of
        // its statements or none.
        SQLiteWriteTransaction transaction(db);
        ASSERT_TRUE(transaction.Began());
        EXPECT_EQ(db.Execute("INSERT INTO t VALUES (1)"), 0);
        {
            // Joins: its END must not commit the outer transaction early.
            SQLiteAutoTransaction inner(&db);
            EXPECT_EQ(db.Execute("INSERT INTO t VALUES (2)"), 0);
        }
        // The inner object has been destroyed by now, and the transaction is still open: only the
        // outer one may end it.
        EXPECT_TRUE(db.InTransaction());
        EXPECT_TRUE(transaction.Finish());
    }
    EXPECT_EQ(count(), 2);
    {
        SQLiteWriteTransaction transaction(db);
        EXPECT_EQ(db.Execute("INSERT INTO t VALUES (3)"), 0);
        EXPECT_NE(db.Execute("INSERT INTO t VALUES (NULL)"), 0);
        // The test passes no word of the failed insert to the transaction. Finish notices it by
        // itself, rolls back and returns false.
        EXPECT_FALSE(transaction.Finish());
    }
    EXPECT_EQ(count(), 2); // the good insert went with the bad one
    EXPECT_FALSE(db.InTransaction());
}

TEST(DataStoreOpenTest, FileNameFollowsTheDeviceAttribute) {
    struct Case {
        std::u16string attr;
        std::string file;
    };
    // The name is the attribute followed by _data_kvp.db, so each device attribute gets a file of
    // its own in the db folder.
    const Case cases[] = {{u"TQ2280VX", "TQ2280VX_data_kvp.db"}, {u"", "_data_kvp.db"}};
    for (const Case& c : cases) {
        TempDataFolder folder;
        DataStore store;
        ASSERT_TRUE(store.OpenStore(folder.Folder(), c.attr));
        EXPECT_TRUE(std::filesystem::exists(folder.Root() / "db" / c.file)) << c.file;
    }
}

TEST(DataStoreOpenTest, DataFolderWithoutTrailingSeparatorStillNamesItsDbFolder) {
    TempDataFolder folder;
    DataStore store;
    // Root() is passed without the separator that Folder() ends with; the store has to add it, or
    // the db folder's name would run into the data folder's.
    ASSERT_TRUE(store.OpenStore(folder.Root().u16string(), u"A"));
    EXPECT_EQ(store.DatabasePath(), folder.DbFile("A"));
}

TEST(DataStoreOpenTest, AttributeThatLeavesTheDbFolderIsRefused) {
    TempDataFolder folder;
    // The ".." is refused although it holds no separator. The last entry gives its length because
    // the constructor would otherwise stop at the NUL; in a path handed on as a C string, such a
    // NUL would cut off the rest of the name.
    const std::u16string attrs[] = {u"../escape", u"a/b", u"..", std::u16string(u"a\0b", 3)};
    for (const std::u16string& attr : attrs) {
        DataStore store;
        EXPECT_FALSE(store.OpenStore(folder.Folder(), attr));
        EXPECT_FALSE(store.IsOpened());
        // What the user is told names the folder, never an empty path.
        EXPECT_EQ(store.Status().problem, StoreProblem::CannotOpen);
        EXPECT_EQ(store.Status().path, (folder.Root() / "db").string() + "/");
    }
    // From the db folder, "../escape" would lead to this place, one level up.
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "escape_data_kvp.db"));
}

// No folder: the store runs empty, every write fails and every read finds nothing.
TEST(DataStoreOpenTest, MissingFolderGivesAnEmptyStoreThatRefusesWrites) {
    TempDataFolder folder;
    const std::u16string missing[] = {folder.Folder() + u"absent/", folder.Folder() + u"db/x/"};
    for (const std::u16string& dataFolder : missing) {
        DataStore store;
        EXPECT_FALSE(store.OpenStore(dataFolder, u"TQ2280VX"));
        EXPECT_FALSE(store.IsOpened());
        // The text starts as junk so that the check below proves a failed read clears it instead
        // of leaving the old value.
        std::u16string value = u"junk";
        EXPECT_FALSE(store.ConfigText(1, u"dpi_index", value));
        EXPECT_EQ(value, u"");
        EXPECT_FALSE(store.SetConfigText(1, u"dpi_index", u"2"));
        // Failure is 0 for calls that return a new id. That is unambiguous because the numbering
        // starts at 1.
        EXPECT_EQ(store.AddProfile(ProfileRecord{}), 0);
        EXPECT_FALSE(store.SetActiveProfile(1));
        EXPECT_EQ(store.GetActiveProfile(), 0);
        ButtonBinding binding;
        binding.macro_value = 1;
        EXPECT_EQ(store.SaveBinding(binding), 0);
        EXPECT_EQ(store.AddMacro(u"m"), 0);
        EXPECT_FALSE(store.DeleteMacro(1));
        // Two stale entries go in, so an empty list afterwards means that the call cleared it even
        // though it could read nothing.
        std::vector<MacroDefinition> macros(2);
        EXPECT_EQ(store.ListMacros(macros), 0);
        EXPECT_TRUE(macros.empty());
        const ProfileChoices choices = store.RefreshProfileList([](int32_t) { return u"x"; });
        EXPECT_TRUE(choices.items.empty());
        EXPECT_EQ(choices.current, 0);
        // -1 keeps "no connection" apart from 0, which is a real level, OFF.
        EXPECT_EQ(store.SynchronousLevel(), -1);
    }
    // The refused open must not have created the missing data folder on the way.
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "absent"));
}

// Rows written by someone else: bytes that are not UTF-8, texts where numbers
// belong, NULLs. Each reads quietly as U+FFFD, 0 or the empty text.
TEST_F(StoreTest, ForeignRowsReadQuietly) {
    // The rows are written by SQL straight into the file, past the store's own checks. The CAST
    // keeps the bytes FF 31 FE as they are and only labels them as text.
    Exec(Path(), "INSERT INTO t_configdata(profile, key, value) VALUES "
                 "(1, 'dpi_index', CAST(X'FF31FE' AS TEXT)), (1, 'dpi_count', NULL)");
    // An INTEGER column in SQLite does not refuse other types: 'two', 'x' and 'abc' stay text and
    // 3.5 stays a real number, so the conversion happens when they are read.
    Exec(Path(), "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, "
                 "layout_desc, macro_type, macro_value, macro_value2, macro_value3, macro_desc) "
                 "VALUES (1, 0, 'two', 'x', NULL, 3.5, 'abc', 7, NULL, CAST(X'C0AF' AS TEXT))");
    Exec(Path(), "INSERT INTO t_macro_data(name, play_type) VALUES (NULL, 'fast')");

    std::u16string value;
    ASSERT_TRUE(store.ConfigText(1, u"dpi_index", value));
    // FF and FE cannot occur in UTF-8, so each becomes U+FFFD, while 31 between them is the digit
    // 1 and survives.
    EXPECT_EQ(value, u"\uFFFD1\uFFFD");
    // The row exists, so the call succeeds although its value is NULL. The variable still holds
    // the text of the previous read, which has to be replaced by the empty one.
    ASSERT_TRUE(store.ConfigText(1, u"dpi_count", value));
    EXPECT_EQ(value, u"");

    std::vector<ButtonBinding> bindings;
    ASSERT_EQ(store.ListBindings(1, bindings), 1);
    const ButtonBinding& b = bindings[0];
    EXPECT_EQ(b.key_code, 0);
    EXPECT_EQ(b.layout_value, 0);
    EXPECT_EQ(b.layout_desc, u"");
    // 3.5 is cut to 3, not rounded to 4.
    EXPECT_EQ(b.macro_type, 3);
    EXPECT_EQ(b.macro_value, 0);
    EXPECT_EQ(b.macro_value2, 7);
    // C0 AF is an overlong form of the slash. It must not decode to one; each of the two bytes is
    // replaced separately.
    EXPECT_EQ(b.macro_desc, u"\uFFFD\uFFFD");

    MacroDefinition macro;
    // The macro inserted above is the first row of its table, so its number is 1.
    ASSERT_TRUE(store.GetMacro(1, macro));
    EXPECT_EQ(macro.name, u"");
    EXPECT_EQ(macro.play_type, 0);
}

// Fill puts at least one row into each of the eight tables that ExpectEmpty checks, so that an
// empty table afterwards is the work of the clearing and not of a missing insert.
class ClearAllTest : public StoreTest {
protected:
    void Fill() {
        (void)store.RefreshProfileList({});
        // The profile list refresh above makes the default profiles with their settings; the rows
        // from here on cover the other tables.
        ButtonBinding binding;
        binding.profile = 1;
        binding.macro_value = 4;
        ASSERT_NE(store.SaveBinding(binding), 0);
        const int32_t macro = store.AddMacro(u"m");
        MacroEvent event;
        // The event carries the new macro's id, so t_macro_data and t_macrorecord are filled as a
        // matching pair.
        event.macro_id = macro;
        ASSERT_NE(store.AddMacroEvent(event), 0);
        // These three tables are filled by plain SQL.
        Exec(Path(), "INSERT INTO t_light_data(profile, mode) VALUES (1, 2)");
        Exec(Path(), "INSERT INTO t_key_otherdata(param) VALUES ('p')");
        Exec(Path(), "INSERT INTO t_key_light_data(profile) VALUES (1)");
    }
    void ExpectEmpty() {
        // sqlite_sequence holds the last number given out for each AUTOINCREMENT table. Deleting
        // rows alone does not touch it.
        for (const char* table : {"t_configdata", "t_profile_data", "t_key_macro_data",
                                  "t_key_otherdata", "t_macro_data", "t_macrorecord",
                                  "t_light_data", "t_key_light_data", "sqlite_sequence"}) {
            EXPECT_EQ(Count(table), "0") << table;
        }
    }
};

TEST_F(ClearAllTest, EmptiesEveryTableAndRestartsTheNumbering) {
    Fill();
    store.ClearAll();
    ExpectEmpty();
    // Fill left profiles 1 to 5, so without the cleared sequence the next one would be number 6.
    EXPECT_EQ(store.AddProfile(ProfileRecord{}), 1);
    EXPECT_EQ(store.AddMacro(u"again"), 1);
}

// The factory reset: the open connection is kept and the file emptied.
TEST_F(ClearAllTest, ReopenAndClearKeepsTheConnectionAndEmptiesTheFile) {
    Fill();
    EXPECT_TRUE(store.ReopenAndClear(folder.Folder(), u"TQ2280VX"));
    EXPECT_TRUE(store.IsOpened());
    ExpectEmpty();
    EXPECT_EQ(store.JournalMode(), "wal");
}

// A store that refuses the clearing (a trigger stands in for a full disk)
// fails the factory reset's rebuild and keeps every row.
TEST_F(ClearAllTest, RefusedClearFailsAndKeepsEverything) {
    Fill();
    const std::string profiles = Count("t_profile_data");
    // The trigger fires for each row about to be deleted, so it needs the event that Fill
    // recorded; on an empty table the DELETE would succeed. ABORT makes the statement fail with an
    // error.
    Exec(Path(), "CREATE TRIGGER refuse BEFORE DELETE ON t_macrorecord BEGIN "
                 "SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(store.ReopenAndClear(folder.Folder(), u"TQ2280VX"));
    // Only t_macrorecord refuses, yet the profiles must still be there too: the clearing is one
    // unit, and whatever it had already emptied has to come back.
    EXPECT_EQ(Count("t_profile_data"), profiles);
    EXPECT_NE(Count("t_macrorecord"), "0");
}

} // namespace
} // namespace tq::test
