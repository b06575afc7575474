/*
 * Checks the reader for language files in the private profile format, with sections in brackets
 * and key=value lines. Each test writes raw bytes to a file in a temporary folder and looks keys
 * up through the path it gets back. FindProfileString tells a missing key (nullopt) from an empty
 * value, while ReadProfileString gives an empty string when there is no file to read.
 */
#include "i18n/ProfileIni.h"
#include "platform/Text.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tq {
namespace {

class ProfileIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.String();
    }

    // Each call replaces the same test.lan, so a path from an earlier call then leads to the new
    // content. Binary mode keeps the bytes as given, which the UTF-16 samples need.
    std::u16string Write(const std::string& bytes) {
        std::string path = folder_ + "/test.lan";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return FromUtf8(path);
    }

    test::TempFolder temp_{"tq-ini"};
    std::string folder_;
};

// Puts the byte order mark first, then splits each code unit into two bytes: U+2713 becomes 27 13
// in big-endian order and 13 27 in little-endian.
std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST_F(ProfileIniTest, ReadsEveryEncoding) {
    const std::u16string text = u"[LAN]\r\n5=Schließen ✓\r\n";
    const std::string encodings[] = {
        ToUtf8(text),
        "\xEF\xBB\xBF" + ToUtf8(text),
        Utf16(text, false),
        Utf16(text, true),
    };
    for (const auto& bytes : encodings)
        EXPECT_EQ(ReadProfileString(Write(bytes), u"LAN", u"5"), u"Schließen ✓");
}

TEST_F(ProfileIniTest, FollowsPrivateProfileRules) {
    const std::string file = "; comment\n"
                             "[Other]\n"
                             "5=wrong section\n"
                             "  [ lan ]  \n"
                             "  5  =  Close  \n"
                             "5=second wins never\n"
                             ";6=commented out\n"
                             "7=\"  quoted  \"\n"
                             "8='single'\n"
                             "9=\"unbalanced\n"
                             "10=\n"
                             "Key=Value\n"
                             "no equals sign\n"
                             "[LAN2]\n"
                             "11=elsewhere\n";
    struct Case {
        std::u16string section, key;
        std::optional<std::u16string> value;
    };
    // The first 5 wins over the second, and keys compare as text, so 05 does not find 5. A matched
    // pair of quotes is removed but the blanks inside it stay; a lone quote is kept.
    const Case cases[] = {
        {u"LAN", u"5", u"Close"},        {u"LAN", u"6", std::nullopt},
        {u"LAN", u"7", u"  quoted  "},   {u"LAN", u"8", u"single"},
        {u"LAN", u"9", u"\"unbalanced"}, {u"LAN", u"10", u""},
        {u"lan", u"KEY", u"Value"},      {u"LAN", u"05", std::nullopt},
        {u"LAN", u"11", std::nullopt},   {u"Missing", u"5", std::nullopt},
    };
    std::u16string path = Write(file);
    for (const auto& c : cases)
        EXPECT_EQ(FindProfileString(path, c.section, c.key), c.value) << ToUtf8(c.key);
}

TEST_F(ProfileIniTest, CutsLongValuesToTheBuffer) {
    // The emoji takes two UTF-16 units, so after kMaxProfileValue - 1 letters just its first half
    // would fit.
    std::u16string path = Write("[LAN]\n1=" + std::string(300, 'x') + "\n2=" +
                                std::string(kMaxProfileValue - 1, 'y') + "\xF0\x9F\x98\x80\n");
    EXPECT_EQ(ReadProfileString(path, u"LAN", u"1"), std::u16string(kMaxProfileValue, u'x'));
    // The emoji would straddle the limit: it goes whole.
    EXPECT_EQ(ReadProfileString(path, u"LAN", u"2"), std::u16string(kMaxProfileValue - 1, u'y'));
}

TEST_F(ProfileIniTest, MissingFileIsEmpty) {
    EXPECT_EQ(FindProfileString(FromUtf8(folder_ + "/none.lan"), u"LAN", u"5"), std::nullopt);
    EXPECT_EQ(ReadProfileString(FromUtf8(folder_), u"LAN", u"5"), u"") << "a folder is no file";
}

} // namespace
} // namespace tq
