#include "device/DeviceCommands.h"

#include "mouse/ButtonCode.h"
#include "mouse/ButtonFunction.h"
#include "platform/Text.h"
#include "store/ConfigRanges.h"
#include "store/DataStore.h"

#include <algorithm>
#include <optional>

namespace tq {

namespace {

using Protocol::kClassA5;
using Protocol::kClassAE;
using Protocol::kClassNone;
using Protocol::kKeyTableLength;
using Protocol::kSettingsLength;
constexpr int kReadProfiles = 6;
constexpr int kWriteProfiles = kMouseProfiles;
constexpr int kKeySlotsRead = 9;
constexpr int kKeySlotsWritten = 8;
constexpr int kFeatureAttempts = 10;
constexpr int32_t kLeftButton = 1; // key_code
// The shortest answers a read can use: the version digits (bytes 23 to 25),
// the battery's two bytes (8, 9), all nine slots of a key table (bytes 8 to
// 43). A shorter answer was cut and counts as not answered.
constexpr size_t kVersionAnswer = 26;
constexpr size_t kBatteryAnswer = 10;
constexpr size_t kKeyTableAnswer = 8 + 4 * kKeySlotsRead;
constexpr size_t kMaxVersionText = 18;

bool NamedIn(const std::vector<int32_t>& slots, int32_t id) {
    return std::find(slots.begin(), slots.end(), id) != slots.end();
}

// Whether the record of the last upload still says what the mouse holds:
// the stored macros it names stand in the order it names them, each
// position it left empty (a macro left out for want of room) is a stored
// macro it does not name or one deleted since, and no other macro stands
// among them (added ones go at the end). A record that names no stored
// macro while the store holds some was not made with this store.
bool RecordAgrees(const std::vector<int32_t>& slots, const std::vector<MacroDefinition>& stored) {
    size_t next = 0; // the first stored macro not yet matched to a position
    bool named = false;
    for (const int32_t id : slots) {
        if (id == 0) {
            if (next < stored.size() && !NamedIn(slots, stored[next].macro_id))
                ++next;
            continue;
        }
        const auto it = std::find_if(stored.begin(), stored.end(),
                                     [id](const MacroDefinition& m) { return m.macro_id == id; });
        if (it == stored.end())
            continue; // deleted since the upload
        if (it != stored.begin() + static_cast<long>(next))
            return false; // moved, or another macro put before it
        ++next;
        named = true;
    }
    return named || stored.empty();
}

// Whether a macro is at a position of the image the mouse holds.
bool InImage(int32_t macroId, std::span<const MacroDefinition> imageMacros) {
    return macroId > 0 &&
           std::any_of(imageMacros.begin(), imageMacros.end(),
                       [macroId](const MacroDefinition& m) { return m.macro_id == macroId; });
}

// The button code of a button's default function.
ButtonCode DefaultCode(int32_t keyCode) {
    const PhysicalButton* button = FindPhysicalButton(keyCode);
    if (button == nullptr)
        return {0, 0, 0, 0};
    ButtonBinding binding;
    binding.key_code = keyCode;
    binding.macro_type = button->defaultType;
    binding.macro_value = 1;
    return EncodeButton(binding, {});
}

char16_t VersionDigit(uint8_t byte) {
    return byte >= '0' && byte <= '9' ? static_cast<char16_t>(byte) : u'0';
}

const std::u16string kNoVersion = u"0.0.0";

} // namespace

void AddResult(DeviceResult& outcome, const DeviceResult& more) {
    outcome.exchanges += more.exchanges;
    outcome.unanswered += more.unanswered;
    outcome.unchecked += more.unchecked;
    outcome.macrosLeftOut.insert(outcome.macrosLeftOut.end(), more.macrosLeftOut.begin(),
                                 more.macrosLeftOut.end());
    outcome.buttonsDefaulted.insert(outcome.buttonsDefaulted.end(), more.buttonsDefaulted.begin(),
                                    more.buttonsDefaulted.end());
    outcome.notKept.insert(outcome.notKept.end(), more.notKept.begin(), more.notKept.end());
    outcome.storeFailed = outcome.storeFailed || more.storeFailed;
    outcome.keysUnread.insert(outcome.keysUnread.end(), more.keysUnread.begin(),
                              more.keysUnread.end());
    outcome.settingsUnread = outcome.settingsUnread || more.settingsUnread;
    outcome.imageStale = outcome.imageStale || more.imageStale;
}

bool ReadWhole(const DeviceResult& read) {
    return !read.settingsUnread &&
           std::none_of(read.keysUnread.begin(), read.keysUnread.end(),
                        [](int32_t profile) { return profile <= kWriteProfiles; });
}

std::u16string ButtonListText(const std::vector<ButtonRef>& buttons) {
    std::u16string text;
    int32_t profile = 0;
    for (const ButtonRef& button : buttons) {
        if (button.profile != profile) {
            if (!text.empty())
                text += u"; ";
            profile = button.profile;
            text += Format(u"%d: ", profile);
        } else {
            text += u", ";
        }
        const PhysicalButton* found = FindPhysicalButton(button.key_code);
        text +=
            found != nullptr ? std::u16string(found->pageLabel) : Format(u"%d", button.key_code);
    }
    return text;
}

int SlotOfKey(int32_t keyCode) {
    switch (keyCode) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    case 4:
        return 4;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
        return 7;
    default:
        return -1;
    }
}

