// The local store: one SQLite file per device model in the data folder
// (db/<device attribute>_data_kvp.db) with every user setting, the five
// profiles, button assignments, macros and light settings.
//
// The window thread and the device worker share it. Every operation holds
// one re-entrant lock from its first prepare until its statements are
// finalized, so multi-statement operations never interleave.
#pragma once

#include "store/ConfigRanges.h"
#include "store/Records.h"
#include "store/SQLiteDB.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The store side of the profile combo box: one entry per profile in list
// order, and the profile that is current afterwards (0 when the store failed).
struct ProfileChoice {
    int32_t profile = 0;
    std::u16string text; // the language text the stored name numbers
};
struct ProfileChoices {
    std::vector<ProfileChoice> items;
    int32_t current = 0;
};

// Why the store cannot be used as it should. The window tells the user,
// with the file's path and the reason.
enum class StoreProblem {
    None,
    CannotOpen,    // no file can be opened or made there (missing folder, a directory...)
    NotADatabase,  // the file is not an SQLite database, or is damaged
    PartialSchema, // some of the tables but not all: made by something else
    ReadOnly,      // readable, but every change is refused
    WriteFailed,   // a statement failed since the open (a full disk, a lock held too long)
};

// Where the stored macros stand: this store's writes to the macro tables,
// and the file's version as other connections (another process) leave it.
// Equal stamps mean the same macros and steps; a reader can keep what it
// read while the stamp stays.
struct MacroStamp {
    uint64_t writes = 0;
    int64_t fileVersion = 0;
    bool operator==(const MacroStamp&) const = default;
};

struct StoreStatus {
    StoreProblem problem = StoreProblem::None;
    std::string path;   // the database file, in the system's bytes
    std::string detail; // SQLite's message, or the tables that are missing
};

class DataStore {
public:
    // The process-wide store the application uses, made on first use.
    static DataStore& Instance();

    // A store of its own (tests use one per temp folder).
    DataStore() = default;
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;
    ~DataStore();

    // --- whole database ---

    // Opens <dataFolder>db/<deviceAttr>_data_kvp.db (a separator is put after
    // dataFolder when it lacks one). A missing file, or one without any
    // table (a first start that was cut short), gets the whole schema in one
    // transaction; a file with every table is used as it is, except that in
    // the same transaction each profile gets the settings rows it lacks (keys
    // added since the file was made), with their defaults. A file with
    // only some of the tables, or that is not a database, is left alone and
    // not used. False, with Status() saying why, when the store cannot be
    // written. Never creates folders.
    bool OpenStore(std::u16string_view dataFolder, std::u16string_view deviceAttr);
    // The same with the data folder in the file system's own bytes, as the
    // system gave it (not necessarily UTF-8).
    bool OpenStore(const std::string& dataFolder, std::u16string_view deviceAttr);
    // Opens the file OpenStore opens for reading only, as it is: no schema
    // is made or upgraded, no row added, the journal mode kept. Where
    // SQLite cannot read it that way (a write-ahead-log file in a folder
    // nobody may write, so no shared-memory file can be made) the file is
    // read as immutable. False, with Status() saying why, when there is no
    // such file or it is not a whole store.
    bool OpenStoreToRead(const std::string& dataFolder, std::u16string_view deviceAttr);
    // OpenStore (keeping an open connection), then ClearAll; false when
    // either failed (the old rows then stay, all of them).
    bool ReopenAndClear(std::u16string_view dataFolder, std::u16string_view deviceAttr);
    // The same with the data folder in the file system's own bytes.
    bool ReopenAndClear(const std::string& dataFolder, std::u16string_view deviceAttr);
    // Closes the connection when the last open succeeded.
    bool CloseStore();
    // Deletes every row of every table and restarts the row counters, so
    // profiles created afterwards are numbered 1 to 5 again.
    bool ClearAll(); // false: nothing was deleted

    [[nodiscard]] bool IsOpened() const { return opened_.load(); }
    // What is wrong with the store: the problem of the last open, or else the
    // first statement that failed after it.
    [[nodiscard]] StoreStatus Status() const;

    // Runs work under the lock as one savepoint: its writes are kept when it
    // returns true and the savepoint is released, and all undone when it
    // returns false. Work must not call the operations that open a
    // transaction of their own (AddMacroEvents, RefreshProfileList).
    [[nodiscard]] bool RunInTransaction(const std::function<bool()>& work);
    // UTF-8 path of the file of the last OpenStore; the db folder (with its
    // '/') when the device attribute names no file there.
    [[nodiscard]] std::string DatabasePath() const;
    // The connection's settings, for diagnostics and tests.
    [[nodiscard]] std::string JournalMode();
    [[nodiscard]] int SynchronousLevel();

    // --- settings keys (t_configdata) ---

