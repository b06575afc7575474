#include "DeviceFixture.h"

#include "device/DeviceCommands.h"
#include "device/WorkerWindow.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroModel.h"
#include "store/ConfigKeys.h"
#include "store/ConfigRanges.h"

#include <functional>

namespace tq::test {
namespace {

using Bytes = std::vector<uint8_t>;

class CommandsTest : public DeviceTest {
protected:
    DeviceCommands commands{link, store, window};

    // Steps of one record each: key releases (a press would get its
    // release added in the image).
    int32_t AddKeyMacro(std::u16string name, int steps = 1) {
        const int32_t id = store.AddMacro(name);
        for (int i = 0; i < steps; ++i) {
            MacroEvent e;
            e.macro_id = id;
            e.type = MacroStep::KeyUp;
            e.value = 65;
            e.record_index = i;
            (void)store.AddMacroEvent(e);
        }
        return id;
    }
    void Bind(int32_t profile, int32_t key, int32_t type, int32_t value, int32_t value2 = 0,
              std::u16string desc = u"121") {
        ButtonBinding b;
        b.profile = profile;
        b.key_code = key;
        b.macro_type = type;
        b.macro_value = value;
        b.macro_value2 = value2;
        b.macro_desc = std::move(desc);
        (void)store.SaveBinding(b);
    }
    static Bytes Slot(const SimulatedMouse::KeyTable& table, size_t slot) {
        return {table.begin() + static_cast<long>(4 * slot),
                table.begin() + static_cast<long>(4 * slot + 4)};
    }
};
TQ_FOR_EACH_ANSWER_HEADER(CommandsTest);

TEST_P(CommandsTest, SettingsBlockOfANewProfileByteForByte) {
    commands.WriteSettings();
    const Bytes expected = {0x55, 0x0F, 0xAE, 0x2E, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02,
                            0x06, 0x02, 0x20, 0x03, 0xB0, 0x04, 0x60, 0x09, 0x10, 0x0E, 0x00,
                            0x19, 0x10, 0x27, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
                            0xFF, 0x80, 0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x30, 0x08, 0x14, 0x01};
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(Bytes(requests[0].begin(), requests[0].begin() + 54), expected);
    EXPECT_EQ(Bytes(requests[0].begin() + 54, requests[0].end()), Bytes(10, 0));
}

TEST_P(CommandsTest, WriteSettingsEncodesOutOfRangeDpiAndSensorBits) {
    store.SetConfigText(2, ConfigKey::dpi_group0_value, u"49");
    store.SetConfigText(2, ConfigKey::dpi_group1_value, u"26001");
    store.SetConfigText(2, ConfigKey::dpi_group2_value, u"26000");
    store.SetConfigText(2, ConfigKey::dpi_group3_value, u"x50");
    store.SetConfigText(2, ConfigKey::sensor_flag, u"28");
    window.profile = 2;
    commands.WriteSettings();
    const Bytes r = Requests().at(0);
    EXPECT_EQ(r[7], 1);
    EXPECT_EQ(r[8], 1);
    EXPECT_EQ(Bytes(r.begin() + 13, r.begin() + 21), (Bytes{0, 0, 0, 0, 0x90, 0x65, 0, 0}));
    EXPECT_EQ(r[50], 0x31);
}

// Each case changes the factory block of the mouse, reads it back and checks
// the store of profile 1 (defaults of a new database before the read).
TEST_P(CommandsTest, ReadSettingsRules) {
    using Block = SimulatedMouse::SettingsBlock;
    struct Case {
        const char* name;
        std::function<void(Block&)> change;
        std::vector<std::pair<std::u16string_view, std::u16string>> expected;
        bool writesInstead = false;
    };
    auto dpi = [](size_t level, int v) {
        return [=](Block& b) {
            b[13 + 2 * level - 8] = static_cast<uint8_t>(v);
            b[14 + 2 * level - 8] = static_cast<uint8_t>(v >> 8);
        };
    };
    auto at = [](size_t answerByte, uint8_t v) { return [=](Block& b) { b[answerByte - 8] = v; }; };
    const Case cases[] = {
        {"factory block",
         [](Block&) {},
         {{ConfigKey::light_mode, u"1"},
          {ConfigKey::report_rate, u"4"},
          {ConfigKey::dpi_flag, u"6"},
          {ConfigKey::dpi_count, u"6"},
          {ConfigKey::dpi_index, u"1"},
          {ConfigKey::dpi_group5_value, u"10000"},
          {ConfigKey::sensor_flag, u"12"}, // wire 0x11
          {ConfigKey::sleep_light, u"20"}}},
        {"bytes 9 to 11 zero",
         [](Block& b) { b[1] = b[2] = b[3] = 0; },
         {{ConfigKey::report_rate, u"2"},
          {ConfigKey::dpi_count, u"5"},
          {ConfigKey::sensor_flag, u"53"}}},
        {"bytes 13 to 15 all FF",
         [](Block& b) { b[5] = b[6] = b[7] = 0xFF; },
         {{ConfigKey::report_rate, u"2"}, {ConfigKey::dpi_group0_value, u"800"}},
         true},
        {"DPI 49 kept out", dpi(0, 49), {{ConfigKey::dpi_group0_value, u"800"}}},
        {"DPI 50 stored", dpi(0, 50), {{ConfigKey::dpi_group0_value, u"50"}}},
        {"DPI 26000 stored", dpi(5, 26000), {{ConfigKey::dpi_group5_value, u"26000"}}},
        {"DPI 26001 kept out", dpi(5, 26001), {{ConfigKey::dpi_group5_value, u"10000"}}},
        {"level 0", at(12, 0), {{ConfigKey::dpi_index, u"0"}}},
        {"level 9", at(12, 9), {{ConfigKey::dpi_index, u"5"}}},
        {"sensor wire 0x31", at(50, 0x31), {{ConfigKey::sensor_flag, u"28"}}},
        {"sensor other wire bits", at(50, 0xCE), {{ConfigKey::sensor_flag, u"0"}}},
        {"light mode above 6", at(9, 9), {{ConfigKey::light_mode, u"6"}}},
    };
    for (const Case& c : cases) {
        TempDataFolder caseFolder;
        DataStore caseStore;
        OpenFreshStore(caseStore, caseFolder);
        DeviceCommands caseCommands(link, caseStore, window);
        Block block = SimulatedMouse::FactorySettings();
        c.change(block);
        mouse->SetSettings(0, block);
        mouse->ClearIoLog();
        EXPECT_EQ(caseCommands.ReadSettings(),
                  !c.writesInstead && block[1] + block[2] + block[3] != 0)
            << c.name;
        for (const auto& [key, value] : c.expected) {
            std::u16string stored;
            (void)caseStore.ConfigText(1, key, stored);
            EXPECT_EQ(ToUtf8(stored), ToUtf8(value)) << c.name << " " << ToUtf8(key);
        }
        const auto codes = Codes();
        EXPECT_EQ(codes, c.writesInstead ? (Bytes{0x0E, 0x0F}) : (Bytes{0x0E})) << c.name;
    }
}

// Whatever byte the mouse answers, a read stores only values the range
// check accepts (DPI values excepted: the mouse's range is the wider one).
TEST(SettingsBlockTest, ReadValuesAreOnesTheCheckAccepts) {
    for (const ConfigSetting& setting : kConfigSettings) {
        if (setting.block.field == BlockField::Dpi)
            continue;
        for (int byte = 0; byte < 256; ++byte) {
            CommandBuffer answer{};
            answer.fill(static_cast<uint8_t>(byte));
            const std::optional<int32_t> value = TakeSetting(answer, setting);
            if (value) {
                EXPECT_EQ(CheckConfigValue(setting.key, Format(u"%d", *value)),
                          setting.accepts.kind == Accepts::Kept ? ConfigCheck::NotEditable
                                                                : ConfigCheck::Accepted)
                    << ToUtf8(setting.key) << " " << byte;
            }
        }
    }
}

TEST_P(CommandsTest, ReadSettingsIgnoresAnswersWithoutEcho) {
    mouse->WrongMarkerNext(3);
    EXPECT_FALSE(commands.ReadSettings());
    EXPECT_EQ(Config(ConfigKey::report_rate), u"2");
}

// An answer cut short of the bytes its read takes (54 for the settings,
// 44 for a key table's nine slots) counts as not answered and stores
// nothing; the whole one stores every field. The mouse holds rate 3,
// level 2 at 1600, lift-off 2, sleep light 30 and e-sports 2, and key 2 of
// profile 1 as middle click; the store the defaults.
TEST_P(CommandsTest, CutAnswersStoreNothing) {
    const struct {
        size_t length;
        bool settingsAnswered;
        bool keysAnswered;
    } cases[] = {
        {12, false, false}, {16, false, false}, {30, false, false}, {43, false, false},
        {44, false, true},  {53, false, true},  {54, true, true},
    };
    SimulatedMouse::SettingsBlock block = SimulatedMouse::FactorySettings();
    block[10 - 8] = 3;
    block[15 - 8] = 0x40;
    block[16 - 8] = 0x06;
    block[49 - 8] = 2;
    block[52 - 8] = 30;
    block[53 - 8] = 2;
    mouse->SetSettings(0, block);
    SimulatedMouse::KeyTable keys = SimulatedMouse::DefaultKeyTable();
    keys[4] = 0x20; // slot 1: middle click
    keys[5] = 0x04;
    mouse->SetKeyTable(0, keys);
    const std::pair<std::u16string_view, std::u16string> held[] = {
        {ConfigKey::report_rate, u"3"},
        {ConfigKey::dpi_group1_value, u"1600"},
        {ConfigKey::liftoff_height, u"2"},
        {ConfigKey::sleep_light, u"30"},
        {ConfigKey::esports_flag, u"2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes");
        TempDataFolder caseFolder;
        DataStore caseStore;
        OpenFreshStore(caseStore, caseFolder);
        DeviceCommands caseCommands(link, caseStore, window);
        mouse->TruncateReports(c.length);
        const DeviceResult read = caseCommands.DeviceRead();
        EXPECT_EQ(read.unanswered, (c.settingsAnswered ? 0 : 1) + (c.keysAnswered ? 0 : 6));
        for (const auto& [key, value] : held) {
            std::u16string stored;
            (void)caseStore.ConfigText(1, key, stored);
            EXPECT_EQ(stored == value, c.settingsAnswered) << ToUtf8(key);
        }
        ButtonBinding key2;
        EXPECT_EQ(caseStore.GetBinding(1, 2, key2), c.keysAnswered);
    }
    mouse->TruncateReports(0);
}

// Reports waiting ahead of the answer begin with 0xAA too: a notification is
// kept for the poll and a late answer to another command dropped; the
// settings come from the answer that follows them.
TEST_P(CommandsTest, ReadSettingsTakesOnlyItsOwnAnswer) {
    mouse->EmitBattery(50, 0);
    std::array<uint8_t, 64> stale{};
    stale[0] = 0xAA;
    stale[1] = 0x30;
    stale[9] = 1; // would pass the "holds settings" check
    mouse->EmitReport(stale);
    EXPECT_TRUE(commands.ReadSettings());
    EXPECT_EQ(Config(ConfigKey::report_rate), u"4");
    EXPECT_EQ(Config(ConfigKey::dpi_group1_value), u"1200");
    std::array<uint8_t, 64> kept{};
    size_t length = 0;
    ASSERT_TRUE(link.TakeNotification(kept, length));
    EXPECT_EQ(kept[8], 0xD0);
}

TEST_P(CommandsTest, KeyTablesWrittenForFiveProfilesInSlotOrder) {
    Bind(2, 5, FunctionType::LeftClick, 1);
    Bind(2, 4, FunctionType::RightClick, 1, 0, u"122");
    Bind(2, 9, FunctionType::MiddleClick, 1, 0, u"123"); // no slot of its own when writing
    Bind(6, 1, FunctionType::MiddleClick, 1, 0, u"123");
    Bind(3, 1, FunctionType::Key, 4, 3, u"Shift+ Ctrl + A");
    ASSERT_TRUE(store.SetConfigText(3, ConfigKey::leftbtn_lock, u"0")); // key 1 may be changed
    commands.WriteKeyTables();

    EXPECT_EQ(Codes(), (Bytes{0x09, 0x09, 0x09, 0x09, 0x09}));
    const auto requests = Requests();
    for (size_t p = 0; p < 5; ++p) {
        EXPECT_EQ(requests[p][2], 0xA5);
        EXPECT_EQ(requests[p][4], 0x20);
        EXPECT_EQ(requests[p][7], p);
    }
    const auto defaults = DefaultKeyTable();
    EXPECT_EQ(Bytes(requests[0].begin() + 8, requests[0].begin() + 40),
              Bytes(defaults.begin(), defaults.end()));
    EXPECT_EQ(Bytes(requests[0].begin() + 40, requests[0].end()), Bytes(24, 0));
    const auto p2 = mouse->KeyTableOf(1);
    EXPECT_EQ(Slot(p2, 3), (Bytes{0x20, 0x01, 0, 0}));
    EXPECT_EQ(Slot(p2, 4), (Bytes{0x20, 0x02, 0, 0}));
    EXPECT_EQ(Slot(p2, 0), (Bytes{0x20, 0x01, 0, 0}));
    EXPECT_EQ(Slot(mouse->KeyTableOf(2), 0), (Bytes{0x10, 0x03, 0x04, 0}));
    EXPECT_EQ(Slot(mouse->KeyTableOf(5), 0), (Bytes{0x20, 0x01, 0, 0})); // profile 6 never sent
}

TEST_P(CommandsTest, KeyTablesReadForSixProfiles) {
    auto table = SimulatedMouse::DefaultKeyTable();
    table[3 * 4 + 0] = 0x50; // slot 3 is key 5: emoji 7
    table[3 * 4 + 1] = 7;
    table[8 * 4 + 0] = 0xF0; // slot 8 is key 9: DPI cycle
    table[8 * 4 + 1] = 1;
    table[8 * 4 + 2] = 3;
    mouse->SetKeyTable(5, table);
    commands.ReadKeyTables();
    EXPECT_EQ(Codes(), Bytes(6, 0x08));
    ButtonBinding b;
    ASSERT_TRUE(store.GetBinding(6, 5, b));
    EXPECT_EQ(b.macro_type, FunctionType::Emoji);
    EXPECT_EQ(b.macro_value, 7);
    ASSERT_TRUE(store.GetBinding(6, 9, b));
    EXPECT_EQ(b.macro_type, FunctionType::DpiCycle);
    ASSERT_TRUE(store.GetBinding(1, 4, b));
    EXPECT_EQ(b.macro_type, FunctionType::Forward);
}

TEST_P(CommandsTest, KeyTableReadDoesNotTakeANotificationForATable) {
    mouse->EmitDpiChanged(3, 4); // AA FA ... 10 03 04: would read as a key for button 1
    commands.ReadKeyTables();
    // Each profile reads its own answer; the notification waits for the poll.
    ButtonBinding b;
    for (int32_t profile : {1, 2}) {
        ASSERT_TRUE(store.GetBinding(profile, 1, b)) << profile;
        EXPECT_EQ(b.macro_type, FunctionType::LeftClick);
    }
    std::array<uint8_t, 64> kept{};
    size_t length = 0;
    EXPECT_TRUE(link.TakeNotification(kept, length));
}

TEST_P(CommandsTest, SingleSettingCommands) {
    store.SetConfigText(1, ConfigKey::light_mode, u"5");
    store.SetConfigText(1, ConfigKey::dpi_index, u"2");
    store.SetConfigText(1, ConfigKey::dpi_group2_value, u"26000");
    store.SetConfigText(1, ConfigKey::report_rate, u"3");
    commands.WriteLightMode();
    commands.WriteDpiLevel();
    commands.WriteReportRate();
    const auto r = Requests();
    ASSERT_EQ(r.size(), 3u);
    const Bytes heads[] = {{0x55, 0x21, 0xA5}, {0x55, 0x22, 0xAE}, {0x55, 0x23, 0xAE}};
    const Bytes data[] = {{5, 0, 0}, {3, 0x90, 0x65}, {3, 0, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Bytes(r[i].begin(), r[i].begin() + 3), heads[i]);
        EXPECT_EQ(r[i][4], 3);
        EXPECT_EQ(Bytes(r[i].begin() + 10, r[i].begin() + 13), data[i]);
    }
    EXPECT_EQ(mouse->LightMode(), 5);
    EXPECT_EQ(mouse->ReportRate(), 3);
}

TEST_P(CommandsTest, DpiLevelRequestChecksum) {
    store.SetConfigText(1, ConfigKey::dpi_group1_value, u"1600");
    commands.WriteDpiLevel();
    EXPECT_EQ(Requests().at(0)[3], 0x4B);
}

TEST_P(CommandsTest, BatteryAndVersion) {
    mouse->SetBattery(57, 1);
    mouse->SetFirmwareVersion({'2', 'x', '9'});
    EXPECT_TRUE(commands.BatteryQuery());
    EXPECT_TRUE(commands.VersionCommand());
    EXPECT_EQ(window.battery, (std::vector<std::pair<int32_t, int32_t>>{{57, 1}}));
    EXPECT_EQ(window.versionLabel[0], u"2.0.9");

    mouse->WrongMarkerNext(6);
    EXPECT_FALSE(commands.BatteryQuery());
    EXPECT_FALSE(commands.VersionCommand());
    EXPECT_EQ(window.battery.size(), 1u);
    EXPECT_EQ(window.versionLabelSets, 1);
}

TEST_P(CommandsTest, VersionDisplayWiredAndThroughTheReceiver) {
    mouse->SetVersionText(0, "V1.07");
    mouse->SetVersionText(3, "R3.1");
    DeviceResult r = commands.VersionDisplay(false);
    EXPECT_EQ(r.exchanges, 0);
    EXPECT_EQ(window.versionLabel[0], u"V1.07");
    EXPECT_EQ(window.versionLabel[1], u"0.0.0");

    mouse->Unplug(SimInterface::Wired);
    mouse->SetReceiverMode(3);
    mouse->Plug(SimInterface::Receiver);
    link.Refresh(MouseFilters());
    ASSERT_EQ(link.ConnectionMode(), kModeReceiver2);
    r = commands.VersionDisplay(true);
    EXPECT_EQ(r.exchanges, 1);
    EXPECT_EQ(window.versionLabel[0], u"1.0.3"); // the version command replaced it
    EXPECT_EQ(window.versionLabel[1], u"R3.1");
}

TEST_P(CommandsTest, FeatureVersionGivesUpAfterTenAttempts) {
    mouse->FailNextFeatureGets(10);
    EXPECT_EQ(commands.FeatureVersion(0), u"0.0.0");
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>(9, 10));
    link.CloseAll();
    EXPECT_EQ(commands.FeatureVersion(0), u"0.0.0");
}

// Eleven exchanges write, six more read the settings block and the five key
// tables back to check what the mouse kept.
TEST_P(CommandsTest, ApplyWithoutMacrosIsElevenExchangesAndTheirCheck) {
    DeviceResult upload = commands.MacroUpload();
    DeviceResult write = commands.WriteAll();
    EXPECT_EQ(upload.exchanges + write.exchanges, 17);
    EXPECT_EQ(upload.unanswered + write.unanswered, 0);
    EXPECT_EQ(Codes(), (Bytes{0x0D, 0x0D, 0x10, 0x09, 0x09, 0x09, 0x09, 0x09, 0x0F, 0x22, 0x23,
                              0x0E, 0x08, 0x08, 0x08, 0x08, 0x08}));
    EXPECT_TRUE(write.notKept.empty());
    const auto r = Requests();
    EXPECT_EQ(Bytes(r[0].begin() + 2, r[0].begin() + 8), (Bytes{0x00, r[0][3], 56, 0, 0, 0}));
    EXPECT_EQ(Bytes(r[1].begin() + 4, r[1].begin() + 8), (Bytes{8, 56, 0, 0}));
    EXPECT_EQ(Bytes(r[2].begin() + 2, r[2].begin() + 5), (Bytes{0xA5, 0, 0}));
    EXPECT_TRUE(upload.macrosLeftOut.empty());
}

TEST_P(CommandsTest, MacroUploadPutsTheImageOnTheMouse) {
    const int32_t id = store.AddMacro(u"m");
    const MacroEvent steps[] = {{0, id, MacroStep::KeyDown, 0, 65, 0, u"↓  A"},
                                {0, id, MacroStep::Pause, 1, 50, 0, u" -   50 ms"},
                                {0, id, MacroStep::KeyUp, 2, 65, 0, u"↑  A"}};
    for (const MacroEvent& e : steps)
        (void)store.AddMacroEvent(e);
    const DeviceResult r = commands.MacroUpload();
    EXPECT_EQ(r.exchanges, 3);
    const auto image = mouse->MacroImage();
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 2), (Bytes{0x40, 0x00}));
    EXPECT_EQ(Bytes(image.begin() + 64, image.begin() + 76),
              (Bytes{0x32, 0, 0x42, 4, 0, 0, 0x82, 4, 0, 0, 0, 0}));
    EXPECT_EQ(Requests().at(1)[4], 72 - 56);
}