// The button (key_code) of a key-table slot.
int32_t KeyOfSlot(int slot) {
    for (int32_t key = 1; key <= 8; ++key)
        if (SlotOfKey(key) == slot)
            return key;
    return 0;
}

std::array<uint8_t, 32> DefaultKeyTable() {
    return {0x20, 0x01, 0, 0, 0x20, 0x02, 0, 0, 0x20, 0x04, 0,    0, 0x20, 0x08, 0,    0,
            0x20, 0x10, 0, 0, 0x21, 0x55, 0, 0, 0x21, 0x38, 0x01, 0, 0x21, 0x38, 0xFF, 0};
}

DeviceCommands::DeviceCommands(DeviceLink& link, DataStore& store, DeviceListener& window)
    : link_(link), store_(store), window_(window) {}

bool DeviceCommands::Counted(CommandBuffer& buffer, size_t needed, int& failures) {
    ++exchanges_;
    size_t length = 0;
    const bool answered = link_.CommandExchange(buffer, length) && length >= needed;
    if (!answered)
        ++failures;
    return answered;
}

bool DeviceCommands::Exchange(CommandBuffer& buffer, size_t needed) {
    return Counted(buffer, needed, unanswered_);
}

bool DeviceCommands::CheckExchange(CommandBuffer& buffer, size_t needed) {
    return Counted(buffer, needed, unchecked_);
}

int32_t DeviceCommands::Profile() const {
    return window_.CurrentProfile();
}

// The mouse has slots for profiles 1 to 5 only; any other number (0 when the
// store could not be used) would become slot 0xFF or beyond. The command is
// not sent and counts as not done.
bool DeviceCommands::RefusedProfile() {
    const int32_t profile = Profile();
    if (profile >= 1 && profile <= kWriteProfiles)
        return false;
    ++exchanges_;
    ++unanswered_;
    return true;
}

int32_t DeviceCommands::ConfigValue(std::u16string_view key, int32_t profile) {
    return store_.Config(profile, key).value_or(0); // a missing key reads as 0
}

int32_t DeviceCommands::ConfigValue(std::u16string_view key) {
    return ConfigValue(key, Profile());
}

uint8_t DeviceCommands::SentByte(std::u16string_view key) {
    return static_cast<uint8_t>(SentValue(key, ConfigValue(key)));
}

bool DeviceCommands::StoreValue(std::u16string_view key, int32_t value) {
    return StoreValue(Profile(), key, value);
}

bool DeviceCommands::StoreValue(int32_t profile, std::u16string_view key, int32_t value) {
    return store_.KeepConfig(profile, key, value);
}

DeviceResult DeviceCommands::Since(Counts before, std::vector<int32_t> leftOut) const {
    DeviceResult result;
    result.exchanges = exchanges_ - before.exchanges;
    result.unanswered = unanswered_ - before.unanswered;
    result.unchecked = unchecked_ - before.unchecked;
    result.imageStale = staleImages_ != before.staleImages;
    result.macrosLeftOut = std::move(leftOut);
    return result;
}

