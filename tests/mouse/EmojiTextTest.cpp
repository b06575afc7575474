/*
 * Checks the emoji table and the typing of texts through an output. An emoji number gives a tag, a
 * name and a picture file; TypeEmoji types the tag, and TypeText types a given text one UTF-16
 * unit at a time with a pause after each. The typing tests use a test clock and a recording
 * output, so key times and pauses are compared exactly without real waiting.
 */
#include "mouse/EmojiTable.h"
#include "mouse/EmojiTyping.h"

#include "platform/Text.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <set>

namespace tq {
namespace {

TEST(EmojiTable, TagsAndNames) {
    std::set<std::u16string_view> tags;
    for (int number = 1; number <= kEmojiCount; ++number) {
        const std::u16string_view tag = EmojiTag(number);
        ASSERT_GE(tag.size(), 3u) << number;
        EXPECT_EQ(tag.front(), u'[') << number;
        EXPECT_EQ(tag.back(), u']') << number;
        tags.insert(tag);
        // These three numbers have a name that differs from the text inside their tag; the next
        // test pins them down. For the rest the name is the tag without its brackets.
        if (number != 26 && number != 27 && number != 40) {
            EXPECT_EQ(EmojiName(number), tag.substr(1, tag.size() - 2)) << number;
        }
    }
    // A set drops duplicates, so the full count shows that no two numbers share a tag.
    EXPECT_EQ(tags.size(), static_cast<size_t>(kEmojiCount));
    EXPECT_EQ(EmojiTag(1), u"[微笑]");
    EXPECT_EQ(EmojiTag(109), u"[转圈]");
}

TEST(EmojiTable, ThreeNamesDifferFromTheirTags) {
    struct Case {
        int number;
        const char* name;
        const char* tag;
    };
    const Case cases[] = {
        {26, "流汗", "[憨笑]"}, {27, "憨笑", "[悠闲]"}, {40, "左哼哼", "[右哼哼]"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(EmojiName(c.number)), c.name);
        EXPECT_EQ(ToUtf8(EmojiTag(c.number)), c.tag);
    }
}

TEST(EmojiTable, NumbersOutsideTheTable) {
    // Valid numbers run from 1 to 109, so these are both neighbours of the range and a negative
    // one.
    for (const int number : {0, -1, 110}) {
        EXPECT_TRUE(EmojiTag(number).empty()) << number;
        EXPECT_TRUE(EmojiName(number).empty()) << number;
        EXPECT_TRUE(EmojiPictureFile(number).empty()) << number;
    }
    // Picture files count from 0: number 1 is 00 and number 109 is 108.
    EXPECT_EQ(EmojiPictureFile(1), u"Emoji/wechat_emoji_00.png");
    EXPECT_EQ(EmojiPictureFile(109), u"Emoji/wechat_emoji_108.png");
}

class TypeTextTest : public ::testing::Test {
protected:
    // The clock is declared before the output because members are built in this order and the
    // output is constructed with it.
    TestClock clock{5000};
    RecordingTextOutput output{clock};
};

TEST_F(TypeTextTest, EmojiTagUnitByUnitWithAPauseAfterEach) {
    EXPECT_EQ(TypeEmoji(output, clock, 64), 5u);
    EXPECT_EQ(output.Typed(), u"[Emm]");
    const auto keystrokes = output.Keystrokes();
    ASSERT_EQ(keystrokes.size(), 5u);
    for (size_t i = 0; i < keystrokes.size(); ++i) {
        // Each pause moves the clock on by 10 ms, so the five units go out at 5000, 5010 and so on
        // up to 5040. The fifth pause comes after the last unit.
        EXPECT_EQ(keystrokes[i].atMs, 5000 + 10 * i) << i;
    }
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>(5, 10));
}

TEST_F(TypeTextTest, TextsThatTypeNothing) {
    EXPECT_EQ(TypeEmoji(output, clock, 0), 0u);
    EXPECT_EQ(TypeEmoji(output, clock, 110), 0u);
    EXPECT_EQ(TypeText(output, clock, u""), 0u);
    // A text of nothing but carriage returns is empty once they are removed, so it must not pause
    // either.
    EXPECT_EQ(TypeText(output, clock, u"\r\r"), 0u);
    EXPECT_TRUE(output.Keystrokes().empty());
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(TypeTextTest, CarriageReturnsAreRemoved) {
    // Only the line feed is left of the line break: a, line feed and b make three units and three
    // pauses.
    EXPECT_EQ(TypeText(output, clock, u"a\r\nb\r"), 3u);
    EXPECT_EQ(output.Typed(), u"a\nb");
    EXPECT_EQ(clock.Sleeps().size(), 3u);
}

TEST_F(TypeTextTest, CharacterBeyondTheBasicPlaneIsTwoUnits) {
    // The return value counts UTF-16 units, not characters: U+1F600 goes out as the pair D83D
    // DE00, with a pause after each half.
    EXPECT_EQ(TypeText(output, clock, u"\U0001F600"), 2u);
    EXPECT_EQ(output.Typed(), std::u16string({char16_t(0xD83D), char16_t(0xDE00)}));
    EXPECT_EQ(clock.Sleeps().size(), 2u);
}

TEST_F(TypeTextTest, RefusedUnitsAreNotCounted) {
    output.SetRefusing(true);
    EXPECT_EQ(TypeText(output, clock, u"ab"), 0u);
    EXPECT_TRUE(output.Keystrokes().empty());
}

} // namespace
} // namespace tq