TEST_P(CommandsTest, ThirtyThreeMacrosLeaveTheLastOut) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 33; ++i)
        ids.push_back(AddKeyMacro(Format(u"m%d", i)));
    Bind(1, 1, FunctionType::Macro, ids[31], 0, u"m31");
    Bind(1, 2, FunctionType::Macro, ids[32], 0, u"m32");
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::leftbtn_lock, u"0"));
    const DeviceResult upload = commands.MacroUpload();
    const DeviceResult write = commands.WriteAll();
    EXPECT_EQ(upload.macrosLeftOut, std::vector<int32_t>{ids[32]});
    const auto table = mouse->KeyTableOf(0);
    EXPECT_EQ(Slot(table, 0), (Bytes{0x70, 31, 1, 0}));
    EXPECT_EQ(Slot(table, 1), (Bytes{0x20, 0x02, 0, 0})); // right click, key 2's default
    EXPECT_EQ(write.buttonsDefaulted, (std::vector<ButtonRef>{{1, 2}}));
    EXPECT_EQ(upload.exchanges, static_cast<int>((64 + 32 * 4 + 55) / 56) + 1);
}

TEST_P(CommandsTest, KeyTablesWithoutAnUploadStillKnowWhatFits) {
    std::vector<int32_t> ids;
    for (int i = 0; i < 33; ++i)
        ids.push_back(AddKeyMacro(Format(u"m%d", i)));
    Bind(1, 1, FunctionType::Macro, ids[32], 0, u"m32");
    Bind(1, 2, FunctionType::Macro, ids[0], 0, u"m0");
    commands.WriteKeyTables();
    const auto table = mouse->KeyTableOf(0);
    EXPECT_EQ(Slot(table, 0), (Bytes{0x20, 0x01, 0, 0})); // left click, key 1's default
    EXPECT_EQ(Slot(table, 1), (Bytes{0x70, 0, 1, 0}));
}