bool DeviceCommands::VersionCommand() {
    CommandBuffer buffer = Request(Command::Version, kClassNone, 0, 0);
    if (!Exchange(buffer, kVersionAnswer))
        return false;
    const char16_t text[] = {VersionDigit(buffer[23]), u'.', VersionDigit(buffer[24]), u'.',
                             VersionDigit(buffer[25])};
    window_.SetVersionLabel(0, std::u16string_view(text, 5));
    return true;
}

std::u16string DeviceCommands::FeatureVersion(int target) {
    if (!link_.Opened() || link_.RecordCount() == 0)
        return kNoVersion;
    std::array<uint8_t, Protocol::kFeatureReportSize> report{};
    report[0] = Protocol::kFeatureReportId;
    report[1] = Protocol::kFeatureVersion;
    report[2] = target == 0 ? 0x00 : Protocol::kFeatureReceiverTarget;
    if (link_.SendFeature(report) <= 0)
        return kNoVersion;
    Clock& clock = link_.GetClock();
    int got = 0;
    for (int attempt = 0; attempt < kFeatureAttempts && got <= 0; ++attempt) {
        if (attempt > 0)
            clock.SleepMs(10);
        report.fill(0);
        report[0] = Protocol::kFeatureReportId;
        got = link_.GetFeature(report);
    }
    if (got <= 3)
        return kNoVersion;
    // Only the bytes that arrived count, and at most what the report holds.
    const size_t arrived = std::min(static_cast<size_t>(got), report.size()) - 3;
    const size_t n = std::min({static_cast<size_t>(report[2]), kMaxVersionText, arrived});
    if (n == 0)
        return kNoVersion;
    return FromUtf8(std::string_view(reinterpret_cast<const char*>(report.data() + 3), n));
}

bool DeviceCommands::BatteryQuery() {
    if (RefusedProfile())
        return false;
    CommandBuffer buffer =
        Request(Command::Battery, kClassA5, kSettingsLength, static_cast<uint8_t>(Profile() - 1));
    if (!Exchange(buffer, kBatteryAnswer))
        return false;
    window_.SetBatteryInfo(buffer[8], buffer[9]);
    return true;
}

std::optional<CommandBuffer> DeviceCommands::FetchKeyTable(int32_t profile) {
    CommandBuffer buffer =
        Request(Command::ReadKeys, kClassA5, kKeyTableLength, static_cast<uint8_t>(profile - 1));
    if (!Exchange(buffer, kKeyTableAnswer))
        return std::nullopt;
    std::array<uint8_t, 32>& held = keysHeld_[profile];
    for (size_t i = 0; i < held.size(); ++i)
        held[i] = AnswerByte(buffer, 8 + i);
    return buffer;
}

void DeviceCommands::StoreKeyTable(int32_t profile, const CommandBuffer& answer,
                                   std::span<const MacroDefinition> macros) {
    for (int slot = 0; slot < kKeySlotsRead; ++slot) {
        const size_t at = 8 + 4 * static_cast<size_t>(slot);
        const ButtonCode code = {AnswerByte(answer, at), AnswerByte(answer, at + 1),
                                 AnswerByte(answer, at + 2), AnswerByte(answer, at + 3)};
        (void)DecodeButton(store_, slot, code, profile, macros);
    }
}

// A button code names a macro by its position in the image the mouse holds,
// which after a delete or an added macro is no longer the store's order.
void DeviceCommands::ReadKeyTables() {
    const std::vector<MacroDefinition> macros = HeldMacros();
    for (int profile = 1; profile <= kReadProfiles; ++profile) {
        const std::optional<CommandBuffer> answer = FetchKeyTable(profile);
        if (!answer)
            continue;
        // One transaction per table: a kill or a full disk leaves the
        // profile's old assignments or all of the new ones.
        DataStore::Batch batch(store_);
        StoreKeyTable(profile, *answer, macros);
        (void)batch.Finish();
    }
}

