// The shipped English file must carry every text the program asks for.
#include "i18n/Language.h"
#include "i18n/ProfileIni.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <set>

namespace tq {
namespace {

// Checks the English language file in two directions. The table of identifier ranges drives
// lookups that must each find a non-empty text, and a walk over the raw lines checks the form of
// every entry, which lookups by key cannot show. Between them, two texts are compared word for
// word.
const std::u16string kFile = FromUtf8(TQ_SOURCE_DIR "/resources/language/1033.lan");

// Identifier ranges, by where the texts are shown.
struct Group {
    // Used only in failure messages, to tell which group needs the text.
    const char* where;
    std::vector<std::pair<int, int>> ranges; // inclusive
};

// A single identifier is a range with equal ends. Groups may overlap, as with 50 or 31 to 32,
// which only repeats a check. Gaps are deliberate: 354, for one, is not asked for.
const Group kGroups[] = {
    {"main frame and tabs", {{5, 7}, {50, 50}, {57, 57}, {71, 74}, {76, 76}}},
    {"connection state", {{50, 54}}},
    {"messages", {{12, 12}, {20, 20}, {23, 23}, {25, 25}, {56, 57}, {576, 576}}},
    {"buttons page",
     {{21, 22},
      {90, 90},
      {101, 101},
      {103, 103},
      {111, 115},
      {121, 125},
      {127, 128},
      {150, 155},
      {160, 164},
      {170, 170},
      {175, 177},
      {179, 182},
      {185, 191},
      {193, 194},
      {200, 201},
      {210, 210},
      {212, 212}}},
    {"functions read back from the mouse",
     {{91, 91}, {126, 126}, {156, 156}, {178, 178}, {192, 192}}},
    {"shortcut labels", {{31, 32}, {36, 36}}},
    {"performance page",
     {{171, 171},
      {249, 249},
      {252, 253},
      {255, 261},
      {275, 276},
      {500, 500},
      {531, 537},
      {560, 561},
      {573, 573},
      {575, 579},
      {581, 582},
      {585, 587},
      {600, 603},
      {605, 608},
      {610, 611},
      {613, 613},
      {750, 751}}},
    {"macro page",
     {{26, 27},
      {30, 32},
      {36, 36},
      {39, 39},
      {350, 353},
      {355, 355},
      {357, 368},
      {385, 398},
      {400, 403},
      {405, 415}}},
    {"settings page", {{630, 641}, {650, 654}, {657, 659}, {670, 672}, {675, 676}}},
    {"profile names", {{800, 801}, {811, 811}, {821, 821}, {831, 831}}},
};

TEST(EnglishFileTest, HasEveryTextThePagesUse) {
    for (const auto& group : kGroups)
        for (auto [first, last] : group.ranges)
            for (int id = first; id <= last; ++id) {
                auto text = FindProfileString(kFile, u"LAN", Format(u"%d", id));
                // Must be fatal, because the next line reads through the optional.
                ASSERT_TRUE(text.has_value()) << group.where << ": text " << id << " is missing";
                EXPECT_FALSE(text->empty()) << group.where << ": text " << id << " is empty";
            }
}

TEST(EnglishFileTest, GeneratedNameWordsMatchTheRewrite) {
    // New macros are named with 351 and copies with 31; the rewrite of names
    // knows English by exactly these words.
    EXPECT_EQ(LookUpText(351, kFile), u"Custom");
    EXPECT_EQ(LookUpText(31, kFile), u"Copy");
}

TEST(EnglishFileTest, EveryLineIsAKeyOnceAndShortEnough) {
    auto text = ReadIniText(kFile);
    ASSERT_TRUE(text.has_value());
    std::set<std::u16string> keys;
    // A view into text, which therefore has to outlive the loop.
    std::u16string_view rest = *text;
    while (!rest.empty()) {
        size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        // A last line without a line break leaves rest empty, which ends the loop.
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == u';' || line == u"[LAN]")
            continue;
        size_t equals = line.find(u'=');
        ASSERT_NE(equals, std::u16string_view::npos) << ToUtf8(line);
        std::u16string key(line.substr(0, equals));
        // Lookups format the identifier with "%d", so a key must be spelled that way: "05" fails,
        // as the format writes no leading zero.
        EXPECT_EQ(Format(u"%d", ParseDecimal(key)), key) << "not a decimal key: " << ToUtf8(key);
        EXPECT_TRUE(keys.insert(key).second) << "twice: " << ToUtf8(key);
        // Length of the value alone: "31=Copy" has 7 characters with "=" at 2, which leaves 4.
        EXPECT_LE(line.size() - equals - 1, kMaxProfileValue) << ToUtf8(key);
    }
}

} // namespace
} // namespace tq