TEST_P(CommandsTest, MacroTooLongForTheImageIsLeftOut) {
    const int32_t small = AddKeyMacro(u"small");
    const int32_t huge = AddKeyMacro(u"huge", 1100);
    const int32_t after = AddKeyMacro(u"after");
    Bind(1, 1, FunctionType::Macro, huge, 0, u"huge");
    Bind(1, 2, FunctionType::Macro, after, 0, u"after");
    const DeviceResult upload = commands.MacroUpload();
    commands.WriteKeyTables();
    EXPECT_EQ(upload.macrosLeftOut, std::vector<int32_t>{huge});
    EXPECT_NE(small, 0);
    const auto table = mouse->KeyTableOf(0);
    EXPECT_EQ(Slot(table, 0), (Bytes{0x20, 0x01, 0, 0}));
    EXPECT_EQ(Slot(table, 1), (Bytes{0x70, 2, 1, 0}));
    const auto image = mouse->MacroImage();
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 6), (Bytes{64, 0, 68, 0, 72, 0}));
}

// A deleted macro's binding: the button goes to the mouse with its default
// function (never 70 00, the first macro), the outcome names it, the stored
// binding stays; a read afterwards brings what the mouse holds.
TEST_P(CommandsTest, DeletedMacroLeavesTheButtonItsDefault) {
    const int32_t first = AddKeyMacro(u"first");
    const int32_t gone = AddKeyMacro(u"gone");
    Bind(1, 4, FunctionType::Macro, gone, 0, u"gone");
    Bind(2, 6, FunctionType::Macro, gone, 0, u"gone");
    ASSERT_TRUE(store.DeleteMacro(gone));
    (void)commands.MacroUpload();
    const DeviceResult write = commands.WriteAll();
    EXPECT_EQ(Slot(mouse->KeyTableOf(0), 4), (Bytes{0x20, 0x10, 0, 0})); // forward
    EXPECT_EQ(Slot(mouse->KeyTableOf(1), 5), (Bytes{0x21, 0x55, 0, 0})); // device function 0x55
    EXPECT_EQ(write.buttonsDefaulted, (std::vector<ButtonRef>{{1, 4}, {2, 6}}));
    EXPECT_EQ(ButtonListText(write.buttonsDefaulted), u"1: 4; 2: 8");
    ButtonBinding kept;
    ASSERT_TRUE(store.GetBinding(1, 4, kept));
    EXPECT_EQ(kept.macro_type, FunctionType::Macro);
    EXPECT_EQ(kept.macro_value, gone);

    commands.ReadKeyTables();
    ButtonBinding read;
    ASSERT_TRUE(store.GetBinding(1, 4, read));
    EXPECT_EQ(read.macro_type, FunctionType::Forward);
    EXPECT_NE(first, 0);
}