std::optional<CommandBuffer> DeviceCommands::FetchSettings(bool* unread) {
    if (unread != nullptr)
        *unread = true;
    if (RefusedProfile())
        return std::nullopt;
    CommandBuffer buffer = Request(Command::ReadSettings, kClassA5, kSettingsLength,
                                   static_cast<uint8_t>(Profile() - 1));
    // Only a whole block counts: a cut one would leave some fields old in
    // the store while the mouse holds others.
    if (!Exchange(buffer, kSettingsAnswerLength))
        return std::nullopt;
    if (unread != nullptr)
        *unread = false;
    const auto all = [&buffer](size_t from, uint8_t value) {
        return AnswerByte(buffer, from) == value && AnswerByte(buffer, from + 1) == value &&
               AnswerByte(buffer, from + 2) == value;
    };
    if (all(9, 0))
        return std::nullopt;
    if (all(13, 0xFF)) {
        WriteSettings(); // the mouse holds none: give it ours
        return std::nullopt;
    }
    return buffer;
}

bool DeviceCommands::StoreSettings(const CommandBuffer& answer) {
    for (const ConfigSetting& setting : kConfigSettings) {
        const std::optional<int32_t> value = TakeSetting(answer, setting);
        if (value && !StoreValue(setting.key, *value))
            return false;
    }
    return true;
}

bool DeviceCommands::ReadSettings() {
    const std::optional<CommandBuffer> answer = FetchSettings();
    if (!answer)
        return false;
    // The block lands whole or not at all.
    DataStore::Batch batch(store_);
    if (!StoreSettings(*answer)) {
        batch.Abandon();
        return false;
    }
    return batch.Finish();
}

void DeviceCommands::WriteSettings() {
    if (RefusedProfile())
        return;
    const auto slot = static_cast<uint8_t>(Profile() - 1);
    CommandBuffer buffer = Request(Command::WriteSettings, kClassAE, kSettingsLength, slot);
    Payload(buffer, 8) = slot;
    for (const ConfigSetting& setting : kConfigSettings)
        PutSetting(buffer, setting, ConfigValue(setting.key));
    const CommandBuffer sent = buffer;
    if (Exchange(buffer)) {
        settingsSent_ = sent;
        settingsProfile_ = Profile();
    }
}

void DeviceCommands::LoadImage() {
    stored_.Load(store_, image_);
}

// The positions of the image last uploaded, as the store recorded them; a
// store that never uploaded counts the mouse's image as its own order.
// Positions whose macro is gone hold macro_id 0 and name no macro.
std::vector<MacroDefinition> DeviceCommands::HeldMacros() {
    std::vector<int32_t> slots;
    std::vector<MacroDefinition> stored;
    (void)store_.ListMacros(stored);
    const bool recorded = store_.GetImageMacros(slots);
    if (!recorded || !RecordAgrees(slots, stored)) {
        // The mouse holds an image the store no longer describes: the
        // store's order is the best guess until the next upload.
        staleImages_ += recorded ? 1 : 0;
        LoadImage();
        slots = stored_.SlotMacros(image_);
    }
    std::vector<MacroDefinition> held(std::min(slots.size(), kMacroImageSlots));
    for (size_t i = 0; i < held.size(); ++i) {
        const auto found =
            std::find_if(stored.begin(), stored.end(), [&](const MacroDefinition& m) {
                return slots[i] != 0 && m.macro_id == slots[i];
            });
        if (found != stored.end())
            held[i] = *found;
    }
    return held;
}

