// A profile file is outside input: its values are stored as read, but what
// the apply sends afterwards stays within what the commands allow.
#include "DeviceFixture.h"

#include "device/DeviceCommands.h"
#include "files/ProfileFile.h"
#include "store/ConfigKeys.h"

#include <cstring>

namespace tq::test {
namespace {

using Bytes = std::vector<uint8_t>;

class ImportedValuesTest : public DeviceTest {
protected:
    DeviceCommands commands{link, store, window};

    std::vector<Bytes> RequestsOf(uint8_t code) const {
        std::vector<Bytes> out;
        for (const auto& r : Requests()) {
            if (r[1] == code) {
                out.emplace_back(r.begin(), r.end());
            }
        }
        return out;
    }
    static int Le16(const Bytes& r, size_t at) { return r[at] | (r[at + 1] << 8); }
    static bool DpiSendable(int dpi) { return dpi == 0 || (dpi >= kMinDpi && dpi <= kMaxDpi); }
};

TEST_F(ImportedValuesTest, ApplyAfterAnAbsurdImportSendsOnlyInRangeBytes) {
    const char* text =
        "<profile><profileinfo><keyitems>"
        "<item key_code=\"1\" macro_type=\"27\" macro_value=\"110\"/>"
        "<item key_code=\"2\" macro_type=\"22\" macro_value=\"-7\" macro_value2=\"2\"/>"
        "<item key_code=\"3\" macro_type=\"22\" macro_value=\"4\" macro_value2=\"4096\"/>"
        "<item key_code=\"4\" macro_type=\"27\" macro_value=\"109\"/>"
        "</keyitems><Mouse_DPI dpi_flag=\"1\" dpi_index=\"99\" dpi_count=\"2147483647\">"
        "<DPI1 value=\"2147483648\" color=\"-1\"/><DPI2 value=\"0\"/></Mouse_DPI>"
        "<Mouse><button_respondtime value=\"300\"/><report_rate value=\"2147483647\"/>"
        "<sensor_flag value=\"-5\"/><liftoff_height value=\"-1\"/></Mouse>"
        "</profileinfo></profile>";
    ASSERT_EQ(ImportProfileText(store, 1, std::u16string(text, text + strlen(text))),
              ProfileImport::Imported);
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"99"); // stored as read

    (void)commands.WriteAll();
    const auto settings = RequestsOf(Command::WriteSettings);
    ASSERT_EQ(settings.size(), 1u);
    const Bytes& s = settings[0];
    EXPECT_EQ(s[10], 4); // report rate: the highest code
    EXPECT_EQ(s[12], 1); // an active level outside 1 to 6 is level 1
    for (size_t level = 0; level < 6; ++level) {
        EXPECT_TRUE(DpiSendable(Le16(s, 13 + 2 * level))) << level;
    }
    EXPECT_EQ(s[49], 0);   // lift-off -1: the lowest byte, not 0xFF
    EXPECT_EQ(s[51], 255); // response time 300: the highest byte, not 44

    const auto level = RequestsOf(Command::DpiLevel);
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0][10], 1);
    EXPECT_TRUE(DpiSendable(Le16(level[0], 11)));

    const auto keys = RequestsOf(Command::WriteKeys);
    ASSERT_FALSE(keys.empty());
    const Bytes& table = keys[0]; // profile 1; slots from payload byte 8
    const auto defaults = DefaultKeyTable();
    EXPECT_EQ(Bytes(table.begin() + 8, table.begin() + 20),
              Bytes(defaults.begin(), defaults.begin() + 12))
        << "keys 1 to 3 keep their defaults";
    // Key 4 sits in slot 4 (keys 4 and 5 swap places on the wire).
    EXPECT_EQ(Bytes(table.begin() + 24, table.begin() + 28), (Bytes{0x50, 109, 0, 0}));
}

} // namespace
} // namespace tq::test