// The macro a button's code names on the mouse, by the image the mouse
// holds: the usage byte of the first record at the code's position.
uint8_t UsageAtPosition(const std::vector<uint8_t>& image, uint8_t position) {
    const size_t at = image[2u * position] | (image[2u * position + 1] << 8);
    return image[at + 3];
}

class HeldImageTest : public CommandsTest {
protected:
    // A macro of one key release: its usage tells it apart in the image.
    int32_t AddMacroOfKey(std::u16string name, int32_t virtualKey) {
        return store.AddMacroWithEvents({0, std::move(name), 0, 1, 1, 0},
                                        {{0, 0, MacroStep::KeyUp, 0, virtualKey, 0, u"↑  K"}});
    }
    Bytes ButtonCodeOf(int32_t profile, int32_t key) {
        return Slot(mouse->KeyTableOf(static_cast<size_t>(profile - 1)),
                    static_cast<size_t>(SlotOfKey(key)));
    }
};
TQ_FOR_EACH_ANSWER_HEADER(HeldImageTest);

// A delete changes the store's order, not the mouse's image: a read decodes
// the codes against the image the mouse holds, this run and the next.
TEST_P(HeldImageTest, BindingToAMacroThatStillExistsSurvivesADeleteAndARead) {
    const int32_t b = AddMacroOfKey(u"B", 66);
    const int32_t c = AddMacroOfKey(u"C", 67);
    Bind(2, 4, FunctionType::Macro, c, 0, u"C");
    (void)commands.MacroUpload();
    (void)commands.WriteAll();
    ASSERT_EQ(ButtonCodeOf(2, 4), (Bytes{0x70, 1, 1, 0}));
    ASSERT_TRUE(store.DeleteMacroAndBindings(b));
    commands.ReadKeyTables();
    ButtonBinding read;
    ASSERT_TRUE(store.GetBinding(2, 4, read));
    EXPECT_EQ(read.macro_type, FunctionType::Macro);
    EXPECT_EQ(read.macro_value, c);
    DeviceCommands nextStart{link, store, window};
    nextStart.ReadKeyTables();
    ASSERT_TRUE(store.GetBinding(2, 4, read));
    EXPECT_EQ(read.macro_value, c);
}