void DeviceCommands::WriteKeyTables() {
    // A store that could not be used has no current profile: its empty
    // tables must not replace the mouse's.
    if (RefusedProfile())
        return;
    // Button codes name macros by their position in the image the mouse
    // holds (the one just uploaded, or the last one before): a table that
    // followed the store's order after a delete would play another macro.
    buttonsDefaulted_.clear();
    const std::vector<MacroDefinition> imageMacros = HeldMacros();
    std::vector<ButtonBinding> bindings;
    for (int profile = 1; profile <= kWriteProfiles; ++profile) {
        CommandBuffer buffer = Request(Command::WriteKeys, kClassA5, kKeyTableLength,
                                       static_cast<uint8_t>(profile - 1));
        const auto defaults = DefaultKeyTable();
        std::copy(defaults.begin(), defaults.end(), &Payload(buffer, 8));
        bindings.clear();
        (void)store_.ListBindings(profile, bindings);
        const bool leftLocked = LeftButtonLocked(profile);
        for (const ButtonBinding& binding : bindings) {
            const int slot = SlotOfKey(binding.key_code);
            if (binding.fn_layer != 0 || slot < 0 || slot >= kKeySlotsWritten)
                continue;
            // The stored binding stays as it is in every case.
            ButtonCode code = EncodeButton(binding, imageMacros);
            if (CannotSend(binding, imageMacros)) {
                code = DefaultCode(binding.key_code);
                buttonsDefaulted_.push_back({profile, binding.key_code});
            } else if (leftLocked && binding.key_code == kLeftButton) {
                code = DefaultCode(binding.key_code); // a file must not take the left click away
            }
            std::copy(code.begin(), code.end(),
                      &Payload(buffer, 8 + 4 * static_cast<size_t>(slot)));
        }
        std::array<uint8_t, 32> table{};
        std::copy_n(&Payload(buffer, 8), table.size(), table.begin());
        const auto held = keysHeld_.find(profile);
        const bool known = held != keysHeld_.end() && held->second == table;
        if (Exchange(buffer) && !known)
            keysSent_[profile] = table;
    }
}

// No tool of this field checks what the mouse kept: a write that is
// answered may still be held otherwise (a value the firmware limits). The
// mouse is read back, a few exchanges, and every field is compared.
std::vector<NotKept> DeviceCommands::CheckWritten() {
    std::vector<NotKept> notKept;
    if (!checkWrites_) {
        settingsSent_.reset();
        keysSent_.clear();
        return notKept;
    }
    if (settingsSent_)
        CheckSettingsKept(notKept);
    for (const auto& [profile, table] : keysSent_)
        CheckKeyTableKept(profile, notKept);
    settingsSent_.reset();
    keysSent_.clear();
    return notKept;
}

// A field the mouse keeps otherwise (a value it limits) is stored as the
// mouse holds it: the store and the mouse agree again, and the next write
// neither sends the refused value nor reports it a second time.
void DeviceCommands::CheckSettingsKept(std::vector<NotKept>& notKept) {
    const int32_t profile = settingsProfile_;
    CommandBuffer answer = Request(Command::ReadSettings, kClassA5, kSettingsLength,
                                   static_cast<uint8_t>(profile - 1));
    if (!CheckExchange(answer, kSettingsAnswerLength))
        return; // unchecked: neither kept nor refused
    bool stored = false;
    for (const ConfigSetting& setting : kConfigSettings) {
        const std::optional<int32_t> sent = SentSetting(*settingsSent_, setting);
        const std::optional<int32_t> held = HeldSetting(answer, setting);
        if (!sent || !held || *sent == *held)
            continue;
        NotKept field{profile, setting.key, 0, StoredFromWire(setting, *sent),
                      StoredFromWire(setting, *held)};
        const std::optional<int32_t> value = TakeSetting(answer, setting);
        field.stored = value && StoreValue(profile, setting.key, *value);
        stored = stored || field.stored;
        notKept.push_back(field);
    }
    if (stored)
        window_.SettingsChanged(profile);
}

void DeviceCommands::CheckKeyTableKept(int32_t profile, std::vector<NotKept>& notKept) {
    CommandBuffer answer =
        Request(Command::ReadKeys, kClassA5, kKeyTableLength, static_cast<uint8_t>(profile - 1));
    if (!CheckExchange(answer, kKeyTableAnswer))
        return;
    const std::array<uint8_t, 32>& sent = keysSent_[profile];
    std::array<uint8_t, 32>& held = keysHeld_[profile];
    for (size_t i = 0; i < held.size(); ++i)
        held[i] = AnswerByte(answer, 8 + i);
    const std::vector<MacroDefinition> macros = HeldMacros();
    bool stored = false;
    for (int slot = 0; slot < kKeySlotsWritten; ++slot) {
        const size_t at = 4 * static_cast<size_t>(slot);
        if (std::equal(sent.begin() + static_cast<long>(at),
                       sent.begin() + static_cast<long>(at + 4),
                       held.begin() + static_cast<long>(at)))
            continue;
        const ButtonCode code = {held[at], held[at + 1], held[at + 2], held[at + 3]};
        NotKept field{profile, {}, KeyOfSlot(slot), 0, 0};
        field.stored = DecodeButton(store_, slot, code, profile, macros);
        stored = stored || field.stored;
        notKept.push_back(field);
    }
    if (stored)
        window_.BindingsChanged(profile);
}

