#include "cli/CtlSession.h"

#include "buttons/CurrentLanguage.h"
#include "cli/ConsoleWindow.h"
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
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/ConfigRanges.h"
#include "store/DataStore.h"

#include <filesystem>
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

class Session {
public:
    Session(const CtlOptions& options, const CtlEnvironment& environment)
        : options_(options), environment_(environment),
          clock_(environment.clock != nullptr ? *environment.clock : SystemClock::Instance()) {}

    CtlRunResult Run();

private:
    std::optional<Failure> Prepare();
    std::optional<Failure> OpenStore();
    std::optional<Failure> FindMouse();
    std::optional<Failure> RunCommand(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> NeedConfigurableMouse() const;

    void List(CtlValue& result);
    void Info(CtlValue& result);
    void Show(int32_t profile, CtlValue& result);
    std::optional<Failure> Set(const CtlCommand& command, CtlValue& result);
    std::optional<Failure> Read(CtlValue& result);
    std::optional<Failure> Apply(CtlValue& result);
    std::optional<Failure> Restore(CtlValue& result);
    std::optional<Failure> Outcome(const DeviceResult& outcome, CtlValue& result) const;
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
        run_.out = CtlUsage();
        return run_;
    }
    if (std::optional<Failure> failure = Prepare()) {
        run_.exitCode = failure->exitCode;
        run_.err += "tq2280vxctl: " + failure->message + "\n";
        return run_;
    }
    if (options_.version) {
        run_.out += "tq2280vxctl " + Utf8(catalogue_.version) + "\n";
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

// Before any command: the program files, the window's lock, the store and,
// when a command needs it, the mouse.
std::optional<Failure> Session::Prepare() {
    const std::string folder = Utf8(ProgramFolder());
    catalogue_ = LoadCatalogue(std::filesystem::path(folder));
    if (catalogue_.mice.empty() || !catalogue_.hasVersion)
        return Failure{kCtlUsage,
                       "no device catalogue: " + folder + "config.xml is missing or empty"};
    if (options_.version && options_.commands.empty())
        return std::nullopt;
    instance_ = environment_.runtimeFolder.empty()
                    ? std::make_unique<SingleInstance>()
                    : std::make_unique<SingleInstance>(environment_.runtimeFolder);
    switch (instance_->AcquireLock()) {
    case SingleInstance::Role::Secondary:
        return Failure{kCtlWindowRunning,
                       "the TQ2280VX window is running; close it first (the tool and the window "
                       "must not change the mouse and the store at once)"};
    case SingleInstance::Role::Unavailable:
        return Failure{kCtlWindowRunning, "cannot take the lock in " + instance_->LockPath() +
                                              ", so the window might be running"};
    case SingleInstance::Role::Primary:
        break;
    }
    SetCurrentLanguageId(AppSettings().ReadValue("LCID") > 0 ? AppSettings().ReadValue("LCID")
                                                             : kEnglishLanguageId);
    if (std::optional<Failure> failure = OpenStore())
        return failure;
    for (const CtlCommand& command : options_.commands)
        if (NeedsMouse(command))
            return FindMouse();
    return std::nullopt;
}

std::optional<Failure> Session::OpenStore() {
    const std::string data = DataFolder();
    if (!CreateFolderTree(data + "db"))
        return Failure{kCtlIncomplete, "cannot create the data folder " + data + "db"};
    std::u16string attribute;
    for (const DeviceInfo& mouse : catalogue_.mice)
        if (mouse.dev_type == kActiveDeviceType) {
            attribute = mouse.device_attr;
            break;
        }
    if (!store_.OpenStore(data, attribute))
        return Failure{kCtlIncomplete, "cannot open the settings store " + store_.DatabasePath()};
    const ProfileChoices choices =
        store_.RefreshProfileList([](int32_t id) { return LookUpText(id); });
    if (choices.current < 1)
        return Failure{kCtlIncomplete,
                       "the settings store " + store_.DatabasePath() + " holds no usable profile"};
    window_.profile = choices.current;
    return std::nullopt;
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
    } else if (name == "set") {
        return Set(command, result);
    } else if (name == "profile") {
        const int32_t profile = command.args[0][0] - '0';
        if (!store_.SetActiveProfile(profile) || store_.GetActiveProfile() != profile)
            return Failure{kCtlIncomplete, "the store did not take the profile"};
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

void Session::Show(int32_t profile, CtlValue& result) {
    result.Add("profile", profile);
    CtlValue settings;
    for (const ConfigSetting& entry : kConfigSettings) {
        std::u16string value;
        if (store_.GetConfig(profile, entry.key, value))
            settings.Add(Utf8(entry.key), Utf8(value));
    }
    result.Add("settings", std::move(settings));
    const AssignmentLanguage language = CurrentAssignmentLanguage();
    std::vector<ButtonBinding> bindings;
    (void)store_.ListBindings(profile, bindings);
    CtlValue buttons = CtlValue::List();
    for (const ButtonBinding& binding : bindings) {
        CtlValue entry;
        entry.Add("button", binding.key_code);
        entry.Add("type", binding.macro_type);
        entry.Add("value", binding.macro_value);
        entry.Add("value2", binding.macro_value2);
        entry.Add("text", Utf8(ResolveAssignmentText(binding, language)));
        buttons.Append(std::move(entry));
    }
    result.Add("buttons", std::move(buttons));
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

std::optional<Failure> Session::Set(const CtlCommand& command, CtlValue& result) {
    const std::u16string key = FromUtf8(command.args[0]);
    const std::u16string value = FromUtf8(command.args[1]);
    switch (CheckConfigValue(key, value)) {
    case ConfigCheck::Accepted:
        break;
    case ConfigCheck::UnknownKey:
        return Failure{kCtlUsage, "no setting named " + command.args[0]};
    case ConfigCheck::NotEditable:
        return Failure{kCtlUsage, command.args[0] + " is kept as the mouse reports it"};
    case ConfigCheck::NotANumber:
    case ConfigCheck::OutOfRange:
        return Failure{kCtlUsage, command.args[0] + " takes " + AcceptedValuesOf(key)};
    }
    const int32_t profile = ProfileOf(command);
    std::u16string stored;
    if (!store_.SetConfig(profile, key, value) || !store_.GetConfig(profile, key, stored) ||
        stored != value)
        return Failure{kCtlIncomplete, "the store did not take the value"};
    result.Add("profile", profile);
    result.Add(command.args[0], command.args[1]);
    return std::nullopt;
}

std::optional<Failure> Session::Outcome(const DeviceResult& outcome, CtlValue& result) const {
    result.Add("exchanges", outcome.exchanges);
    result.Add("unanswered", outcome.unanswered);
    result.Add("macrosLeftOut", static_cast<int>(outcome.macrosLeftOut.size()));
    if (!outcome.buttonsDefaulted.empty())
        result.Add("buttonsDefaulted", Utf8(ButtonListText(outcome.buttonsDefaulted)));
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
    store_.ResetConfigDefaults(profile);
    (void)store_.SetConfig(profile, ConfigKey::report_rate, u"4");
    (void)store_.DeleteProfileBindings(profile);
    DeviceResult outcome = commands_->WriteAll();
    (void)store_.SetConfig(profile, ConfigKey::light_mode, u"0");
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
    if (!ExportProfile(store_, profile, std::filesystem::path(command.args[0])))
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
        return Failure{kCtlUsage, "no file named " + command.args[0]};
    case ProfileImport::NotAProfile:
        return Failure{kCtlUsage, command.args[0] + " is not a profile file; nothing was imported"};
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
        return Failure{kCtlUsage, "no file named " + command.args[0]};
    case MacroImport::NotAMacroFile:
        return Failure{kCtlUsage, command.args[0] + " is not a macro file; nothing was imported"};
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
}

} // namespace

CtlRunResult RunCtl(const CtlOptions& options, const CtlEnvironment& environment) {
    return Session(options, environment).Run();
}

} // namespace tq