// Writing the key tables without an upload (restore defaults) points every
// button at the position its macro holds in the mouse's image.
TEST_P(HeldImageTest, KeyTablesWithoutAnUploadAgreeWithTheImageTheMouseHolds) {
    const int32_t a = AddMacroOfKey(u"A", 65);
    AddMacroOfKey(u"B", 66);
    const int32_t c = AddMacroOfKey(u"C", 67);
    Bind(2, 4, FunctionType::Macro, c, 0, u"C");
    Bind(3, 4, FunctionType::Macro, a, 0, u"A");
    (void)commands.MacroUpload();
    ASSERT_TRUE(store.DeleteMacroAndBindings(a));
    Bind(3, 4, FunctionType::Macro, a, 0, u"A"); // a stale row naming the deleted macro
    const DeviceResult write = commands.WriteAll();
    const Bytes code = ButtonCodeOf(2, 4);
    ASSERT_EQ(code[0], 0x70);
    EXPECT_EQ(UsageAtPosition(mouse->MacroImage(), code[1]), 6); // C's key
    // A's position still plays A on the mouse: nothing may point there.
    EXPECT_EQ(ButtonCodeOf(3, 4)[0], 0x20);
    EXPECT_EQ(write.buttonsDefaulted, (std::vector<ButtonRef>{{3, 4}}));
    // The next upload moves C to position 1, and the tables follow it.
    (void)commands.MacroUpload();
    (void)commands.WriteAll();
    EXPECT_EQ(ButtonCodeOf(2, 4), (Bytes{0x70, 1, 1, 0}));
    EXPECT_EQ(UsageAtPosition(mouse->MacroImage(), 1), 6);
}