// The lock is on unless the profile's leftbtn_lock is 0 (or a text that
// reads as 0): a value outside 0 and 1 counts as the 1 it is nearest to.
bool DeviceCommands::LeftButtonLocked(int32_t profile) {
    const ConfigSetting* lock = FindConfigSetting(ConfigKey::leftbtn_lock);
    return NearestAccepted(*lock, ConfigValue(ConfigKey::leftbtn_lock, profile)) != 0;
}

// Whether a binding the mouse cannot take goes out as its button's default
// function: one no button code carries (a type the function model does not
// define, values beyond the code's bytes), or a macro binding whose code
// 70 00 would play the wrong macro (a macro left out of the image, or
// deleted).
bool DeviceCommands::CannotSend(const ButtonBinding& binding,
                                std::span<const MacroDefinition> imageMacros) const {
    if (!FitsButtonCode(binding))
        return true;
    // Code 70 00 would play the first macro: a macro left out of the image
    // the mouse holds, or deleted, leaves the button its default function.
    return binding.macro_type == FunctionType::Macro && !InImage(binding.macro_value, imageMacros);
}

DeviceResult DeviceCommands::WriteLightMode() {
    const Counts before = Now();
    if (RefusedProfile())
        return Since(before);
    const uint8_t mode = SentByte(ConfigKey::light_mode);
    CommandBuffer buffer = Request(Command::LightMode, kClassA5, Protocol::kShortLength,
                                   static_cast<uint8_t>(Profile() - 1));
    Payload(buffer, 10) = mode;
    (void)Exchange(buffer);
    return Since(before);
}

DeviceResult DeviceCommands::WriteDpiLevel() {
    const Counts before = Now();
    if (RefusedProfile())
        return Since(before);
    // The level and its value as the settings block sends them.
    const uint8_t level = SentByte(ConfigKey::dpi_index);
    const std::u16string_view key = ConfigKey::dpi_group_value[level - 1u];
    CommandBuffer buffer = Request(Command::DpiLevel, kClassAE, Protocol::kShortLength,
                                   static_cast<uint8_t>(Profile() - 1));
    Payload(buffer, 10) = level;
    PutLe16(buffer, 11, SentValue(key, ConfigValue(key)));
    (void)Exchange(buffer);
    return Since(before);
}

void DeviceCommands::WriteReportRate() {
    if (RefusedProfile())
        return;
    CommandBuffer buffer = Request(Command::ReportRate, kClassAE, Protocol::kShortLength,
                                   static_cast<uint8_t>(Profile() - 1));
    Payload(buffer, 10) = SentByte(ConfigKey::report_rate); // as the settings block has it
    (void)Exchange(buffer);
}

DeviceResult DeviceCommands::MacroUpload() {
    const Counts before = Now();
    // Nor may an empty macro list replace the mouse's macros.
    if (RefusedProfile())
        return Since(before);
    LoadImage();
    const auto bytes = image_.Bytes();
    const size_t length = image_.Length();
    for (size_t k = 0; k < image_.ChunkCount(); ++k) {
        const size_t offset = k * kMacroChunkSize;
        const size_t rest = length - offset;
        CommandBuffer buffer = Request(Command::MacroChunk, kClassNone,
                                       static_cast<uint8_t>(std::min(rest, kMacroChunkSize)), 0);
        PutLe16(buffer, 5, static_cast<int32_t>(offset));
        // Always 56 data bytes; past the image's end they stay 0.
        const size_t count = std::min(kMacroChunkSize, bytes.size() - offset);
        std::copy_n(bytes.begin() + static_cast<long>(offset), count, &Payload(buffer, 8));
        (void)Exchange(buffer);
    }
    CommandBuffer end = Request(Command::MacroEnd, kClassA5, 0, 0);
    (void)Exchange(end);
    // The positions the mouse now holds, for the key tables and reads that
    // follow, in this run or the next.
    (void)store_.SetImageMacros(stored_.SlotMacros(image_));
    return Since(before, image_.LeftOut());
}

