#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace tq;

TEST(Utf8, RoundTripsEveryPlane) {
    const std::u16string text = u"A\u00E9\u4E2D\U0001F600z";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(text), "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z");
}

TEST(Utf8, IllFormedInputBecomesReplacement) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\xFF", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},                             // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE4\xB8x", u"\uFFFDx"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FromUtf8(c.bytes), c.expected) << c.bytes;
        EXPECT_FALSE(IsValidUtf8(c.bytes) && c.expected.find(u'\uFFFD') != std::u16string::npos);
    }
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD ok"));
}

TEST(Utf8, LoneSurrogateBecomesReplacement) {
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

TEST(Numbers, DecimalFollowsTheCLibrary) {
    struct Case {
        std::u16string text;
        int32_t value;
    };
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"  42", 42},
        {u"\t-17x", -17},
        {u"+8", 8},
        {u"12 34", 12},
        {u"- 5", 0},
        {u"0800", 800},
        {u"99999999999", INT32_MAX},
        {u"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << ToUtf8(c.text);
        EXPECT_EQ(ParseDecimal(ToUtf8(c.text)), c.value) << ToUtf8(c.text);
    }
}

TEST(Numbers, HexTakesAnOptionalPrefix) {
    struct Case {
        std::u16string text;
        int32_t value;
    };
    const Case cases[] = {
        {u"0x1209", 0x1209}, {u"0X1209", 0x1209},
        {u"1209", 0x1209},   {u"  abCD", 0xABCD},
        {u"10", 16},         {u"-0x10", -16},
        {u"0x", 0},          {u"0xg", 0},
        {u"zz", 0},          {u"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseHex(c.text), c.value) << ToUtf8(c.text);
    }
}

TEST(Format, QuotedFormats) {
    EXPECT_EQ(Format(u"db/%s_data_kvp.db", u"TQ2280VX"), u"db/TQ2280VX_data_kvp.db");
    EXPECT_EQ(Format(u"Emoji/wechat_emoji_%02d.png", 7), u"Emoji/wechat_emoji_07.png");
    EXPECT_EQ(Format(u"%02d", 108), u"108");
    EXPECT_EQ(Format(u"%d%%", -5), u"-5%");
    EXPECT_EQ(Format(u"%03d|%4d", -5, -5), u"-05|  -5");
}

// Formats come from language files: one the arguments do not fit shows as
// written, and no width or precision makes a text larger than a caption.
TEST(Format, FormatsFromLanguageFiles) {
    struct Case {
        std::u16string_view format; // given the arguments 3 and "abc"
        std::u16string expected;
    };
    const Case cases[] = {
        {u"DPI level %99999999999d", u"DPI level %99999999999d"},
        {u"%184467440737095516170d", u"%184467440737095516170d"}, // wraps a 64-bit width
        {u"%.99999999999d", u"%.99999999999d"},
        {u"%260d", u"%260d"},
        {u"%259d", std::u16string(258, u' ') + u"3"},
        {u"%.4d|%-4s|", u"0003|abc |"},
        {u"%5.2d|%.2s", u"   03|ab"},
        {u"%-03d|%3s", u"3  |abc"},
        {u"%d %s %d", u"%d %s %d"},  // the third argument is missing
        {u"%s %d", u"%s %d"},        // arguments of the other kinds
        {u"%x %s", u"%x %s"},        // a conversion the program does not make
        {u"level %d%", u"level 3%"}, // a lone % at the end is text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(c.format, {int64_t{3}, std::u16string_view(u"abc")}), c.expected)
            << ToUtf8(c.format);
    }
}