// The record of the last upload is used only while it agrees with the
// stored macros. A delete or a macro added at the end keeps it true; a
// store rewritten by another program (other ids) or macros in another
// order makes the commands fall back to the store's order and say so.
TEST_P(HeldImageTest, TheImageRecordIsUsedOnlyWhileItAgreesWithTheStore) {
    struct Case {
        const char* name;
        std::function<std::vector<int32_t>(int32_t b, int32_t c)> record;
        bool stale;
        int position; // where button 4 of profile 2 plays C from; -1: C is not on the mouse
    };
    const Case cases[] = {
        {"as uploaded",
         [](int32_t b, int32_t c) {
             return std::vector<int32_t>{b, c};
         },
         false, 1},
        {"a macro deleted since",
         [](int32_t b, int32_t c) {
             return std::vector<int32_t>{b - 100, b, c};
         },
         false, 2},
        {"a macro added since", [](int32_t b, int32_t) { return std::vector<int32_t>{b}; }, false,
         -1},
        // The store's order: B, C.
        {"another order",
         [](int32_t b, int32_t c) {
             return std::vector<int32_t>{c, b};
         },
         true, 1},
        {"another program's ids",
         [](int32_t b, int32_t c) {
             return std::vector<int32_t>{b + 100, c + 100};
         },
         true, 1},
    };
    const int32_t b = AddMacroOfKey(u"B", 66);
    const int32_t c = AddMacroOfKey(u"C", 67);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Bind(2, 4, FunctionType::Macro, c, 0, u"C");
        ASSERT_TRUE(store.SetImageMacros(k.record(b, c)));
        EXPECT_EQ(commands.WriteAll().imageStale, k.stale);
        const Bytes code = ButtonCodeOf(2, 4);
        EXPECT_EQ(code, k.position < 0 ? (Bytes{0x20, 0x10, 0, 0})
                                       : (Bytes{0x70, static_cast<uint8_t>(k.position), 1, 0}));
        EXPECT_EQ(commands.DeviceRead().imageStale, k.stale);
    }
    // The next upload makes the record true again.
    (void)commands.MacroUpload();
    EXPECT_FALSE(commands.WriteAll().imageStale);
}