// Everything is read first and then stored in one transaction: a kill or a
// full disk leaves the store as it was or holding the whole read, never
// some profiles' tables new and the rest old.
DeviceResult DeviceCommands::DeviceRead() {
    const Counts before = Now();
    (void)BatteryQuery();
    std::array<std::optional<CommandBuffer>, kReadProfiles + 1> tables;
    bool anything = false;
    std::vector<int32_t> unread;
    for (int profile = 1; profile <= kReadProfiles; ++profile) {
        tables[static_cast<size_t>(profile)] = FetchKeyTable(profile);
        anything = anything || tables[static_cast<size_t>(profile)].has_value();
        if (!tables[static_cast<size_t>(profile)])
            unread.push_back(profile);
    }
    bool settingsUnread = true;
    const std::optional<CommandBuffer> settings = FetchSettings(&settingsUnread);
    // Button codes name macros by their place in the mouse's image.
    const std::vector<MacroDefinition> macros =
        anything ? HeldMacros() : std::vector<MacroDefinition>{};
    DeviceResult result = Since(before);
    result.keysUnread = std::move(unread);
    result.settingsUnread = settingsUnread;
    if (!anything && !settings)
        return result;
    DataStore::Batch batch(store_);
    for (int profile = 1; profile <= kReadProfiles; ++profile)
        if (const auto& answer = tables[static_cast<size_t>(profile)])
            StoreKeyTable(profile, *answer, macros);
    if (settings && !StoreSettings(*settings)) {
        batch.Abandon();
        result.storeFailed = true;
        return result;
    }
    result.storeFailed = !batch.Finish();
    return result;
}

DeviceResult DeviceCommands::WriteAll() {
    const Counts before = Now();
    WriteKeyTables();
    WriteSettings();
    (void)WriteDpiLevel();
    WriteReportRate();
    std::vector<NotKept> notKept = CheckWritten();
    DeviceResult result = Since(before);
    result.buttonsDefaulted = buttonsDefaulted_;
    result.notKept = std::move(notKept);
    return result;
}

DeviceResult DeviceCommands::VersionDisplay(bool withVersionCommand) {
    const Counts before = Now();
    window_.SetVersionLabel(0, FeatureVersion(0));
    window_.SetVersionLabel(1, kNoVersion);
    const int32_t mode = link_.ConnectionMode();
    if (mode == kModeReceiver || mode == kModeReceiver2) {
        window_.SetVersionLabel(1, FeatureVersion(1));
        window_.SetVersionLabel(1, FeatureVersion(3));
    }
    if (withVersionCommand)
        (void)VersionCommand();
    return Since(before);
}

DeviceResult DeviceCommands::RestoreDefaults() {
    const Counts before = Now();
    window_.RefreshProfileList();
    // The store was rebuilt with the defaults before this task was queued.
    window_.BindingsChanged(Profile());
    window_.MacrosChanged();
    bool stored = false;
    {
        DataStore::Batch batch(store_);
        stored = StoreValue(ConfigKey::report_rate, 4) && StoreValue(ConfigKey::light_mode, 0);
        stored = batch.Finish() && stored;
    }
    window_.SettingsChanged(Profile());
    DeviceResult upload = MacroUpload();
    WriteKeyTables();
    WriteSettings();
    (void)WriteLightMode();
    std::vector<NotKept> notKept = CheckWritten();
    (void)BatteryQuery();
    DeviceResult result = Since(before, std::move(upload.macrosLeftOut));
    result.buttonsDefaulted = buttonsDefaulted_;
    result.notKept = std::move(notKept);
    result.storeFailed = !stored;
    return result;
}

} // namespace tq
