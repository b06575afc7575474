// A profile file is outside input: its values are stored as read, but what
// the apply sends afterwards stays within each setting's range in every
// command that carries it. Checked on the bytes of the HID trace, decoded
// here by their positions on the wire.
#include "DeviceFixture.h"

#include "device/DeviceCommands.h"
#include "device/HidTrace.h"
#include "files/ProfileFile.h"
#include "mouse/ButtonFunction.h"
#include "store/ConfigKeys.h"
#include "support/TempFolder.h"

#include <fstream>
#include <sstream>

namespace tq::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A profile file as another copy of the program (or a person) may write it:
// every performance value outside its range, key 1 disabled and key 2 with a
// function type that does not exist.
std::string AbsurdProfile(const char* leftLock) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<profile>\r\n<profileinfo name=\"1\">\r\n<keyitems>\r\n"
                       "<item key_code=\"1\" macro_type=\"24\" macro_value=\"1\" "
                       "macro_value2=\"0\" macro_value3=\"0\" macro_desc=\"off\"/>\r\n"
                       "<item key_code=\"2\" macro_type=\"99\" macro_value=\"7\" "
                       "macro_value2=\"0\" macro_value3=\"0\" macro_desc=\"?\"/>\r\n"
                       "</keyitems>\r\n<Lightitems light_mode=\"0\"/>\r\n"
                       "<Mouse_DPI dpi_flag=\"5\" dpi_index=\"99\" dpi_count=\"5\">\r\n"
                       "<DPI1 value=\"50000\" color=\"-1\"/>\r\n"
                       "<DPI2 value=\"60\" color=\"16777216\"/>\r\n"
                       "</Mouse_DPI>\r\n<Mouse>\r\n"
                       "<button_respondtime value=\"999999\"/>\r\n"
                       "<report_rate value=\"-4\"/>\r\n"
                       "<sensor_flag value=\"-5\"/>\r\n"
                       "<liftoff_height value=\"300\"/>\r\n"
                       "<scroll_flag value=\"7\"/>\r\n"
                       "<e-sports_flag value=\"0\"/>\r\n"
                       "<leftbtn_lock value=\"") +
           leftLock + "\"/>\r\n</Mouse>\r\n</profileinfo>\r\n</profile>\r\n";
}

class ImportedValuesTest : public DeviceTest {
protected:
    // The 64 payload bytes of every report the trace lists as written, by
    // command code (payload byte 1).
    std::vector<Bytes> Written(uint8_t code) const {
        std::ifstream in(tracePath);
        std::vector<Bytes> out;
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string ms, direction;
            int result = 0;
            fields >> ms >> direction >> result;
            if (direction != "W" || result != 65)
                continue;
            Bytes bytes;
            for (std::string hex; fields >> hex;)
                bytes.push_back(static_cast<uint8_t>(std::stoi(hex, nullptr, 16)));
            if (bytes.size() == 65 && bytes[2] == code)
                out.emplace_back(bytes.begin() + 1, bytes.end());
        }
        return out;
    }
    static int Le16(const Bytes& r, size_t at) { return r[at] | (r[at + 1] << 8); }

    TempFolder files;
    std::filesystem::path tracePath = files.path() / "hid-trace.txt";
    std::shared_ptr<HidTrace> traced = std::make_shared<HidTrace>(mouse, clock, tracePath.string());
    DeviceLink tracedLink{traced, clock};
    DeviceCommands commands{tracedLink, store, window};

    void SetUp() override {
        DeviceTest::SetUp();
        ASSERT_TRUE(traced->Ok());
        tracedLink.SetActiveType(kActiveType);
        tracedLink.Refresh(MouseFilters());
        ASSERT_NE(tracedLink.ActiveHandle(), nullptr);
    }
};
TQ_FOR_EACH_ANSWER_HEADER(ImportedValuesTest);

TEST_P(ImportedValuesTest, ApplyAfterAnAbsurdImportSendsOnlyValuesInRange) {
    const auto path = files.Write("absurd.xml", AbsurdProfile("1"));
    ASSERT_EQ(ImportProfile(store, 1, path), ProfileImport::Imported);
    EXPECT_EQ(Config(ConfigKey::report_rate), u"-4"); // the store keeps what the file said
    EXPECT_EQ(Config(ConfigKey::button_respondtime), u"999999");
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::light_mode, u"-3"));
    ASSERT_TRUE(store.SetConfigText(1, ConfigKey::sleep_light, u"7"));

    const DeviceResult apply = commands.WriteAll();
    (void)commands.WriteLightMode();

    const auto blocks = Written(0x0F);
    ASSERT_EQ(blocks.size(), 1u);
    const Bytes& s = blocks[0];
    EXPECT_EQ(s[9], 0);         // light mode -3: the lowest, 0
    EXPECT_EQ(s[10], 1);        // report rate -4: 125 Hz, not FC
    EXPECT_EQ(s[11], 6);        // levels
    EXPECT_EQ(s[12], 1);        // active level 99: level 1
    EXPECT_EQ(Le16(s, 13), 0);  // 50000 is beyond what the mouse takes
    EXPECT_EQ(Le16(s, 15), 60); // within it
    EXPECT_EQ(Bytes(s.begin() + 25, s.begin() + 31), (Bytes{0, 0, 0, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(s[48], 1);  // scroll 7
    EXPECT_EQ(s[49], 2);  // lift-off 300
    EXPECT_EQ(s[50], 0);  // sensor -5: no option
    EXPECT_EQ(s[51], 20); // response time 999999, not 3F
    EXPECT_EQ(s[52], 5);  // sleep light 7: the nearest of 5 and 10
    EXPECT_EQ(s[53], 1);  // e-sports 0

    const auto rates = Written(0x23);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0][10], s[10]); // both commands that carry the rate agree
    const auto levels = Written(0x22);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0][10], s[12]);
    EXPECT_EQ(Le16(levels[0], 11), Le16(s, 13));
    const auto lights = Written(0x21);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0][10], s[9]);

    // Key 1 stays the left click while the lock is on; key 2's unknown
    // function goes out as right click and the apply says so.
    const auto tables = Written(0x09);
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(Bytes(tables[0].begin() + 8, tables[0].begin() + 16),
              (Bytes{0x20, 0x01, 0, 0, 0x20, 0x02, 0, 0}));
    EXPECT_EQ(apply.buttonsDefaulted, (std::vector<ButtonRef>{{1, 2}}));
    ButtonBinding kept;
    ASSERT_TRUE(store.GetBinding(1, 1, kept)); // the stored bindings stay as the file said
    EXPECT_EQ(kept.macro_type, FunctionType::Disabled);
}

// A file that unlocks the left button may change it; the unknown function
// is still never sent.
TEST_P(ImportedValuesTest, UnlockedLeftButtonTakesTheFilesFunction) {
    const auto path = files.Write("unlocked.xml", AbsurdProfile("0"));
    ASSERT_EQ(ImportProfile(store, 1, path), ProfileImport::Imported);
    const DeviceResult apply = commands.WriteAll();
    const auto tables = Written(0x09);
    ASSERT_EQ(tables.size(), 5u);
    EXPECT_EQ(Bytes(tables[0].begin() + 8, tables[0].begin() + 16),
              (Bytes{0x00, 0x01, 0, 0, 0x20, 0x02, 0, 0}));
    EXPECT_EQ(apply.buttonsDefaulted, (std::vector<ButtonRef>{{1, 2}}));
}

} // namespace
} // namespace tq::test