    // A setting's number; none when the store holds no row for it. A text
    // that is not a number (a profile file may store anything) reads as 0.
    [[nodiscard]] std::optional<int32_t> Config(int32_t profile, std::u16string_view key);
    // Stores a number the settings table accepts for the key and returns the
    // range check's result: anything else is not stored, and NotStored says
    // that an accepted value found no row or failed to be written.
    ConfigCheck SetConfig(int32_t profile, std::u16string_view key, int32_t value);
    // Stores a number the mouse holds, unchecked: its DPI range is wider
    // than a person's and the kept keys are only ever reported. False when
    // nothing was stored.
    bool KeepConfig(int32_t profile, std::u16string_view key, int32_t value);
    // The row's text as stored, for what must see it as it is: the profile
    // file, which writes and reads the column's text unchanged, and the
    // command line's report of it. True when the row exists; value is
    // emptied first.
    [[nodiscard]] bool ConfigText(int32_t profile, std::u16string_view key, std::u16string& value);
    // Updates an existing row only: false when it failed or there is no
    // such row (nothing was stored).
    bool SetConfigText(int32_t profile, std::u16string_view key, std::u16string_view value);
    // Inserts the 25 keys with their creation values (runs under the caller's lock).
    void InsertDefaultConfig(int32_t profile);
    // Writes the restore values of every key but version, one SetConfigText
    // each; false when any of them stored nothing.
    bool ResetConfigDefaults(int32_t profile);
    // Restore defaults of one profile: its bindings deleted, every key but
    // version at its restore value and the report rate at 1000 Hz, all in
    // one transaction; false, the profile as it was, when any write failed.
    [[nodiscard]] bool RestoreProfileDefaults(int32_t profile);

    // --- profiles (t_profile_data) ---

    // Inserts name and app (status and type 0) and the default settings of
    // the new number; returns the number, 0 on failure.
    [[nodiscard]] int32_t AddProfile(const ProfileRecord& record);
    [[nodiscard]] int ListProfiles(std::vector<ProfileRecord>& list);
    // Makes number the only active profile (none when it does not exist), in
    // one transaction: false, the old one still active, when it failed.
    bool SetActiveProfile(int32_t profile);
    // 0 when no profile is active.
    [[nodiscard]] int32_t GetActiveProfile();
    // Creates the five default profiles on an empty store, makes one active
    // when none is, and lists the profiles with the text lookUpText gives for
    // each stored name (a name that is not a number looks up text 0).
    [[nodiscard]] ProfileChoices
    RefreshProfileList(const std::function<std::u16string(int32_t)>& lookUpText);

    // --- button assignments (t_key_macro_data) ---

    // Replaces the row of (profile, fn_layer, key_code); a binding whose
    // macro_value and macro_value2 are both 0 only deletes it. Returns the new
    // key_id, 0 when nothing was inserted.
    int32_t SaveBinding(const ButtonBinding& binding);
    [[nodiscard]] bool GetBinding(int32_t profile, int32_t key_code, ButtonBinding& binding);
    bool SetBindingDescription(int32_t profile, int32_t key_code, std::u16string_view text);
    [[nodiscard]] int ListBindings(int32_t profile, std::vector<ButtonBinding>& list);
    bool DeleteProfileBindings(int32_t profile);

    // --- macros (t_macro_data) ---

    // A new macro that plays once (play_type 0, play_times 1, delay_type 1).
    [[nodiscard]] int32_t AddMacro(std::u16string_view name);
    [[nodiscard]] int32_t AddMacro(const MacroDefinition& macro);
    bool RenameMacro(int32_t macro_id, std::u16string_view name);
    bool UpdateMacro(const MacroDefinition& macro);
    [[nodiscard]] bool GetMacro(int32_t macro_id, MacroDefinition& macro);
    [[nodiscard]] int ListMacros(std::vector<MacroDefinition>& list);
    // ListMacros with each macro's number of steps, in one query that counts
    // on the step table's macro index without reading a step row.
    [[nodiscard]] int ListMacroSummaries(std::vector<MacroSummary>& list);
    // The macro and its steps (their macro_id set to the new one) in one
    // transaction: all of it is stored, or nothing when any insert fails.
    // Returns the new macro_id, 0 on failure.
    [[nodiscard]] int32_t AddMacroWithEvents(const MacroDefinition& macro,
                                             std::vector<MacroEvent> events);
    // Deletes the macro and its steps; bindings that refer to it stay.
    bool DeleteMacro(int32_t macro_id);
    // Deletes the macro, its steps and the button assignments (of every
    // profile) that play it, in one transaction.
    bool DeleteMacroAndBindings(int32_t macro_id);
    // The macro_id at each position of the image last sent to the mouse (0
    // where the image holds no stored macro). Get is false when no image
    // was ever recorded.
    bool SetImageMacros(const std::vector<int32_t>& slots);
    [[nodiscard]] bool GetImageMacros(std::vector<int32_t>& slots);

