#include "device/DeviceCommands.h"

#include "buttons/ButtonCode.h"
#include "buttons/ButtonFunction.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>

namespace tq {

namespace {

using Protocol::kClassA5;
using Protocol::kClassAE;
using Protocol::kClassNone;
using Protocol::kKeyTableLength;
using Protocol::kSettingsLength;
constexpr int kReadProfiles = 6;
constexpr int kWriteProfiles = 5;
constexpr int kKeySlotsRead = 9;
constexpr int kKeySlotsWritten = 8;
constexpr int kFeatureAttempts = 10;
// The shortest answers a read can use: the version digits (bytes 23 to 25),
// the battery's two bytes (8, 9), the settings up to the "holds settings"
// check (bytes 9 to 15).
constexpr size_t kVersionAnswer = 26;
constexpr size_t kBatteryAnswer = 10;
constexpr size_t kSettingsChecked = 16;

// The answer length that holds key-table slot j (bytes 8 + 4j to 11 + 4j).
constexpr size_t KeySlotEnd(int slot) {
    return 12 + 4 * static_cast<size_t>(slot);
}
constexpr size_t kMaxVersionText = 18;

// Whether a macro is at a position of the image the mouse holds.
bool InImage(int32_t macroId, std::span<const MacroDefinition> imageMacros) {
    return std::any_of(imageMacros.begin(), imageMacros.end(),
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

bool IsValidDpi(int32_t dpi) {
    return dpi >= kMinDpi && dpi <= kMaxDpi;
}

char16_t VersionDigit(uint8_t byte) {
    return byte >= '0' && byte <= '9' ? static_cast<char16_t>(byte) : u'0';
}

const std::u16string kNoVersion = u"0.0.0";

} // namespace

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

std::array<uint8_t, 32> DefaultKeyTable() {
    return {0x20, 0x01, 0, 0, 0x20, 0x02, 0, 0, 0x20, 0x04, 0,    0, 0x20, 0x08, 0,    0,
            0x20, 0x10, 0, 0, 0x21, 0x55, 0, 0, 0x21, 0x38, 0x01, 0, 0x21, 0x38, 0xFF, 0};
}

uint8_t SensorFlagToWire(int32_t sensorFlag) {
    uint8_t wire = 0;
    if (sensorFlag & 4)
        wire |= 0x10;
    if (sensorFlag & 8)
        wire |= 0x01;
    if (sensorFlag & 16)
        wire |= 0x20;
    return wire;
}

int32_t SensorFlagFromWire(uint8_t wire) {
    int32_t flag = 0;
    if (wire & 0x10)
        flag |= 4;
    if (wire & 0x01)
        flag |= 8;
    if (wire & 0x20)
        flag |= 16;
    return flag;
}

DeviceCommands::DeviceCommands(DeviceLink& link, DataStore& store, DeviceListener& window)
    : link_(link), store_(store), window_(window) {}

bool DeviceCommands::Exchange(CommandBuffer& buffer, size_t needed) {
    ++exchanges_;
    size_t length = 0;
    const bool answered = link_.CommandExchange(buffer, length) && length >= needed;
    answerLength_ = answered ? length : 0;
    if (!answered)
        ++unanswered_;
    return answered;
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

int32_t DeviceCommands::ConfigValue(std::u16string_view key) {
    std::u16string text;
    (void)store_.GetConfig(Profile(), key, text); // a missing key reads as 0
    return ParseDecimal(text);
}

// Stored settings may come from an imported file, unchecked; the mouse gets
// only values its commands allow: the rate codes 1 to 4, the light modes,
// and for the other fields a value that fits the byte, never its low bits.
uint8_t DeviceCommands::ConfigByte(std::u16string_view key, int32_t low, int32_t high) {
    return static_cast<uint8_t>(std::clamp(ConfigValue(key), low, high));
}

// An active level outside 0 to 5 is taken as level 1, as the page shows it.
int32_t DeviceCommands::DpiIndex() {
    const int32_t index = ConfigValue(ConfigKey::dpi_index);
    return index >= 0 && index <= kMaxDpiIndex ? index : 0;
}

void DeviceCommands::StoreValue(std::u16string_view key, int32_t value) {
    store_.SetConfig(Profile(), key, Format(u"%d", value));
}

DeviceResult DeviceCommands::Since(int exchanges, int unanswered,
                                   std::vector<int32_t> leftOut) const {
    return {exchanges_ - exchanges, unanswered_ - unanswered, std::move(leftOut), {}};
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

void DeviceCommands::ReadKeyTables() {
    std::vector<MacroDefinition> macros;
    (void)store_.ListMacros(macros);
    for (int profile = 1; profile <= kReadProfiles; ++profile) {
        CommandBuffer buffer = Request(Command::ReadKeys, kClassA5, kKeyTableLength,
                                       static_cast<uint8_t>(profile - 1));
        if (!Exchange(buffer, KeySlotEnd(0)))
            continue;
        // One transaction per table: a kill or a full disk leaves the
        // profile's old assignments or all of the new ones.
        DataStore::Batch batch(store_);
        // A short answer: only the slots whose four bytes all arrived.
        for (int slot = 0; slot < kKeySlotsRead && KeySlotEnd(slot) <= answerLength_; ++slot) {
            const size_t at = 8 + 4 * static_cast<size_t>(slot);
            const ButtonCode code = {buffer[at], buffer[at + 1], buffer[at + 2], buffer[at + 3]};
            (void)DecodeButton(store_, slot, code, profile, macros);
        }
        (void)batch.Finish();
    }
}

bool DeviceCommands::ReadSettings() {
    if (RefusedProfile())
        return false;
    CommandBuffer buffer = Request(Command::ReadSettings, kClassA5, kSettingsLength,
                                   static_cast<uint8_t>(Profile() - 1));
    // The answer must hold at least the bytes that tell whether the mouse
    // holds settings; each field after them is stored only when its bytes
    // arrived (what did not arrive reads as 0 and must not become a value).
    if (!Exchange(buffer, kSettingsChecked))
        return false;
    const auto arrived = [this](size_t last) { return last < answerLength_; };
    if (buffer[9] == 0 && buffer[10] == 0 && buffer[11] == 0)
        return false;
    if (buffer[13] == 0xFF && buffer[14] == 0xFF && buffer[15] == 0xFF) {
        WriteSettings(); // the mouse holds none: give it ours
        return false;
    }
    // The block lands whole or not at all.
    DataStore::Batch batch(store_);
    // Light modes run 0 to 6; a higher one is kept as 6, as a notification is.
    StoreValue(ConfigKey::light_mode, std::min<int32_t>(buffer[9], kMaxLightMode));
    StoreValue(ConfigKey::report_rate, buffer[10]);
    StoreValue(ConfigKey::dpi_flag, buffer[11]);
    StoreValue(ConfigKey::dpi_count, buffer[11]);
    StoreValue(ConfigKey::dpi_index, std::clamp<int32_t>(buffer[12] - 1, 0, kMaxDpiIndex));
    for (size_t level = 0; level < ConfigKey::dpi_group_value.size(); ++level) {
        const int32_t dpi = buffer[13 + 2 * level] | (buffer[14 + 2 * level] << 8);
        if (arrived(14 + 2 * level) && IsValidDpi(dpi))
            StoreValue(ConfigKey::dpi_group_value[level], dpi);
    }
    if (arrived(48))
        StoreValue(ConfigKey::scroll_flag, buffer[48]);
    if (arrived(49))
        StoreValue(ConfigKey::liftoff_height, buffer[49]);
    if (arrived(50))
        StoreValue(ConfigKey::sensor_flag, SensorFlagFromWire(buffer[50]));
    if (arrived(51))
        StoreValue(ConfigKey::button_respondtime, buffer[51]);
    if (arrived(52))
        StoreValue(ConfigKey::sleep_light, buffer[52]);
    if (arrived(53))
        StoreValue(ConfigKey::esports_flag, buffer[53]);
    return batch.Finish();
}

void DeviceCommands::WriteSettings() {
    if (RefusedProfile())
        return;
    const auto slot = static_cast<uint8_t>(Profile() - 1);
    CommandBuffer buffer = Request(Command::WriteSettings, kClassAE, kSettingsLength, slot);
    Payload(buffer, 8) = slot;
    Payload(buffer, 9) = ConfigByte(ConfigKey::light_mode, 0, kMaxLightMode);
    Payload(buffer, 10) = ConfigByte(ConfigKey::report_rate, 1, 4);
    Payload(buffer, 11) = 6;
    Payload(buffer, 12) = static_cast<uint8_t>(DpiIndex() + 1);
    for (size_t level = 0; level < 6; ++level) {
        const int32_t dpi = ConfigValue(ConfigKey::dpi_group_value[level]);
        PutLe16(buffer, 13 + 2 * level, IsValidDpi(dpi) ? dpi : 0);
        const int32_t rgb = ConfigValue(ConfigKey::dpi_group_rgb[level]);
        Payload(buffer, 25 + 3 * level) = static_cast<uint8_t>(rgb);
        Payload(buffer, 26 + 3 * level) = static_cast<uint8_t>(rgb >> 8);
        Payload(buffer, 27 + 3 * level) = static_cast<uint8_t>(rgb >> 16);
    }
    Payload(buffer, 48) = ConfigByte(ConfigKey::scroll_flag, 0, 255);
    Payload(buffer, 49) = ConfigByte(ConfigKey::liftoff_height, 0, 255);
    Payload(buffer, 50) = SensorFlagToWire(ConfigValue(ConfigKey::sensor_flag));
    Payload(buffer, 51) = ConfigByte(ConfigKey::button_respondtime, 0, 255);
    Payload(buffer, 52) = ConfigByte(ConfigKey::sleep_light, 0, 255);
    Payload(buffer, 53) = ConfigByte(ConfigKey::esports_flag, 0, 255);
    (void)Exchange(buffer);
}

void DeviceCommands::LoadImage() {
    stored_.Load(store_, image_);
}

void DeviceCommands::WriteKeyTables() {
    // A store that could not be used has no current profile: its empty
    // tables must not replace the mouse's.
    if (RefusedProfile())
        return;
    // Button codes name macros by image position, which is the store
    // position for every macro in the image. Right after an upload the
    // image just sent (nothing else sent since) is the one the mouse holds.
    if (imageSentAt_ != exchanges_)
        LoadImage();
    buttonsDefaulted_.clear();
    const std::vector<MacroDefinition>& macros = stored_.Macros();
    const std::span<const MacroDefinition> imageMacros(macros.data(),
                                                       std::min(macros.size(), kMacroImageSlots));
    std::vector<ButtonBinding> bindings;
    for (int profile = 1; profile <= kWriteProfiles; ++profile) {
        CommandBuffer buffer = Request(Command::WriteKeys, kClassA5, kKeyTableLength,
                                       static_cast<uint8_t>(profile - 1));
        const auto defaults = DefaultKeyTable();
        std::copy(defaults.begin(), defaults.end(), &Payload(buffer, 8));
        bindings.clear();
        (void)store_.ListBindings(profile, bindings);
        for (const ButtonBinding& binding : bindings) {
            const int slot = SlotOfKey(binding.key_code);
            if (binding.fn_layer != 0 || slot < 0 || slot >= kKeySlotsWritten ||
                !FitsButtonCode(binding))
                continue;
            ButtonCode code = EncodeButton(binding, imageMacros);
            if (binding.macro_type == FunctionType::Macro &&
                (image_.IsLeftOut(binding.macro_value) ||
                 !InImage(binding.macro_value, imageMacros))) {
                // Code 70 00 would play the first macro: a macro left out of
                // the image, or deleted, leaves the button its default
                // function (the stored binding stays as it is).
                code = DefaultCode(binding.key_code);
                buttonsDefaulted_.push_back({profile, binding.key_code});
            }
            std::copy(code.begin(), code.end(),
                      &Payload(buffer, 8 + 4 * static_cast<size_t>(slot)));
        }
        (void)Exchange(buffer);
    }
}

DeviceResult DeviceCommands::WriteLightMode() {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    if (RefusedProfile())
        return Since(exchanges, unanswered);
    const int32_t mode = ConfigValue(ConfigKey::light_mode);
    CommandBuffer buffer = Request(Command::LightMode, kClassA5, Protocol::kShortLength,
                                   static_cast<uint8_t>(Profile() - 1));
    Payload(buffer, 10) = static_cast<uint8_t>(mode);
    (void)Exchange(buffer);
    return Since(exchanges, unanswered);
}

DeviceResult DeviceCommands::WriteDpiLevel() {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    if (RefusedProfile())
        return Since(exchanges, unanswered);
    const int32_t index = DpiIndex();
    const int32_t dpi = ConfigValue(ConfigKey::dpi_group_value[static_cast<size_t>(index)]);
    CommandBuffer buffer = Request(Command::DpiLevel, kClassAE, Protocol::kShortLength,
                                   static_cast<uint8_t>(Profile() - 1));
    Payload(buffer, 10) = static_cast<uint8_t>(index + 1);
    PutLe16(buffer, 11, IsValidDpi(dpi) ? dpi : 0);
    (void)Exchange(buffer);
    return Since(exchanges, unanswered);
}

void DeviceCommands::WriteReportRate() {
    if (RefusedProfile())
        return;
    CommandBuffer buffer = Request(Command::ReportRate, kClassAE, Protocol::kShortLength,
                                   static_cast<uint8_t>(Profile() - 1));
    Payload(buffer, 10) = static_cast<uint8_t>(ConfigValue(ConfigKey::report_rate));
    (void)Exchange(buffer);
}

DeviceResult DeviceCommands::MacroUpload() {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    // Nor may an empty macro list replace the mouse's macros.
    if (RefusedProfile())
        return Since(exchanges, unanswered);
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
    imageSentAt_ = exchanges_;
    return Since(exchanges, unanswered, image_.LeftOut());
}

DeviceResult DeviceCommands::DeviceRead() {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    (void)BatteryQuery();
    ReadKeyTables();
    (void)ReadSettings();
    return Since(exchanges, unanswered);
}

DeviceResult DeviceCommands::WriteAll() {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    WriteKeyTables();
    WriteSettings();
    (void)WriteDpiLevel();
    WriteReportRate();
    DeviceResult result = Since(exchanges, unanswered);
    result.buttonsDefaulted = buttonsDefaulted_;
    return result;
}

DeviceResult DeviceCommands::VersionDisplay(bool withVersionCommand) {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    window_.SetVersionLabel(0, FeatureVersion(0));
    window_.SetVersionLabel(1, kNoVersion);
    const int32_t mode = link_.ConnectionMode();
    if (mode == kModeReceiver || mode == kModeReceiver2) {
        window_.SetVersionLabel(1, FeatureVersion(1));
        window_.SetVersionLabel(1, FeatureVersion(3));
    }
    if (withVersionCommand)
        (void)VersionCommand();
    return Since(exchanges, unanswered);
}

DeviceResult DeviceCommands::RestoreDefaults() {
    const int exchanges = exchanges_;
    const int unanswered = unanswered_;
    window_.RefreshProfileList();
    window_.RefreshKeyPage();
    window_.RefreshMacroList();
    StoreValue(ConfigKey::report_rate, 4);
    StoreValue(ConfigKey::light_mode, 0);
    window_.RefreshPerformancePage();
    DeviceResult upload = MacroUpload();
    WriteKeyTables();
    WriteSettings();
    (void)WriteLightMode();
    (void)BatteryQuery();
    DeviceResult result = Since(exchanges, unanswered, std::move(upload.macrosLeftOut));
    result.buttonsDefaulted = buttonsDefaulted_;
    return result;
}

} // namespace tq
