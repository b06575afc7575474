#include "cli/CtlSession.h"

#include "buttons/ButtonFunction.h"
#include "buttons/CurrentLanguage.h"
#include "cli/ConsoleWindow.h"
#include "cli/CtlBinding.h"
#include "cli/CtlSettings.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceCommands.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "device/HidTrace.h"
#include "device/WorkerWindow.h"
#include "files/ProfileFile.h"
#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "macros/MacroFile.h"
#include "platform/AppSettings.h"
#include "platform/BuildVersion.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/ConfigTable.h"
#include "store/DataStore.h"

#include <filesystem>
#include <map>
#include <optional>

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

class Session {
public:
    Session(const CtlOptions& options, const CtlEnvironment& environment)
        : options_(options), environment_(environment),
          clock_(environment.clock != nullptr ? *environment.clock : SystemClock::Instance()) {}

    CtlRunResult Run();

private:
    std::optional<Failure> Prepare();
    std::optional<Failure> TakeLock();
    std::optional<Failure> OpenStore(bool onlyReads);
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
    std::optional<Failure> Outcome(const DeviceResult& outcome, CtlValue& result) const;
    // The failure of a store write, with the store's reason.
    Failure StoreFailure(const std::string& what) const;
    std::optional<Failure> ExportProfileFile(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> ImportProfileFile(const CtlCommand& command, CtlValue& result);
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
    std::unique_ptr<SingleInstance> instance_;
    DataStore store_;
    std::unique_ptr<DeviceLink> link_;
    DeviceState state_;
    ConsoleWindow window_;
    std::unique_ptr<DeviceCommands> commands_;
    std::shared_ptr<SimulatedMouse> simulated_;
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
    for (const CtlCommand& command : options_.commands) {
        CtlValue result;
        std::optional<Failure> failure = RunCommand(command, result);
        // A refused command has nothing to show; an incomplete one shows its counts.
        if (!failure || failure->exitCode == kCtlIncomplete)
            Print(command.name, result);
        if (failure) {
            run_.err += "tq2280vxctl: " + command.name + ": " + failure->message + "\n";
            run_.exitCode = failure->exitCode;
            if (failure->exitCode != kCtlIncomplete)
                break; // later commands would build on what did not happen
        }
    }
    return run_;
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
    bool onlyReads = true;
    for (const CtlCommand& command : options_.commands)
        onlyReads = onlyReads && OnlyReads(command);
    if (!onlyReads)
        if (std::optional<Failure> failure = TakeLock())
            return failure;
    SetCurrentLanguageId(AppSettings().ReadValue("LCID") > 0 ? AppSettings().ReadValue("LCID")
                                                             : kEnglishLanguageId);
    if (std::optional<Failure> failure = OpenStore(onlyReads))
        return failure;
    if (std::optional<Failure> failure = CheckAgainstStore())
        return failure;
    for (const CtlCommand& command : options_.commands)
        if (NeedsMouse(command))
            return FindMouse();
    return std::nullopt;
}

// The lock beside the store's database: the window holds it while it runs.
std::optional<Failure> Session::TakeLock() {
    // The tool never listens: it needs no runtime folder for a socket.
    instance_ = std::make_unique<SingleInstance>(DatabaseFolder(), std::string());
    switch (instance_->AcquireLock()) {
    case SingleInstance::Role::Secondary:
        return Failure{kCtlWindowRunning,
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

std::optional<Failure> Session::OpenStore(bool onlyReads) {
    const std::string data = DataFolder();
    if (!CreateFolderTree(DatabaseFolder()))
        return Failure{kCtlIncomplete, "cannot create the data folder " + DatabaseFolder()};
    std::u16string attribute;
    for (const DeviceInfo& mouse : catalogue_.mice)
        if (mouse.dev_type == kActiveDeviceType) {
            attribute = mouse.device_attr;
            break;
        }
    // A store that refuses writes still serves the commands that only read.
    if (!store_.OpenStore(data, attribute) &&
        !(onlyReads && store_.Status().problem == StoreProblem::ReadOnly))
        return Failure{kCtlIncomplete, "cannot use the settings store " + store_.DatabasePath() +
                                           ": " + StoreProblemText(store_.Status())};
    // Profiles are made only when there are none: a reader beside the
    // window writes nothing.
    int32_t current = store_.GetActiveProfile();
    if (current < 1)
        current = store_.RefreshProfileList([](int32_t id) { return LookUpText(id); }).current;
    if (current < 1)
        return Failure{kCtlIncomplete,
                       "the settings store " + store_.DatabasePath() + " holds no usable profile"};
    window_.profile = current;
    return std::nullopt;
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
                locks[target] = parsed.change->value == u"1";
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
                    return Failure{failure->exitCode, "bind: " + failure->message};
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
        return Failure{kCtlUsage, "no macro " + std::string(byId ? "with the id " : "named ") +
                                      reference + " (show lists them)"};
    if (found > 1)
        return Failure{kCtlUsage, "several macros are named " + reference + "; give its id"};
    return std::nullopt;
}

// A failure when the profile's left button is locked, as the key page's
// first selector is while the lock is on.
std::optional<Failure> Session::LeftButtonLocked(int32_t profile) {
    std::u16string lock;
    (void)store_.GetConfig(profile, ConfigKey::leftbtn_lock, lock);
    if (lock != u"1")
        return std::nullopt;
    return Failure{kCtlUsage, "the left button is locked in profile " + std::to_string(profile) +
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
        (void)store_.GetConfig(profile, key, value);
        return value;
    };
    CtlValue settings;
    if (options_.json) {
        for (const ConfigSetting& entry : kConfigSettings) {
            std::u16string value;
            if (store_.GetConfig(profile, entry.key, value))
                settings.Add(Utf8(entry.key), StoredValue(value));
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
        CtlValue entry;
        entry.Add("button", number);
        entry.Add("keyCode", binding.key_code);
        entry.Add("function", words);
        entry.Add("default", isDefault);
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
    result.Add("settings", SettingsOf(profile));
    result.Add("buttons", ButtonsOf(profile));
    std::vector<MacroDefinition> macros;
    (void)store_.ListMacros(macros);
    CtlValue list = CtlValue::List();
    for (const MacroDefinition& macro : macros) {
        std::vector<MacroEvent> steps;
        CtlValue entry;
        entry.Add("id", macro.macro_id);
        entry.Add("name", Utf8(LocalizeName(macro.name)));
        entry.Add("steps", store_.ListMacroEvents(macro.macro_id, steps));
        list.Append(std::move(entry));
    }
    result.Add("macros", std::move(list));
}

std::optional<Failure> Session::Get(const CtlCommand& command, CtlValue& result) {
    const std::span<const std::string> level = std::span(command.args).subspan(1);
    const std::u16string key = SettingKeyOf(command.args[0], level).key;
    const int32_t profile = ProfileOf(command);
    std::u16string value;
    if (!store_.GetConfig(profile, key, value))
        return Failure{kCtlIncomplete, "the store holds no " + Utf8(key) + " for profile " +
                                           std::to_string(profile)};
    if (options_.json) {
        result.Add("profile", profile);
        result.Add(Utf8(key), StoredValue(value));
    } else {
        result = CtlValue(UserValue(command.args[0], value));
    }
    return std::nullopt;
}

std::optional<Failure> Session::Set(const CtlCommand& command, CtlValue& result) {
    const std::span<const std::string> values = std::span(command.args).subspan(1);
    const SettingChange change = *ParseSetting(command.args[0], values).change;
    const int32_t profile = ProfileOf(command);
    std::u16string stored;
    if (!store_.SetConfig(profile, change.key, change.value) ||
        !store_.GetConfig(profile, change.key, stored) || stored != change.value)
        return Failure{kCtlIncomplete, "the store did not take the value"};
    result.Add("profile", profile);
    if (options_.json) {
        result.Add(Utf8(change.key), StoredValue(stored));
    } else {
        std::string name = command.args[0];
        if (values.size() == 2)
            name += " " + values[0];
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

std::optional<Failure> Session::Outcome(const DeviceResult& outcome, CtlValue& result) const {
    result.Add("exchanges", outcome.exchanges);
    result.Add("unanswered", outcome.unanswered);
    result.Add("macrosLeftOut", static_cast<int>(outcome.macrosLeftOut.size()));
    if (!outcome.buttonsDefaulted.empty())
        result.Add("buttonsDefaulted", Utf8(ButtonListText(outcome.buttonsDefaulted)));
    if (outcome.storeFailed)
        return StoreFailure("what the mouse gave");
    if (AllWentThrough(outcome))
        return std::nullopt;
    std::string message = "the mouse did not take everything:";
    if (outcome.unanswered > 0)
        message += " " + std::to_string(outcome.unanswered) + " exchanges unanswered";
    if (!outcome.macrosLeftOut.empty())
        message += " " + std::to_string(outcome.macrosLeftOut.size()) +
                   " macros left out (the mouse's macro memory is full)";
    if (!outcome.buttonsDefaulted.empty())
        message += " buttons whose function the mouse cannot take (a macro not on it, or a "
                   "function it does not know) got their default function (" +
                   Utf8(ButtonListText(outcome.buttonsDefaulted)) + ")";
    return Failure{kCtlIncomplete, message};
}

std::optional<Failure> Session::Read(CtlValue& result) {
    if (std::optional<Failure> failure = NeedConfigurableMouse())
        return failure;
    return Outcome(commands_->DeviceRead(), result);
}

// The macro upload, then every setting: what the window's write button does.
std::optional<Failure> Session::Apply(CtlValue& result) {
    if (std::optional<Failure> failure = NeedConfigurableMouse())
        return failure;
    DeviceResult outcome = commands_->MacroUpload();
    const DeviceResult settings = commands_->WriteAll();
    outcome.exchanges += settings.exchanges;
    outcome.unanswered += settings.unanswered;
    outcome.buttonsDefaulted = settings.buttonsDefaulted;
    return Outcome(outcome, result);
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
    outcome.storeFailed = !store_.SetConfig(profile, ConfigKey::light_mode, u"0");
    const DeviceResult light = commands_->WriteLightMode();
    outcome.exchanges += light.exchanges;
    outcome.unanswered += light.unanswered;
    result.Add("profile", profile);
    return Outcome(outcome, result);
}

// The file commands call what the window's pages call, so both write the
// same bytes. File names stay the system's bytes from the command line on.
std::optional<Failure> Session::ExportProfileFile(const CtlCommand& command, CtlValue& result) {
    const int32_t profile = ProfileOf(command);
    const FileWritten written =
        ExportProfile(store_, profile, std::filesystem::path(command.args[0]));
    if (written.result == FileWritten::Result::NotARegularFile)
        return Failure{kCtlUsage,
                       command.args[0] + " is not a regular file; it was left as it was"};
    if (!written)
        return Failure{kCtlIncomplete, "cannot write the profile file " + command.args[0]};
    result.Add("profile", profile);
    result.Add("file", command.args[0]);
    return std::nullopt;
}

std::optional<Failure> Session::ImportProfileFile(const CtlCommand& command, CtlValue& result) {
    const int32_t profile = ProfileOf(command);
    switch (ImportProfile(store_, profile, std::filesystem::path(command.args[0]))) {
    case ProfileImport::Imported:
        break;
    case ProfileImport::Missing:
        return Failure{kCtlIncomplete, "no file named " + command.args[0]};
    case ProfileImport::NotAProfile:
        return Failure{kCtlIncomplete,
                       command.args[0] + " is not a profile file; nothing was imported"};
    case ProfileImport::StoreFailed:
        return Failure{kCtlIncomplete, "the store did not take the profile; it was left as it was"};
    }
    result.Add("profile", profile);
    result.Add("file", command.args[0]);
    return std::nullopt;
}

std::optional<Failure> Session::ExportMacro(const CtlCommand& command, CtlValue& result) {
    const int32_t id = ParseDecimal(command.args[0]);
    MacroDefinition macro;
    if (id <= 0 || std::to_string(id) != command.args[0] || !store_.GetMacro(id, macro))
        return Failure{kCtlUsage, "no macro with the id " + command.args[0]};
    std::filesystem::path written;
    switch (ExportMacroFile(store_, id, LocalizeName(macro.name),
                            std::filesystem::path(command.args[1]), clock_.NowMs(), &written)) {
    case MacroExport::Saved:
        break;
    case MacroExport::NoMacro:
        return Failure{kCtlUsage, "no macro with the id " + command.args[0]};
    case MacroExport::SaveFailed:
        return Failure{kCtlIncomplete, "cannot write a macro file into " + command.args[1]};
    }
    result.Add("macro", id);
    result.Add("file", written.string());
    return std::nullopt;
}

std::optional<Failure> Session::ImportMacro(const CtlCommand& command, CtlValue& result) {
    const MacroImport imported = ImportMacroFile(store_, std::filesystem::path(command.args[0]));
    switch (imported.outcome) {
    case MacroImport::Imported:
        break;
    case MacroImport::Missing:
        return Failure{kCtlIncomplete, "no file named " + command.args[0]};
    case MacroImport::TooLarge:
        return Failure{kCtlIncomplete, command.args[0] + " is larger than a macro file may be (" +
                                           std::to_string(kMaxMacroFileSize >> 20) +
                                           " MiB); nothing was imported"};
    case MacroImport::NotAMacroFile:
        return Failure{kCtlIncomplete,
                       command.args[0] + " is not a macro file; nothing was imported"};
    case MacroImport::StoreFailed:
        return Failure{kCtlIncomplete, "the store did not take the macro"};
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

} // namespace tq