// A mouse that limits a value takes the write and holds another: the
// read-back names the field, with what was sent and what the mouse holds.
TEST_P(CommandsTest, AWriteNamesEachFieldTheMouseDidNotKeep) {
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_group_value[2], u"12800"));
    mouse->ClampSettingsWord(13 + 2 * 2, 12000);
    const DeviceResult r = commands.WriteAll();
    EXPECT_EQ(r.unanswered, 0);
    ASSERT_EQ(r.notKept.size(), 1u);
    EXPECT_EQ(r.notKept[0].profile, 1);
    EXPECT_EQ(r.notKept[0].key, ConfigKey::dpi_group_value[2]);
    EXPECT_EQ(r.notKept[0].sent, 12800);
    EXPECT_EQ(r.notKept[0].held, 12000);
    // The store takes what the mouse holds: the next write sends it and
    // reports nothing, the limit still in place.
    EXPECT_TRUE(r.notKept[0].stored);
    EXPECT_EQ(Config(ConfigKey::dpi_group_value[2]), u"12000");
    EXPECT_EQ(window.refreshes.back(), "settings 1");
    const DeviceResult again = commands.WriteAll();
    EXPECT_TRUE(again.notKept.empty());
    EXPECT_TRUE(AllWentThrough(again));
    mouse->ClampSettingsWord(13 + 2 * 2, 0);
}

// A read-back that is lost or cut cannot check the write: it is counted as
// unchecked, never as a write the mouse did not take or did not answer.
TEST_P(CommandsTest, ALostOrCutReadBackIsUnchecked) {
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::dpi_group_value[2], u"12800"));
    mouse->ClampSettingsWord(13 + 2 * 2, 12000);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "lost");
        if (cut)
            mouse->TruncateReports(20);
        else
            mouse->DropRequestsTo({0x0E}, 3);
        const DeviceResult r = commands.WriteAll();
        mouse->TruncateReports(0);
        mouse->ClearRequestFaults();
        EXPECT_EQ(r.unanswered, 0);
        EXPECT_EQ(r.unchecked, 1); // the key tables, known since the first round, are not read back
        EXPECT_TRUE(r.notKept.empty());
        EXPECT_FALSE(AllWentThrough(r));
        EXPECT_EQ(Config(ConfigKey::dpi_group_value[2]), u"12800");
    }
    mouse->ClampSettingsWord(13 + 2 * 2, 0);
}

