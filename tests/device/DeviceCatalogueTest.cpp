// The device catalogue read from config.xml: the shipped file, the number
// conversions, defaults per mode, search order and the lookups.
#include "device/DeviceCatalogue.h"
#include "platform/Text.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace tq {
namespace {

// Supplies the declaration and the config root, so a test body holds only the root's children.
// Tests that need another root, a broken document or a bare one pass their text to ParseCatalogue
// directly.
std::u16string Config(std::u16string_view body) {
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n" + std::u16string(body) +
           u"</config>\r\n";
}

// Reads the real config.xml under resources in the source tree, so any change to the shipped
// mouse, its modes or its version string must be matched here.
TEST(DeviceCatalogue, ShippedConfigListsTheMouseAndItsFourModes) {
    DeviceCatalogue catalogue = LoadCatalogue(std::filesystem::path(TQ_SOURCE_DIR) / "resources");
    ASSERT_EQ(catalogue.mice.size(), 1u);
    EXPECT_EQ(catalogue.mice[0].name, u"TQ2280VX");
    EXPECT_EQ(catalogue.mice[0].dev_type, 101);
    EXPECT_EQ(catalogue.mice[0].device_attr, u"TQ2280VX");
    EXPECT_TRUE(catalogue.hasVersion);
    EXPECT_EQ(catalogue.version, u"V1.0.0");

    struct Mode {
        int32_t dev_mode;
        int32_t product_id;
        const char16_t* hid_interface;
    };
    // Entries are compared by index, so they stand in the order the catalogue lists them, not
    // sorted by dev_mode: mode 3 comes before mode 2. The last group of hid_interface repeats the
    // product id as four hex digits, 0x000A as 000A, and the last mode alone starts with 0005.
    const Mode expected[] = {{0, 0x000A, u"0003:1209:000A"},
                             {1, 0x000B, u"0003:1209:000B"},
                             {3, 0x000C, u"0003:1209:000C"},
                             {2, 0x000D, u"0005:1209:000D"}};
    // Stops the test on a different count, since the loop below indexes modes by the length of
    // expected.
    ASSERT_EQ(catalogue.modes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DeviceInfo& mode = catalogue.modes[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(mode.dev_type, 101);
        EXPECT_EQ(mode.device_attr, u"TQ2280VX");
        EXPECT_EQ(mode.dev_mode, expected[i].dev_mode);
        EXPECT_EQ(mode.vendor_id, 0x1209);
        EXPECT_EQ(mode.product_id, expected[i].product_id);
        EXPECT_EQ(mode.hid_interface, expected[i].hid_interface);
        // Matched against upper-cased device paths, so it must be in capitals.
        EXPECT_EQ(mode.hid_interface, ToUpperAscii(mode.hid_interface));
        // Only presence is required, so descriptions can be reworded without touching this test.
        EXPECT_FALSE(mode.desc.empty());
    }
}

TEST(DeviceCatalogue, UnusableFilesGiveAnEmptyCatalogue) {
    struct Case {
        const char* label;
        std::u16string text;
    };
    // These texts skip Config(), which would supply a valid root. IllFormed closes device while
    // mouse is still open. ConfigNotRoot holds a usable device one level too deep, which shows
    // that config counts only as the root element.
    const Case cases[] = {
        {"Empty", u""},
        {"IllFormed", u"<config><device><mouse device_type=\"101\"><mode/></device></config>"},
        {"OtherRoot", u"<settings><device><mouse device_type=\"101\"/></device></settings>"},
        {"ConfigNotRoot",
         u"<root><config><device><mouse device_type=\"101\"/></device></config></root>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeviceCatalogue catalogue = ParseCatalogue(c.text);
        EXPECT_TRUE(catalogue.mice.empty());
        EXPECT_TRUE(catalogue.modes.empty());
        EXPECT_FALSE(catalogue.hasVersion);
    }
    // Nothing creates this folder, so the load finds no config.xml. It must return an empty
    // catalogue; an exception would fail the test.
    auto folder = std::filesystem::temp_directory_path() / "tq-no-such-program-folder";
    EXPECT_TRUE(LoadCatalogue(folder).mice.empty());
}

// Only a malformed first tag spoils the document; a later one is text.
TEST(DeviceCatalogue, AMalformedLaterTagLeavesTheRestReadable) {
    const DeviceCatalogue catalogue = ParseCatalogue(
        u"<config><device><b c=><mouse name=\"M\" device_type=\"101\"><mode value=\"0\"/>"
        u"</mouse></device><software version=\"V2\"/></config>");
    ASSERT_EQ(catalogue.mice.size(), 1u);
    EXPECT_EQ(catalogue.modes.size(), 1u);
    EXPECT_EQ(catalogue.version, u"V2");
}

TEST(DeviceCatalogue, ReadsTheFileInTheProgramFolder) {
    const test::TempFolder temp("tq-catalogue");
    const std::filesystem::path& folder = temp.path();
    // UTF-16 with a byte-order mark, as an editor might save it.
    std::u16string text = u"\uFEFF" + Config(u"<device><mouse device_type='7'/></device>"
                                             u"<software version='V2 \u00e9'/>");
    // Binary mode keeps the UTF-16 bytes as they are, where text mode on Windows would put an
    // extra byte before each 0x0A. The length is in bytes, two for each char16_t. The stream is a
    // temporary, destroyed at the end of this statement, so the file is flushed and closed before
    // LoadCatalogue opens it.
    std::ofstream(folder / "config.xml", std::ios::binary)
        .write(reinterpret_cast<const char*>(text.data()),
               static_cast<std::streamsize>(text.size() * sizeof(char16_t)));
    // The text still declares encoding="UTF-8" although its bytes are UTF-16, so the byte-order
    // mark has to win over the declaration. The accented letter in the version shows that
    // characters beyond ASCII survive.
    DeviceCatalogue catalogue = LoadCatalogue(folder);
    ASSERT_EQ(catalogue.mice.size(), 1u);
    EXPECT_EQ(catalogue.mice[0].dev_type, 7);
    EXPECT_EQ(catalogue.version, u"V2 \u00e9");
}

struct NumberCase {
    const char16_t* text;
    int32_t value;
};

TEST(DeviceCatalogue, IdentifiersReadAsHexadecimal) {
    // The 0x prefix is optional and its case is free, so plain 10 gives 16. Leading blanks are
    // skipped and reading stops at the first character that is no hex digit: 0x1Fzz gives 0x1F.
    // With no digit at all the result is 0.
    const NumberCase cases[] = {
        {u"0x1209", 0x1209}, {u"0X1209", 0x1209},
        {u"1209", 0x1209},   {u"  0x1209", 0x1209},
        {u"0x12ab", 0x12AB}, {u"0x12AB", 0x12AB},
        {u"10", 16},         {u"0x1Fzz", 0x1F},
        {u"zz", 0},          {u"", 0},
    };
    for (const NumberCase& c : cases) {
        // One text feeds both vid and pid, which holds the two attributes to the same conversion.
        std::u16string mode =
            u"<mode vid=\"" + std::u16string(c.text) + u"\" pid=\"" + c.text + u"\"/>";
        DeviceCatalogue catalogue =
            ParseCatalogue(Config(u"<device><mouse>" + mode + u"</mouse></device>"));
        ASSERT_EQ(catalogue.modes.size(), 1u);
        EXPECT_EQ(catalogue.modes[0].vendor_id, c.value)
            << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(catalogue.modes[0].product_id, c.value);
    }
}

TEST(DeviceCatalogue, TypesAndModesReadAsDecimal) {
    // Unlike the identifiers, no prefix is recognised: 0x10 reads the 0, stops at x and gives 0. A
    // sign is accepted, and trailing letters are dropped, so 12abc gives 12.
    const NumberCase cases[] = {
        {u"101", 101},  {u" 101", 101}, {u"+101", 101}, {u"-3", -3},
        {u"12abc", 12}, {u"0x10", 0},   {u"abc", 0},    {u"", 0},
    };
    for (const NumberCase& c : cases) {
        std::u16string text = Config(u"<device><mouse device_type=\"" + std::u16string(c.text) +
                                     u"\"><mode value=\"" + c.text + u"\"/></mouse></device>");
        DeviceCatalogue catalogue = ParseCatalogue(text);
        ASSERT_EQ(catalogue.modes.size(), 1u);
        EXPECT_EQ(catalogue.mice[0].dev_type, c.value)
            << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(catalogue.modes[0].dev_mode, c.value);
    }
}

TEST(DeviceCatalogue, AMissingAttributeGivesItsDefaultNotThePreviousModes) {
    DeviceCatalogue catalogue = ParseCatalogue(Config(
        u"<device><mouse name='M' device_type='101' device_attr='DB'>"
        u"<mode value='1' vid='0x1209' pid='0x0B' desc='first' hid_interface='0003:1209:000B'/>"
        u"<mode/>"
        u"</mouse></device>"));
    ASSERT_EQ(catalogue.modes.size(), 2u);
    // A fresh DeviceInfo carries the defaults, so comparing whole records also catches a vid, pid,
    // desc or hid_interface left over from the first mode, which sets them all.
    DeviceInfo expected;
    expected.name = u"M";
    expected.dev_type = 101;
    expected.device_attr = u"DB";
    EXPECT_EQ(catalogue.modes[1], expected) << "mouse fields copied, mode fields at defaults";
    EXPECT_EQ(catalogue.mice[0], expected);
    EXPECT_EQ(catalogue.modes[0].hid_interface, u"0003:1209:000B");
}

TEST(DeviceCatalogue, LookupsByDeviceType) {
    DeviceCatalogue catalogue = ParseCatalogue(
        Config(u"<device>\r\n"
               u"<mouse name='A' device_type='101' device_attr='first'><mode pid='1'/></mouse>\r\n"
               u"<mouse name='B' device_type='202'/>\r\n"
               u"<other device_type='101'><mode pid='9'/></other>\r\n"
               u"<mouse name='C' device_type='101' device_attr='second'><mode pid='2'/>"
               u"<mode pid='3'/></mouse>\r\n"
               u"</device>\r\n"));
    ASSERT_EQ(catalogue.mice.size(), 3u);

    const DeviceInfo* first = FindMouse(catalogue, 101);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->device_attr, u"first") << "the database comes from the first mouse";
    const DeviceInfo* modeless = FindMouse(catalogue, 202);
    ASSERT_NE(modeless, nullptr) << "a mouse without modes is still listed";
    EXPECT_EQ(modeless->name, u"B");
    EXPECT_EQ(FindMouse(catalogue, 303), nullptr);

    // Modes come in document order across mice: pid 1 from A, then 2 and 3 from C, each with its
    // own mouse's device_attr. The pid 9 under the other element must not appear.
    std::vector<DeviceInfo> modes = ModesOfType(catalogue, 101);
    ASSERT_EQ(modes.size(), 3u) << "both mice of the type contribute, other elements do not";
    EXPECT_EQ(modes[0].product_id, 1);
    EXPECT_EQ(modes[1].product_id, 2);
    EXPECT_EQ(modes[2].device_attr, u"second");
    EXPECT_TRUE(ModesOfType(catalogue, 202).empty());
}

TEST(DeviceCatalogue, SoftwareIsSearchedAfterDevice) {
    struct Case {
        const char* label;
        std::u16string body;
        bool found;
        std::u16string version;
    };
    // With a device element present, only a software element after it is found; without one,
    // software is found on its own. hasVersion tells that the element was found, not that it has a
    // version attribute: WithoutVersion expects true with an empty version.
    const Case cases[] = {
        {"AfterDevice", u"<device/><software version='V1.2' caption='x'><sub/></software>", true,
         u"V1.2"},
        {"WithoutDevice", u"<software version='V3'/>", true, u"V3"},
        {"BeforeDevice", u"<software version='V4'/><device/>", false, u""},
        {"WithoutVersion", u"<device/><software caption='x'/>", true, u""},
        {"Absent", u"<device/>", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeviceCatalogue catalogue = ParseCatalogue(Config(c.body));
        EXPECT_EQ(catalogue.hasVersion, c.found);
        EXPECT_EQ(catalogue.version, c.version);
    }
}

} // namespace
} // namespace tq