    // --- macro steps (t_macrorecord) ---

    [[nodiscard]] int32_t AddMacroEvent(const MacroEvent& event);
    // All in one transaction; a failed insert does not stop the others.
    void AddMacroEvents(const std::vector<MacroEvent>& events);
    // Sorted by record_index.
    [[nodiscard]] int ListMacroEvents(int32_t macro_id, std::vector<MacroEvent>& list);
    // The steps of the first macroCount macros in store order, each macro's
    // read on the step table's macro index: by macro_id, then record_index
    // (equal indexes in the order they were stored).
    // With countedLimit above 0, each macro's steps end after the first
    // countedLimit + 1 whose type is not uncountedType: a reader that needs
    // no more of a longer macro does not pay for the rest of it.
    [[nodiscard]] int ListLeadingMacroEvents(int32_t macroCount, std::vector<MacroEvent>& list,
                                             int32_t countedLimit = 0, int32_t uncountedType = 0);
    bool DeleteMacroEvents(int32_t macro_id);
    // DeleteMacroEvents and AddMacroEvents as one: under one hold of the
    // lock and in one write transaction, so the worker never uploads the
    // macro between the two, and a refused row or a crash keeps the old
    // steps whole. False when nothing was replaced.
    [[nodiscard]] bool ReplaceMacroEvents(int32_t macro_id, const std::vector<MacroEvent>& events);
    // The macro's steps made events, writing only what differs from stored
    // (the steps as last read or written): rows of stored that events lack
    // are deleted, changed ones updated by record_id, and steps without a
    // stored row inserted, their record_id set. One write transaction; when
    // the rows are not those of stored (another writer replaced them), all
    // of events is written anew instead. False when nothing was written.
    [[nodiscard]] bool UpdateMacroEvents(int32_t macro_id, const std::vector<MacroEvent>& stored,
                                         std::vector<MacroEvent>& events);
    [[nodiscard]] MacroStamp GetMacroStamp();

    // --- light settings (t_light_data; the program never inserts rows) ---

    bool UpdateLight(int32_t profile, int32_t mode, const LightSetting& light);
    bool SetActiveLightMode(int32_t profile, int32_t mode);
    // 0 when no mode is active.
    [[nodiscard]] int32_t GetActiveLightMode(int32_t profile);
    [[nodiscard]] bool GetLight(int32_t profile, int32_t mode, LightSetting& light);
    [[nodiscard]] int ListLights(int32_t profile, std::vector<LightSetting>& list);

    // Several operations as one: the store's lock is held and the file's
    // write lock taken for its whole life, and its statements are committed
    // together when all of them went through, else rolled back. Keep device
    // I/O outside it: the other thread waits for the lock meanwhile.
    class Batch {
    public:
        explicit Batch(DataStore& store);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        ~Batch() = default;
        // False when the write lock was not had (nothing it runs is whole).
        [[nodiscard]] bool Began() const { return transaction_.Began(); }
        // True when everything was committed.
        bool Finish() { return transaction_.Finish(); }
        // Rolls everything back.
        void Abandon() { transaction_.Abandon(); }

    private:
        std::lock_guard<std::recursive_mutex> lock_;
        SQLiteWriteTransaction transaction_;
    };

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    bool OpenFile(const std::string& path, bool exists);
    // Opens name (a path or a file: URI) with flags and checks the tables.
    bool OpenToRead(const std::string& name, int flags);
    // Creates the schema in a file without tables; checks an existing one.
    bool EnsureSchema();
    // Adds the settings rows the profiles lack (under the caller's transaction).
    [[nodiscard]] bool InsertMissingConfig();
    void SetProblem(StoreProblem problem, std::string detail);
    void EnsureDefaultProfiles();
    // Runs work in one write transaction: all of it lands, or nothing when
    // work returns false or the commit fails. Its statements end with work.
    [[nodiscard]] bool WriteWhole(const std::function<bool()>& work);
    // The delete and insert of SaveBinding (under its savepoint); the new
    // row's id, 0 for the default or a failure.
    int32_t ReplaceBinding(const ButtonBinding& binding);

    // The writes of UpdateMacroEvents: false when the rows were not stored's.
    bool WriteEventChanges(int32_t macro_id, const std::vector<MacroEvent>& stored,
                           std::vector<MacroEvent>& events);
    bool InsertEventsWithIds(std::vector<MacroEvent>& events, bool onlyNew);

    SQLiteDB db_;
    mutable std::recursive_mutex mutex_;
    std::atomic<uint64_t> macroWrites_{0}; // counted under mutex_, read by GetMacroStamp
    std::string path_;
    std::atomic<bool> opened_{false};
    StoreStatus openStatus_;
    uint64_t failuresAfterOpen_ = 0;
};

} // namespace tq
