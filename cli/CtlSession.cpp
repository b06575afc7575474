#include "cli/CtlSession.h"

#include "cli/CtlBinding.h"
#include "cli/CtlFiles.h"
#include "cli/CtlSettings.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceCommands.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "device/HidTrace.h"
#include "device/QuietListener.h"
#include "device/WorkerWindow.h"
#include "files/MacroFile.h"
#include "files/ProfileFile.h"
#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "mouse/ButtonFunction.h"
#include "mouse/CurrentLanguage.h"
#include "platform/AppSettings.h"
#include "platform/BuildVersion.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "platform/PrivateFiles.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "settings/UnsentChanges.h"
#include "store/ConfigKeys.h"
#include "store/ConfigRanges.h"
#include "store/ConfigTable.h"
#include "store/DataStore.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tq {

namespace {

// A command that failed: what it says and the exit code it asks for.
struct Failure {
    int exitCode;
    std::string message;
};

std::string ConnectionName(bool present, int32_t mode) {
    if (!present)
        return "none";
    switch (mode) {
    case kModeWired:
        return "wired";
    case kModeReceiver:
    case kModeReceiver2:
        return "receiver";
    case kModeBluetooth:
        return "bluetooth";
    default:
        return "receiver-unlinked";
    }
}

std::string Utf8(std::u16string_view text) {
    return ToUtf8(text);
}

std::string Hex4(uint16_t value) {
    static const char* digits = "0123456789abcdef";
    std::string text(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = digits[value & 0xF];
    return text;
}

// A stored value as JSON: a whole decimal number as a number, else the text.
CtlValue StoredValue(std::u16string_view stored) {
    const std::string text = ToUtf8(stored);
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const bool number = !digits.empty() && digits.size() <= 18 &&
                        digits.find_first_not_of("0123456789") == std::string::npos &&
                        (digits.size() == 1 || digits[0] != '0');
    if (!number)
        return CtlValue(text);
    return CtlValue(static_cast<int64_t>(std::stoll(text)));
}

// Every JSON key is in one style, lower case with underscores. A key that
// was once written otherwise is also written under its old name, for one
// release, so that scripts can move over.
void AddKey(CtlValue& into, const std::string& key, const std::string& oldKey,
            const CtlValue& value) {
    into.Add(key, value);
    if (oldKey != key)
        into.Add(oldKey, value);
}

// A stored setting under its store key (the one with a hyphen, e-sports_flag,
// without it), a colour also as "#rrggbb" beside the store's 0xBBGGRR
// number.
void AddStoredSetting(CtlValue& into, std::u16string_view key, std::u16string_view stored) {
    const std::string oldKey = ToUtf8(key);
    std::string jsonKey = oldKey;
    std::erase(jsonKey, '-');
    AddKey(into, jsonKey, oldKey, StoredValue(stored));
    if (jsonKey.ends_with("_rgb"))
        into.Add(jsonKey.substr(0, jsonKey.size() - 4) + "_colour",
                 UserValue("dpi-colour", stored));
}

std::string StoreProblemText(const StoreStatus& status) {
    switch (status.problem) {
    case StoreProblem::None:
        return "it failed";
    case StoreProblem::CannotOpen:
        return "it cannot be opened (" + status.detail + ")";
    case StoreProblem::NotADatabase:
        return "it is not a settings database (" + status.detail + ")";
    case StoreProblem::PartialSchema:
        return "it lacks the tables " + status.detail;
    case StoreProblem::ReadOnly:
        return "it is read-only";
    case StoreProblem::WriteFailed:
        return "a write failed (" + status.detail + ")";
    }
    return "it failed";
}

// The language the window was last set to, English when none.
void UseStoredLanguage() {
    const int32_t language = AppSettings().ReadValue("LCID");
    SetCurrentLanguageId(language > 0 ? language : kEnglishLanguageId);
}

// The store's file is named by the mouse's device attribute.
std::u16string ActiveDeviceAttribute(const DeviceCatalogue& catalogue) {
    for (const DeviceInfo& mouse : catalogue.mice)
        if (mouse.dev_type == kActiveDeviceType)
            return mouse.device_attr;
    return {};
}

// Why the file or folder cannot be written ("the folder ... cannot be
// written (permission denied)"); empty when nothing says so.
std::string WriteAccessProblem(const std::string& path) {
    const std::filesystem::path file(path);
    for (const std::filesystem::path& place : {file, file.parent_path()}) {
        if (place.empty() || ::access(place.c_str(), F_OK) != 0)
            continue;
        if (::access(place.c_str(), W_OK) != 0)
            return std::string(place == file ? "the file " : "the folder ") + place.string() +
                   " cannot be written (" + ReasonOf(errno) + ")";
    }
    struct statvfs disk {};
    if (::statvfs(file.parent_path().c_str(), &disk) == 0 && disk.f_bavail == 0)
        return "the disk that holds it is full";
    return {};
}

// True when the command writes the file (an export to the same file, or
// into the folder the file lies in).
bool WritesFile(const CtlCommand& command, const std::string& file) {
    if (file == kStandardStream)
        return false;
    if (command.name == "export-profile")
        return command.args[0] != kStandardStream && SameFile(command.args[0], file);
    if (command.name == "export-macro")
        return command.args[1] != kStandardStream && InFolder(file, command.args[1]);
    return false;
}

bool ToStandardOutput(const CtlCommand& command) {
    return (command.name == "export-profile" && command.args[0] == kStandardStream) ||
           (command.name == "export-macro" && command.args[1] == kStandardStream);
}

class Session {
public:
    Session(const CtlOptions& options, const CtlEnvironment& environment)
        : options_(options), environment_(environment),
          clock_(environment.clock != nullptr ? *environment.clock : SystemClock::Instance()) {}

    CtlRunResult Run();

private:
    std::optional<Failure> Prepare();
    // Every file the line names, before anything runs.
    std::optional<Failure> CheckFiles();
    // The commands in their order; the line stops at the first failure.
    void RunLine();
    // After a failure: the store back as it was, and what the mouse has.
    void StopLine(size_t failed);
    void KeepWhatTheMouseHolds();
    // What a command that went through leaves the mouse lacking.
    void NoteUnsent(const CtlCommand& command);
    // After a line that went through: the record kept, and a word when
    // the store holds what the mouse does not.
    void EndLine();
    // The values an import stored outside their ranges, and what is sent.
    void SayImportedRanges(int32_t profile);
    std::optional<Failure> TakeLock();
    std::optional<Failure> OpenStore(bool onlyReads);
    int32_t CurrentProfile();
    bool Setting(int32_t profile, std::u16string_view key, std::u16string& value);
    bool ProfileExists(int32_t profile);
    std::optional<Failure> CheckAgainstStore();
    std::optional<Failure> FindMacro(const std::string& reference, MacroDefinition& macro);
    std::optional<Failure> LeftButtonLocked(int32_t profile);
    std::optional<Failure> FindMouse();
    std::optional<Failure> RunCommand(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> NeedConfigurableMouse() const;

    void List(CtlValue& result);
    void Info(CtlValue& result);
    void Show(int32_t profile, CtlValue& result);
    CtlValue SettingsOf(int32_t profile);
    CtlValue ButtonsOf(int32_t profile);
    std::optional<Failure> Set(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> Get(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> Bind(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> Read(CtlValue& result);
    std::optional<Failure> Apply(CtlValue& result);
    std::optional<Failure> Restore(CtlValue& result);
    // What a device operation achieved; read: it was a read from the mouse.
    std::optional<Failure> Outcome(const DeviceResult& outcome, CtlValue& result, bool read);
    // The failure of a store write, with the store's reason.
    Failure StoreFailure(const std::string& what) const;
    std::optional<Failure> ExportProfileFile(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> ImportProfileFile(const CtlCommand& command, CtlValue& result);
    // The document of the import at position at, read now unless the check
    // before the line read it.
    ImportText ImportDocument(size_t at, std::u16string_view root, std::string_view what);
    std::optional<Failure> ExportMacro(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> ImportMacro(const CtlCommand& command, CtlValue& result);
    int32_t ProfileOf(const CtlCommand& command) const {
        return command.profile != 0 ? command.profile : window_.profile;
    }
    void Print(const std::string& command, const CtlValue& result);

    const CtlOptions& options_;
    const CtlEnvironment& environment_;
    Clock& clock_;
    CtlRunResult run_;
    DeviceCatalogue catalogue_;
    std::unique_ptr<FileLock> toolLock_;
    std::unique_ptr<SingleInstance> instance_;
    DataStore store_;
    std::unique_ptr<DeviceLink> link_;
    DeviceState state_;
    QuietListener window_;
    std::unique_ptr<DeviceCommands> commands_;
    std::shared_ptr<SimulatedMouse> simulated_;
    bool onlyReads_ = true;
    bool readOnly_ = false; // the store was opened read-only
    // The store work of the line as one transaction (not for a line that
    // only reads).
    std::unique_ptr<DataStore::Batch> line_;
    // The import files read by the check, by command position; empty
    // where an earlier command of the line writes the file.
    std::map<size_t, ImportText> imports_;
    // What the mouse lacks, the record the window's marker shows.
    UnsentChanges unsent_;
    bool storeChanged_ = false; // the line changed what the mouse should hold
    size_t running_ = 0;        // the command running now
    bool mouseWritten_ = false; // apply or restore has sent settings
    // Settings the mouse said it keeps otherwise, as the last write stored
    // them: facts about the mouse that outlast the line's undoing.
    std::vector<NotKept> heldByMouse_;
};

CtlRunResult Session::Run() {
    if (!options_.error.empty()) {
        run_.exitCode = kCtlUsage;
        run_.err = "tq2280vxctl: " + options_.error + "\n";
        return run_;
    }
    if (options_.help) {
        run_.out = options_.helpTopic.empty() ? CtlUsage() : CtlCommandHelp(options_.helpTopic);
        return run_;
    }
    if (std::optional<Failure> failure = Prepare()) {
        run_.exitCode = failure->exitCode;
        run_.err += "tq2280vxctl: " + failure->message + "\n";
        return run_;
    }
    if (options_.version) {
        run_.out += VersionLine("tq2280vxctl", Utf8(catalogue_.version));
        if (options_.commands.empty())
            return run_;
    }
    RunLine();
    return run_;
}

void Session::RunLine() {
    if (!onlyReads_) {
        line_ = std::make_unique<DataStore::Batch>(store_);
        if (!line_->Began()) {
            run_.exitCode = kCtlIncomplete;
            run_.err += "tq2280vxctl: cannot write the settings store " + store_.DatabasePath() +
                        ": " + StoreProblemText(store_.Status()) + "; nothing ran\n";
            return;
        }
    }
    const std::vector<CtlCommand>& commands = options_.commands;
    for (running_ = 0; running_ < commands.size(); ++running_) {
        const CtlCommand& command = commands[running_];
        CtlValue result;
        std::optional<Failure> failure = RunCommand(command, result);
        mouseWritten_ = mouseWritten_ || command.name == "apply" || command.name == "restore";
        // A refused command has nothing to show; an incomplete one shows its
        // counts; an export to the standard output has shown its document.
        if ((!failure || failure->exitCode == kCtlIncomplete) && !ToStandardOutput(command))
            Print(command.name, result);
        if (failure) {
            run_.err += "tq2280vxctl: " + command.name + ": " + failure->message + "\n";
            run_.exitCode = failure->exitCode;
            StopLine(running_);
            return;
        }
        NoteUnsent(command);
    }
    if (line_ != nullptr && !line_->Finish()) {
        run_.exitCode = kCtlIncomplete;
        run_.err += "tq2280vxctl: the store did not keep the changes of the line (" +
                    StoreProblemText(store_.Status()) + "); it holds what it held before\n";
        return;
    }
    EndLine();
}

// As the window marks its own changes: a profile's settings block, the key
// tables of every profile, the macro image; a whole write or read clears
// what it carried.
void Session::NoteUnsent(const CtlCommand& command) {
    const std::string& name = command.name;
    const int32_t profile = ProfileOf(command);
    if (name == "set") {
        unsent_.Mark(profile);
    } else if (name == "bind" || name == "unbind") {
        unsent_.MarkKeys();
    } else if (name == "import-profile") {
        unsent_.Mark(profile);
        unsent_.MarkKeys();
    } else if (name == "import-macro") {
        unsent_.MarkImage();
    } else if (name == "apply") {
        unsent_.Written(window_.profile);
    } else if (name == "restore") {
        unsent_.Written(window_.profile, false);
    } else if (name == "read") {
        (void)unsent_.ReadFromMouse(window_.profile);
    } else {
        return;
    }
    storeChanged_ = storeChanged_ || (name != "apply" && name != "restore" && name != "read");
}

void Session::EndLine() {
    if (onlyReads_)
        return;
    // The settings file is made as the window makes it at its start, once
    // there is something to keep.
    AppSettings settings;
    if (settings.Exists() || (unsent_.AnyPending() && settings.Create()))
        (void)settings.StoreValue(kUnsentChangesValue, unsent_.Encode());
    if (storeChanged_ && unsent_.AnyPending())
        run_.err += "tq2280vxctl: the changes are in the store only; the mouse gets them with "
                    "apply (or the window's write button)\n";
}

void Session::SayImportedRanges(int32_t profile) {
    std::string list;
    for (const ConfigSetting& setting : kConfigSettings) {
        std::u16string stored;
        if (!store_.ConfigText(profile, setting.key, stored))
            continue;
        const ConfigCheck check = CheckConfigValue(setting.key, stored);
        if (check != ConfigCheck::OutOfRange && check != ConfigCheck::NotANumber)
            continue;
        const int32_t sent = EffectiveConfigValue(setting, ParseDecimal(stored));
        list += std::string(list.empty() ? "" : ", ") + Utf8(setting.key) + " " + Utf8(stored) +
                " (takes " + AcceptedValuesOf(setting.key) + ") goes as " + std::to_string(sent);
    }
    if (!list.empty())
        run_.err += "tq2280vxctl: import-profile: the file gives values outside their ranges; "
                    "the store keeps them as given, and apply sends the nearest one the "
                    "mouse takes: " +
                    list + "\n";
}

// A line is one unit: what its commands stored before the failure is
// undone, so the store holds what it held before the line. What went to
// the mouse cannot be undone; the user learns that it is there.
void Session::StopLine(size_t failed) {
    const size_t count = options_.commands.size();
    std::string text;
    if (count > 1)
        text = "the line stopped at " + options_.commands[failed].name + " (command " +
               std::to_string(failed + 1) + " of " + std::to_string(count) + ")";
    if (line_ != nullptr) {
        line_->Abandon();
        KeepWhatTheMouseHolds();
        if (count > 1 || mouseWritten_)
            text += std::string(text.empty() ? "" : "; ") +
                    "the store holds what it held before the line";
    }
    if (mouseWritten_)
        text += "; the mouse keeps what apply or restore sent to it (read takes the mouse's "
                "settings into the store)";
    if (!text.empty())
        run_.err += "tq2280vxctl: " + text + "\n";
}

// Undoing the line in the store does not undo what the mouse keeps: a
// setting it holds otherwise than sent is stored again as it holds it, so
// that the next apply does not report it once more.
void Session::KeepWhatTheMouseHolds() {
    for (const NotKept& field : heldByMouse_)
        (void)store_.KeepConfig(field.profile, field.key, field.held);
}

// Before any command: the program files, the window's lock (unless every
// command only reads), the store, what the commands name in it and, when a
// command needs it, the mouse.
std::optional<Failure> Session::Prepare() {
    const std::string folder = Utf8(ProgramFolder());
    catalogue_ = LoadCatalogue(std::filesystem::path(folder));
    if (catalogue_.mice.empty() || !catalogue_.hasVersion)
        return Failure{kCtlMissingFiles,
                       "no device catalogue: " + folder + "config.xml is missing or empty"};
    std::error_code error;
    const std::string language = ToUtf8(LanguageFilePath(kEnglishLanguageId));
    if (!std::filesystem::is_regular_file(std::filesystem::path(language), error))
        return Failure{kCtlMissingFiles, "the language file " + language + " is missing"};
    if (options_.version && options_.commands.empty())
        return std::nullopt;
    if (std::optional<Failure> failure = CheckFiles())
        return failure;
    for (const CtlCommand& command : options_.commands)
        onlyReads_ = onlyReads_ && OnlyReads(command);
    // A line that only reads makes nothing; one that writes makes the
    // store's folders, closed to other users.
    if (!onlyReads_ && !CreateStoreFolders())
        return Failure{kCtlIncomplete, "cannot create the data folder " + DatabaseFolder()};
    if (const std::string closed = CloseStoreToOthers(); !closed.empty())
        run_.err += "tq2280vxctl: " + closed + "\n";
    if (!onlyReads_)
        if (std::optional<Failure> failure = TakeLock())
            return failure;
    UseStoredLanguage();
    if (const int32_t left = AppSettings().ReadValue(kUnsentChangesValue); left > 0)
        unsent_.Restore(left);
    if (std::optional<Failure> failure = OpenStore(onlyReads_))
        return failure;
    if (std::optional<Failure> failure = CheckAgainstStore())
        return failure;
    for (const CtlCommand& command : options_.commands)
        if (NeedsMouse(command))
            return FindMouse();
    return std::nullopt;
}

// Import files are read whole and their kind checked; export targets are
// looked at without writing. A file an earlier command of the line writes
// is checked when its import runs.
std::optional<Failure> Session::CheckFiles() {
    const std::vector<CtlCommand>& commands = options_.commands;
    for (size_t at = 0; at < commands.size(); ++at) {
        const CtlCommand& command = commands[at];
        std::string problem;
        if (command.name == "export-profile") {
            problem = ExportFileProblem(command.args[0]);
        } else if (command.name == "export-macro") {
            problem = ExportFolderProblem(command.args[1]);
        } else if (command.name == "import-profile" || command.name == "import-macro") {
            const std::string& file = command.args[0];
            const bool written =
                std::any_of(commands.begin(), commands.begin() + at,
                            [&](const CtlCommand& earlier) { return WritesFile(earlier, file); });
            if (written)
                continue;
            const bool profile = command.name == "import-profile";
            imports_[at] = ReadImportFile(file, profile ? u"profile" : u"macro",
                                          profile ? "a profile file" : "a macro file");
            problem = imports_[at].problem;
        }
        if (!problem.empty())
            return Failure{kCtlIncomplete,
                           command.name + ": " + problem + "; nothing on the line ran"};
    }
    return std::nullopt;
}

// The lock beside the store's database: the window holds it while it
// runs, and so does a tool whose line writes. The tool also holds a lock
// of its own, taken first, so that a refusal can name who holds the store.
std::optional<Failure> Session::TakeLock() {
    (void)CreateStoreFolders();
    toolLock_ = std::make_unique<FileLock>(DatabaseFolder() + std::string(kCtlLockFile));
    if (toolLock_->Take() == FileLock::State::HeldElsewhere)
        return Failure{kCtlStoreInUse,
                       "another tq2280vxctl is changing the store or talking to the mouse; "
                       "run this line when it has ended"};
    // The tool never listens: it needs no runtime folder for a socket.
    instance_ = std::make_unique<SingleInstance>(DatabaseFolder(), std::string());
    switch (instance_->AcquireLock()) {
    case SingleInstance::Role::Secondary:
        return Failure{kCtlStoreInUse,
                       "the TQ2280VX window is running; close it first (the tool and the window "
                       "must not change the mouse and the store at once; show, get, "
                       "export-profile and export-macro work beside it)"};
    case SingleInstance::Role::Unavailable:
        return Failure{kCtlIncomplete, "cannot use the settings store: " + instance_->Problem()};
    case SingleInstance::Role::Primary:
        break;
    }
    return std::nullopt;
}

// A line that only reads opens an existing store read-only and changes
// nothing in it (no upgrade, no rows, no journal mode), so it also works
// where the store cannot be written. A line that writes opens it as the
// window does, upgrading an old file.
std::optional<Failure> Session::OpenStore(bool onlyReads) {
    const std::string data = DataFolder();
    const std::u16string attribute = ActiveDeviceAttribute(catalogue_);
    readOnly_ = onlyReads && store_.OpenStoreToRead(data, attribute);
    if (!readOnly_ && onlyReads && store_.Status().problem != StoreProblem::CannotOpen)
        return Failure{kCtlIncomplete, "cannot read the settings store " + store_.DatabasePath() +
                                           ": " + StoreProblemText(store_.Status())};
    if (!readOnly_) {
        if (!CreateStoreFolders())
            return Failure{kCtlIncomplete, "cannot create the data folder " + DatabaseFolder()};
        if (!store_.OpenStore(data, attribute)) {
            const std::string access = WriteAccessProblem(store_.DatabasePath());
            return Failure{kCtlIncomplete,
                           "cannot change the settings store " + store_.DatabasePath() + ": " +
                               (access.empty() ? StoreProblemText(store_.Status()) : access)};
        }
    }
    window_.profile = CurrentProfile();
    if (window_.profile < 1)
        return Failure{kCtlIncomplete,
                       "the settings store " + store_.DatabasePath() + " holds no usable profile"};
    return std::nullopt;
}

// Profiles are made only when there are none, and never by a line that
// only reads: it takes the first profile when none is active.
int32_t Session::CurrentProfile() {
    const int32_t current = store_.GetActiveProfile();
    if (current >= 1)
        return current;
    if (!readOnly_)
        return store_.RefreshProfileList([](int32_t id) { return LookUpText(id); }).current;
    std::vector<ProfileRecord> profiles;
    (void)store_.ListProfiles(profiles);
    return profiles.empty() ? 0 : profiles.front().profile;
}

// A stored setting; a key the file lacks (made before the key existed, and
// opened read-only, so not upgraded) reads as the value the upgrade gives.
bool Session::Setting(int32_t profile, std::u16string_view key, std::u16string& value) {
    if (store_.ConfigText(profile, key, value))
        return true;
    const ConfigSetting* setting = FindConfigSetting(key);
    if (!readOnly_ || setting == nullptr || !ProfileExists(profile))
        return false;
    value = setting->createValue;
    return true;
}

bool Session::ProfileExists(int32_t profile) {
    std::vector<ProfileRecord> profiles;
    (void)store_.ListProfiles(profiles);
    return std::any_of(profiles.begin(), profiles.end(),
                       [&](const ProfileRecord& record) { return record.profile == profile; });
}

// What the commands name in the store (macros, the left-button lock) is
// looked at before the first command runs, as far as the commands before
// them leave it known; the rest is checked when the command runs.
std::optional<Failure> Session::CheckAgainstStore() {
    int32_t profile = window_.profile;
    std::map<int32_t, bool> locks; // set by earlier commands of the line
    bool locksKnown = true;
    bool macrosKnown = true;
    for (const CtlCommand& command : options_.commands) {
        const int32_t target = command.profile != 0 ? command.profile : profile;
        const std::string& name = command.name;
        if (name == "profile") {
            profile = command.args[0][0] - '0';
        } else if (name == "set") {
            const SettingParse parsed = ParseSetting(
                command.args[0], std::span<const std::string>(command.args).subspan(1));
            if (parsed.change && parsed.change->key == ConfigKey::leftbtn_lock)
                locks[target] = parsed.change->value == 1;
        } else if (name == "restore") {
            locks[profile] = FindConfigSetting(ConfigKey::leftbtn_lock)->resetValue == u"1";
        } else if (name == "read" || name == "import-profile") {
            locksKnown = false;
        } else if (name == "import-macro") {
            macrosKnown = false;
        } else if (name == "bind") {
            if (locksKnown && KeyCodeOfButtonNumber(command.args[0]) == 1) {
                const auto known = locks.find(target);
                const bool locked =
                    known != locks.end() ? known->second : LeftButtonLocked(target).has_value();
                if (locked)
                    return Failure{kCtlUsage, "bind: the left button is locked in profile " +
                                                  std::to_string(target) +
                                                  " (set left-button-lock off first)"};
            }
            MacroDefinition macro;
            if (macrosKnown && command.args[1] == "macro")
                if (std::optional<Failure> failure = FindMacro(command.args[2], macro))
                    return Failure{kCtlUsage, "bind: " + failure->message};
        } else if (name == "export-macro" && macrosKnown) {
            MacroDefinition macro;
            if (!store_.GetMacro(ParseDecimal(command.args[0]), macro))
                return Failure{kCtlUsage, "export-macro: no macro with the id " + command.args[0]};
        }
    }
    return std::nullopt;
}

// The macro a bind names by its id or by its name (as show lists it).
std::optional<Failure> Session::FindMacro(const std::string& reference, MacroDefinition& macro) {
    std::vector<MacroDefinition> macros;
    (void)store_.ListMacros(macros);
    const bool byId =
        !reference.empty() && reference.find_first_not_of("0123456789") == std::string::npos;
    int found = 0;
    for (const MacroDefinition& candidate : macros) {
        const bool match = byId ? std::to_string(candidate.macro_id) == reference
                                : Utf8(LocalizeName(candidate.name)) == reference ||
                                      Utf8(candidate.name) == reference;
        if (match) {
            macro = candidate;
            ++found;
        }
    }
    if (found == 0)
        return Failure{kCtlIncomplete, "no macro " + std::string(byId ? "with the id " : "named ") +
                                           reference + " (show lists them)"};
    if (found > 1)
        return Failure{kCtlIncomplete, "several macros are named " + reference + "; give its id"};
    return std::nullopt;
}

// A failure when the profile's left button is locked, as the key page's
// first selector is while the lock is on.
std::optional<Failure> Session::LeftButtonLocked(int32_t profile) {
    if (store_.Config(profile, ConfigKey::leftbtn_lock) != 1)
        return std::nullopt;
    return Failure{kCtlIncomplete, "the left button is locked in profile " +
                                       std::to_string(profile) +
                                       " (set left-button-lock off first)"};
}

std::optional<Failure> Session::FindMouse() {
    std::shared_ptr<HidAccess> hid = environment_.hid;
    if (hid == nullptr && options_.simulate) {
        SimInterface iface = SimInterface::Wired;
        simulated_ = MakeSimulatedMouse(*options_.simulate, clock_, iface);
        hid = simulated_;
    }
    if (hid == nullptr)
        hid = CreateSystemHidAccess();
    if (!options_.trace.empty()) {
        auto trace = std::make_shared<HidTrace>(hid, clock_, options_.trace);
        if (!trace->Ok())
            return Failure{kCtlUsage, "cannot write the trace file " + options_.trace};
        hid = trace;
    }
    link_ = std::make_unique<DeviceLink>(hid, clock_);
    {
        auto hold = link_->Hold();
        link_->SetActiveType(kActiveDeviceType);
        link_->ClearCachedHandle();
    }
    state_ = RefreshDeviceState(catalogue_.modes, *link_);
    if (!state_.devicePresent)
        return Failure{kCtlNoMouse, state_.mouseNotOpened
                                        ? "the mouse was found but cannot be opened: no "
                                          "permission (see the README, Access without root)"
                                        : "no TQ2280VX mouse found"};
    commands_ = std::make_unique<DeviceCommands>(*link_, store_, window_);
    return std::nullopt;
}

std::optional<Failure> Session::NeedConfigurableMouse() const {
    if (!state_.deviceReady || state_.connectionMode == kModeBluetooth)
        return Failure{kCtlNoMouse, state_.connectionMode == kModeBluetooth
                                        ? "connected by Bluetooth, which does not carry the "
                                          "settings: connect the cable or the receiver"
                                        : "the receiver has no linked mouse"};
    return std::nullopt;
}

std::optional<Failure> Session::RunCommand(const CtlCommand& command, CtlValue& result) {
    const std::string& name = command.name;
    if (name == "list") {
        List(result);
    } else if (name == "info") {
        Info(result);
    } else if (name == "show") {
        Show(ProfileOf(command), result);
    } else if (name == "get") {
        return Get(command, result);
    } else if (name == "set") {
        return Set(command, result);
    } else if (name == "bind" || name == "unbind") {
        return Bind(command, result);
    } else if (name == "profile") {
        const int32_t profile = command.args[0][0] - '0';
        if (!store_.SetActiveProfile(profile) || store_.GetActiveProfile() != profile)
            return StoreFailure("the profile switch");
        window_.profile = profile;
        result.Add("profile", profile);
    } else if (name == "read") {
        return Read(result);
    } else if (name == "apply") {
        return Apply(result);
    } else if (name == "restore") {
        return Restore(result);
    } else if (name == "export-profile") {
        return ExportProfileFile(command, result);
    } else if (name == "import-profile") {
        return ImportProfileFile(command, result);
    } else if (name == "export-macro") {
        return ExportMacro(command, result);
    } else {
        return ImportMacro(command, result);
    }
    return std::nullopt;
}

void Session::List(CtlValue& result) {
    result.Add("connection", ConnectionName(state_.devicePresent, state_.connectionMode));
    std::vector<HidDeviceRecord> records;
    (void)link_->DevicesOfActiveType(records);
    CtlValue interfaces = CtlValue::List();
    for (const HidDeviceRecord& record : records) {
        CtlValue entry;
        entry.Add("path", record.path);
        entry.Add("id", Hex4(record.vendor_id) + ":" + Hex4(record.product_id));
        entry.Add("connection", ConnectionName(true, record.dev_mode));
        entry.Add("product", Utf8(record.product));
        interfaces.Append(std::move(entry));
    }
    result.Add("interfaces", std::move(interfaces));
}

void Session::Info(CtlValue& result) {
    result.Add("connection", ConnectionName(state_.devicePresent, state_.connectionMode));
    result.Add("software", Utf8(catalogue_.version));
    if (NeedConfigurableMouse())
        return; // nothing more can be asked of it
    (void)commands_->BatteryQuery();
    (void)commands_->VersionDisplay(true);
    if (window_.batteryLevel >= 0) {
        result.Add("battery", window_.batteryLevel);
        result.Add("charging", window_.batteryState == 1);
    }
    result.Add("firmware", Utf8(window_.versions[0]));
    result.Add("receiver", Utf8(window_.versions[1]));
}

// The settings in the user's terms, or with --json under their store keys
// with numbers as numbers.
CtlValue Session::SettingsOf(int32_t profile) {
    auto stored = [&](std::u16string_view key) {
        std::u16string value;
        (void)Setting(profile, key, value);
        return value;
    };
    CtlValue settings;
    if (options_.json) {
        for (const ConfigSetting& entry : kConfigSettings) {
            std::u16string value;
            if (Setting(profile, entry.key, value))
                AddStoredSetting(settings, entry.key, value);
        }
        return settings;
    }
    for (const UserSettingLine& line : UserSettings(stored))
        settings.Add(line.name, line.value);
    return settings;
}

// Every button in the window's order, its own default where it has no row.
CtlValue Session::ButtonsOf(int32_t profile) {
    const AssignmentLanguage language = CurrentAssignmentLanguage();
    std::vector<ButtonBinding> bindings;
    (void)store_.ListBindings(profile, bindings);
    std::vector<ButtonBinding> shown;
    for (int number = 1; number <= static_cast<int>(kPhysicalButtons.size()); ++number) {
        const int32_t keyCode = KeyCodeOfButtonNumber(std::to_string(number));
        ButtonBinding binding;
        binding.key_code = keyCode;
        for (const ButtonBinding& stored : bindings)
            if (stored.key_code == keyCode)
                binding = stored;
        shown.push_back(binding);
    }
    for (const ButtonBinding& stored : bindings)
        if (FindPhysicalButton(stored.key_code) == nullptr)
            shown.push_back(stored); // the ninth key, read from the mouse
    CtlValue buttons = options_.json ? CtlValue::List() : CtlValue();
    for (const ButtonBinding& binding : shown) {
        const PhysicalButton* button = FindPhysicalButton(binding.key_code);
        const bool isDefault = binding.macro_type == 0;
        const std::string words =
            isDefault ? DefaultBindWords(binding.key_code) : BindWords(binding);
        const std::string text =
            isDefault ? (button != nullptr ? Utf8(LookUpText(button->defaultLabel)) : "")
                      : Utf8(ResolveAssignmentText(binding, language));
        const int number = ButtonNumberOfKeyCode(binding.key_code);
        if (!options_.json) {
            buttons.Add(std::to_string(number), words + (text.empty() ? "" : " (" + text + ")"));
            continue;
        }
        // Default wherever the button does its own function: without a row,
        // or with a row that holds that function (as a read from the mouse
        // stores it).
        const bool ownFunction = button != nullptr && binding.macro_type == button->defaultType &&
                                 binding.macro_value == 1 && binding.macro_value2 == 0;
        CtlValue entry;
        entry.Add("button", number);
        AddKey(entry, "key_code", "keyCode", binding.key_code);
        entry.Add("function", words);
        entry.Add("default", isDefault || ownFunction);
        entry.Add("type",
                  isDefault && button != nullptr ? button->defaultType : binding.macro_type);
        entry.Add("value", isDefault ? 1 : binding.macro_value);
        entry.Add("value2", binding.macro_value2);
        entry.Add("text", text);
        buttons.Append(std::move(entry));
    }
    return buttons;
}

void Session::Show(int32_t profile, CtlValue& result) {
    result.Add("profile", profile);
    // The window's marker: changes of this profile the mouse lacks.
    const bool pending = unsent_.IsPending(profile);
    if (options_.json)
        result.Add("pending", pending);
    else if (pending)
        result.Add("pending", "changes not on the mouse yet (apply sends them)");
    result.Add("settings", SettingsOf(profile));
    result.Add("buttons", ButtonsOf(profile));
    std::vector<MacroSummary> macros;
    (void)store_.ListMacroSummaries(macros);
    CtlValue list = CtlValue::List();
    for (const MacroSummary& summary : macros) {
        CtlValue entry;
        entry.Add("id", summary.macro.macro_id);
        entry.Add("name", Utf8(LocalizeName(summary.macro.name)));
        entry.Add("steps", summary.steps);
        list.Append(std::move(entry));
    }
    result.Add("macros", std::move(list));
}

std::optional<Failure> Session::Get(const CtlCommand& command, CtlValue& result) {
    const std::span<const std::string> level = std::span(command.args).subspan(1);
    const std::u16string key = SettingKeyOf(command.args[0], level).key;
    const int32_t profile = ProfileOf(command);
    std::u16string value;
    if (!Setting(profile, key, value))
        return Failure{kCtlIncomplete, "the store holds no " + Utf8(key) + " for profile " +
                                           std::to_string(profile)};
    if (options_.json) {
        result.Add("profile", profile);
        AddStoredSetting(result, key, value);
    } else {
        result = CtlValue(UserValue(command.args[0], value));
    }
    return std::nullopt;
}

std::optional<Failure> Session::Set(const CtlCommand& command, CtlValue& result) {
    const std::span<const std::string> values = std::span(command.args).subspan(1);
    const SettingChange change = *ParseSetting(command.args[0], values).change;
    const int32_t profile = ProfileOf(command);
    if (store_.SetConfig(profile, change.key, change.value) != ConfigCheck::Accepted ||
        store_.Config(profile, change.key) != change.value)
        return StoreFailure("the value");
    const std::u16string stored = Format(u"%d", change.value);
    result.Add("profile", profile);
    if (options_.json) {
        AddStoredSetting(result, change.key, stored);
    } else {
        // Echoed as show prints it: "dpi 1" for "dpi 01", "dpi-colour" for "dpi-color".
        std::string name = CanonicalSettingName(command.args[0]);
        if (values.size() == 2)
            name += " " + std::to_string(ParseDecimal(values[0]));
        result.Add(name, UserValue(command.args[0], stored));
    }
    return std::nullopt;
}

// bind and unbind store what the key page or its dialog would store for the
// same choice; the mouse gets it with the next apply.
std::optional<Failure> Session::Bind(const CtlCommand& command, CtlValue& result) {
    const int32_t profile = ProfileOf(command);
    const int32_t keyCode = KeyCodeOfButtonNumber(command.args[0]);
    FunctionChoice choice; // unbind: the default
    if (command.name == "bind") {
        const std::span<const std::string> rest = std::span(command.args).subspan(2);
        choice = *ParseFunction(command.args[1], rest).choice;
        if (keyCode == 1)
            if (std::optional<Failure> failure = LeftButtonLocked(profile))
                return failure;
    }
    MacroDefinition macro;
    if (choice.type == FunctionType::Macro)
        if (std::optional<Failure> failure = FindMacro(choice.macro, macro))
            return failure;
    const ButtonBinding binding = MakeBinding(choice, profile, keyCode, &macro);
    // One transaction: a failed insert must not leave the old row deleted.
    const bool saved = store_.RunInTransaction([&] {
        const int32_t id = store_.SaveBinding(binding);
        ButtonBinding left;
        return binding.macro_type == 0 ? !store_.GetBinding(profile, keyCode, left) : id > 0;
    });
    if (!saved)
        return Failure{kCtlIncomplete,
                       "the store did not take the button: " + StoreProblemText(store_.Status())};
    result.Add("profile", profile);
    result.Add("button", ButtonNumberOfKeyCode(keyCode));
    const std::string words =
        binding.macro_type == 0 ? DefaultBindWords(keyCode) : BindWords(binding);
    result.Add("function", words);
    if (binding.macro_type != 0)
        result.Add("text", Utf8(ResolveAssignmentText(binding, CurrentAssignmentLanguage())));
    return std::nullopt;
}

Failure Session::StoreFailure(const std::string& what) const {
    const StoreStatus status = store_.Status();
    return Failure{kCtlIncomplete, "the store did not take " + what + " (" +
                                       (status.detail.empty() ? "write failed" : status.detail) +
                                       "); it holds what it held before"};
}

// What did not reach the mouse, or not come from it, each part with its
// reason; a read is worded as a read.
std::string MissingText(const DeviceResult& outcome, bool read) {
    std::vector<std::string> parts;
    const auto profiles = [](const std::vector<int32_t>& list) {
        std::string text;
        for (const int32_t profile : list)
            text += (text.empty() ? "" : ", ") + std::to_string(profile);
        return text;
    };
    if (read) {
        if (!outcome.keysUnread.empty())
            parts.push_back("the key tables of profiles " + profiles(outcome.keysUnread));
        if (outcome.settingsUnread)
            parts.push_back("the settings");
        const int other = outcome.unanswered - static_cast<int>(outcome.keysUnread.size()) -
                          (outcome.settingsUnread ? 1 : 0);
        if (other > 0)
            parts.push_back("the battery state");
    } else if (outcome.unanswered > 0) {
        parts.push_back(std::to_string(outcome.unanswered) + " exchanges unanswered");
    }
    if (outcome.unchecked > 0)
        parts.push_back(std::to_string(outcome.unchecked) +
                        " read-backs lost, so what the mouse kept could not be checked");
    if (!outcome.macrosLeftOut.empty())
        parts.push_back(std::to_string(outcome.macrosLeftOut.size()) +
                        " macros left out (the mouse's macro memory is full)");
    if (!outcome.buttonsDefaulted.empty())
        parts.push_back("buttons whose function the mouse cannot take (a macro not on it, or a "
                        "function it does not know) got their default function (" +
                        Utf8(ButtonListText(outcome.buttonsDefaulted)) + ")");
    for (const NotKept& field : outcome.notKept) {
        std::string text = "profile " + std::to_string(field.profile) + " ";
        if (field.key.empty()) {
            const PhysicalButton* button = FindPhysicalButton(field.keyCode);
            text += "button " +
                    (button != nullptr ? Utf8(button->pageLabel) : std::to_string(field.keyCode)) +
                    ": the mouse holds another function than was sent";
        } else {
            text += Utf8(field.key) + ": sent " + std::to_string(field.sent) +
                    ", the mouse holds " + std::to_string(field.held);
        }
        if (field.stored)
            text += " (stored as the mouse holds it)";
        parts.push_back(text);
    }
    std::string message =
        read ? "could not read from the mouse: " : "the mouse did not take everything: ";
    for (size_t i = 0; i < parts.size(); ++i)
        message += (i == 0 ? "" : "; ") + parts[i];
    return message;
}

std::optional<Failure> Session::Outcome(const DeviceResult& outcome, CtlValue& result, bool read) {
    heldByMouse_.clear();
    for (const NotKept& field : outcome.notKept)
        if (field.stored && !field.key.empty())
            heldByMouse_.push_back(field);
    result.Add("exchanges", outcome.exchanges);
    result.Add("unanswered", outcome.unanswered);
    // The old keys only where scripts read them: in the JSON.
    const bool json = options_.json;
    AddKey(result, "macros_left_out", json ? "macrosLeftOut" : "macros_left_out",
           static_cast<int>(outcome.macrosLeftOut.size()));
    if (!outcome.buttonsDefaulted.empty())
        AddKey(result, "buttons_defaulted", json ? "buttonsDefaulted" : "buttons_defaulted",
               Utf8(ButtonListText(outcome.buttonsDefaulted)));
    if (outcome.storeFailed)
        return StoreFailure("what the mouse gave");
    // An exchange lost because the mouse went away is no half-done command
    // but no mouse, whatever part of it went through.
    if (outcome.unanswered > 0 || outcome.unchecked > 0) {
        state_ = RefreshDeviceState(catalogue_.modes, *link_);
        if (!state_.devicePresent)
            return Failure{kCtlNoMouse,
                           "the mouse went away during the command: " + MissingText(outcome, read)};
    }
    const bool complete = read ? outcome.unanswered == 0 : AllWentThrough(outcome);
    if (complete)
        return std::nullopt;
    return Failure{kCtlIncomplete, MissingText(outcome, read)};
}

std::optional<Failure> Session::Read(CtlValue& result) {
    if (std::optional<Failure> failure = NeedConfigurableMouse())
        return failure;
    return Outcome(commands_->DeviceRead(), result, true);
}

// The macro upload, then every setting: what the window's write button does.
std::optional<Failure> Session::Apply(CtlValue& result) {
    if (std::optional<Failure> failure = NeedConfigurableMouse())
        return failure;
    DeviceResult outcome = commands_->MacroUpload();
    AddResult(outcome, commands_->WriteAll());
    return Outcome(outcome, result, false);
}

// The key page's restore defaults: the profile's settings back to their
// defaults with the 1000 Hz rate and its buttons unassigned, then written to
// the mouse with the light mode reset.
std::optional<Failure> Session::Restore(CtlValue& result) {
    if (std::optional<Failure> failure = NeedConfigurableMouse())
        return failure;
    const int32_t profile = window_.profile;
    // Nothing goes to the mouse when the store did not take the defaults:
    // the mouse keeps what the store still holds.
    if (!store_.RestoreProfileDefaults(profile))
        return StoreFailure("the defaults");
    DeviceResult outcome = commands_->WriteAll();
    outcome.storeFailed =
        store_.SetConfig(profile, ConfigKey::light_mode, 0) != ConfigCheck::Accepted;
    AddResult(outcome, commands_->WriteLightMode());
    result.Add("profile", profile);
    return Outcome(outcome, result, false);
}

// The file commands call what the window's pages call, so both write the
// same bytes. File names stay the system's bytes from the command line on;
// "-" is the standard output or input.
std::optional<Failure> Session::ExportProfileFile(const CtlCommand& command, CtlValue& result) {
    const int32_t profile = ProfileOf(command);
    const std::string& file = command.args[0];
    if (file == kStandardStream) {
        run_.out +=
            ToUtf8(ProfileDocumentText(store_, profile, ProfileDisplayName(store_, profile)));
        return std::nullopt; // the document is the output
    }
    const FileWritten written = ExportProfile(store_, profile, std::filesystem::path(file));
    if (written.result == FileWritten::Result::NotARegularFile)
        return Failure{kCtlIncomplete, ExportFileProblem(file)};
    if (!written)
        return Failure{kCtlIncomplete, "cannot write the profile file " + file};
    result.Add("profile", profile);
    result.Add("file", file);
    return std::nullopt;
}

ImportText Session::ImportDocument(size_t at, std::u16string_view root, std::string_view what) {
    const auto read = imports_.find(at);
    if (read != imports_.end())
        return read->second;
    return ReadImportFile(options_.commands[at].args[0], root, what);
}

std::optional<Failure> Session::ImportProfileFile(const CtlCommand& command, CtlValue& result) {
    const int32_t profile = ProfileOf(command);
    const ImportText document = ImportDocument(running_, u"profile", "a profile file");
    if (!document.problem.empty())
        return Failure{kCtlIncomplete, document.problem};
    switch (ImportProfileText(store_, profile, document.text)) {
    case ProfileImport::Imported:
        break;
    case ProfileImport::Missing:
    case ProfileImport::NotAProfile:
        return Failure{kCtlIncomplete, command.args[0] + " is not a profile file"};
    case ProfileImport::StoreFailed:
        return StoreFailure("the profile");
    }
    SayImportedRanges(profile);
    result.Add("profile", profile);
    result.Add("file", command.args[0]);
    return std::nullopt;
}

std::optional<Failure> Session::ExportMacro(const CtlCommand& command, CtlValue& result) {
    const int32_t id = ParseDecimal(command.args[0]);
    const std::string& folder = command.args[1];
    MacroDefinition macro;
    if (id <= 0 || std::to_string(id) != command.args[0] || !store_.GetMacro(id, macro))
        return Failure{kCtlIncomplete, "no macro with the id " + command.args[0]};
    if (folder == kStandardStream) {
        std::vector<MacroEvent> steps;
        (void)store_.ListMacroEvents(id, steps);
        run_.out += ToUtf8(MacroFileText(LocalizeName(macro.name), macro, steps));
        return std::nullopt; // the document is the output
    }
    std::filesystem::path written;
    switch (ExportMacroFile(store_, id, LocalizeName(macro.name), std::filesystem::path(folder),
                            clock_.NowMs(), &written)) {
    case MacroExport::Saved:
        break;
    case MacroExport::NoMacro:
        return Failure{kCtlIncomplete, "no macro with the id " + command.args[0]};
    case MacroExport::SaveFailed:
        return Failure{kCtlIncomplete, "cannot write a macro file into " + folder};
    }
    result.Add("macro", id);
    result.Add("file", written.string());
    return std::nullopt;
}

std::optional<Failure> Session::ImportMacro(const CtlCommand& command, CtlValue& result) {
    const ImportText document = ImportDocument(running_, u"macro", "a macro file");
    if (!document.problem.empty())
        return Failure{kCtlIncomplete, document.problem};
    const MacroImport imported = ImportMacroText(store_, document.text);
    switch (imported.outcome) {
    case MacroImport::Imported:
        break;
    case MacroImport::Missing:
    case MacroImport::TooLarge:
    case MacroImport::NotAMacroFile:
        return Failure{kCtlIncomplete, command.args[0] + " is not a macro file"};
    case MacroImport::StoreFailed:
        return StoreFailure("the macro");
    }
    result.Add("macro", imported.macro_id);
    result.Add("name", Utf8(LocalizeName(imported.name)));
    return std::nullopt;
}

void Session::Print(const std::string& command, const CtlValue& result) {
    if (options_.json) {
        CtlValue line;
        line.Add("command", command);
        line.Add("result", result);
        run_.out += line.ToJson() + "\n";
        return;
    }
    run_.out += result.ToText();
    if (result.IsScalar())
        run_.out += "\n"; // get prints its value alone
}

} // namespace

CtlRunResult RunCtl(const CtlOptions& options, const CtlEnvironment& environment) {
    return Session(options, environment).Run();
}

std::vector<CtlMacroChoice> StoredMacroChoices() {
    const DeviceCatalogue catalogue = LoadCatalogue(std::filesystem::path(Utf8(ProgramFolder())));
    DataStore store;
    std::vector<MacroDefinition> macros;
    if (store.OpenStoreToRead(DataFolder(), ActiveDeviceAttribute(catalogue)))
        (void)store.ListMacros(macros);
    UseStoredLanguage();
    std::vector<CtlMacroChoice> choices;
    for (const MacroDefinition& macro : macros)
        choices.push_back({macro.macro_id, Utf8(LocalizeName(macro.name))});
    return choices;
}

} // namespace tq