// After a read the mouse's tables are known: only a table sent otherwise
// than the mouse holds it is read back.
TEST_P(CommandsTest, OnlyTablesThatChangedAreReadBack) {
    (void)commands.DeviceRead();
    Bind(2, 4, FunctionType::Backward, 125);
    const size_t before = Codes().size();
    const DeviceResult r = commands.WriteAll();
    const Bytes codes = Codes();
    EXPECT_EQ(Bytes(codes.begin() + static_cast<long>(before), codes.end()),
              (Bytes{0x09, 0x09, 0x09, 0x09, 0x09, 0x0F, 0x22, 0x23, 0x0E, 0x08}));
    EXPECT_EQ(Requests().back()[7], 1) << "profile 2's table";
    EXPECT_TRUE(r.notKept.empty());
}

TEST_P(CommandsTest, UnansweredExchangesAreCountedWithTheirLadder) {
    mouse->DropNextRequests(6); // every write of the first two exchanges
    const DeviceResult r = commands.WriteAll();
    // The two tables the mouse never answered are not read back.
    EXPECT_EQ(r.exchanges, 8 + 4);
    EXPECT_EQ(r.unanswered, 2);
    const auto sleeps = clock.Sleeps();
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 100u), 2); // one per ladder

    link.CloseAll();
    const DeviceResult none = commands.DeviceRead();
    EXPECT_EQ(none.exchanges, 8);
    EXPECT_EQ(none.unanswered, 8);
}

TEST_P(CommandsTest, RestoreDefaultsOrder) {
    const DeviceResult r = commands.RestoreDefaults();
    EXPECT_EQ(window.refreshes,
              (std::vector<std::string>{"profiles", "bindings 1", "macros", "settings 1"}));
    EXPECT_EQ(Config(ConfigKey::report_rate), u"4");
    EXPECT_EQ(Config(ConfigKey::light_mode), u"0");
    EXPECT_EQ(Codes(), (Bytes{0x0D, 0x0D, 0x10, 0x09, 0x09, 0x09, 0x09, 0x09, 0x0F, 0x21, 0x0E,
                              0x08, 0x08, 0x08, 0x08, 0x08, 0x30}));
    EXPECT_EQ(r.exchanges, 17);
    EXPECT_EQ(window.battery.size(), 1u);
}

// Bindings, macros and settings go to the mouse and come back into a fresh
// store unchanged.
TEST_P(CommandsTest, RoundTripThroughTheMouse) {
    const int32_t m1 = AddKeyMacro(u"one", 3);
    const int32_t m2 = AddKeyMacro(u"two", 2);
    Bind(1, 1, FunctionType::Macro, m2, 0, u"two");
    Bind(2, 5, FunctionType::Key, 4, 3, u"x");
    Bind(3, 8, FunctionType::Emoji, 64, 0, u"e");
    Bind(4, 6, FunctionType::Multimedia, 3, 0, u"182");
    Bind(5, 2, FunctionType::DpiCycle, 1, 0, u"152");
    Bind(5, 4, FunctionType::Macro, m1, 0, u"one");
    window.profile = 3;
    const std::pair<std::u16string_view, std::u16string_view> settings[] = {
        {ConfigKey::light_mode, u"4"},
        {ConfigKey::report_rate, u"3"},
        {ConfigKey::dpi_index, u"4"},
        {ConfigKey::dpi_group0_value, u"400"},
        {ConfigKey::dpi_group5_value, u"26000"},
        {ConfigKey::scroll_flag, u"1"},
        {ConfigKey::liftoff_height, u"2"},
        {ConfigKey::sensor_flag, u"24"},
        {ConfigKey::button_respondtime, u"4"},
        {ConfigKey::sleep_light, u"60"},
        {ConfigKey::esports_flag, u"2"}};
    for (const auto& [key, value] : settings)
        store.SetConfigText(3, key, value);
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::leftbtn_lock, u"0"));
    (void)commands.MacroUpload();
    ASSERT_EQ(commands.WriteAll().unanswered, 0);

    TempDataFolder otherFolder;
    DataStore other;
    OpenFreshStore(other, otherFolder);
    // The same macros in the same order, as the importing store holds them.
    (void)other.AddMacro(u"one");
    (void)other.AddMacro(u"two");
    DeviceCommands reader(link, other, window);
    EXPECT_EQ(reader.DeviceRead().unanswered, 0);

    for (int32_t p = 1; p <= 5; ++p) {
        std::vector<ButtonBinding> sent, back;
        (void)store.ListBindings(p, sent);
        (void)other.ListBindings(p, back);
        for (const ButtonBinding& s : sent) {
            const auto it = std::find_if(back.begin(), back.end(), [&](const ButtonBinding& b) {
                return b.key_code == s.key_code;
            });
            ASSERT_NE(it, back.end()) << p << " " << s.key_code;
            EXPECT_EQ(it->macro_type, s.macro_type) << p << " " << s.key_code;
            EXPECT_EQ(it->macro_value, s.macro_value) << p << " " << s.key_code;
            EXPECT_EQ(it->macro_value2, s.macro_value2) << p << " " << s.key_code;
        }
    }
    for (const auto& [key, value] : settings) {
        std::u16string back;
        (void)other.ConfigText(3, key, back);
        EXPECT_EQ(ToUtf8(back), ToUtf8(value)) << ToUtf8(key);
    }
}

} // namespace
} // namespace tq::test
