/*
 * Checks the key number conversions and names: VirtualKeyToUsage turns a virtual key into a usage,
 * UsageToModifierBit turns the modifier usages into bits, and KeyName gives a usage its display
 * text. They are plain functions without shared state, and the last test chains two of them as is
 * done for a key that was read.
 */
#include "mouse/KeyCodes.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

struct Conversion {
    int32_t from;
    int32_t to;
};

// The ends of every range rule, the codes on either side of them and a few
// single codes, among them the program's own.
TEST(KeyCodes, VirtualKeyToUsage) {
    // Letters shift by a fixed amount, 65 to 4 and 90 to 29, but digits do not: 49 to 57 give 30
    // to 38 and 48 gives 39, since 0 comes after 9 among the usages. The keypad does the same with
    // 96. A result of 0 means there is no usage, also for negative input.
    const Conversion cases[] = {
        {65, 4},    {90, 29},   {64, 0},    {91, 227},  {49, 30},   {57, 38},  {48, 39},
        {58, 0},    {112, 58},  {123, 69},  {124, 104}, {135, 115}, {96, 98},  {97, 89},
        {105, 97},  {136, 136}, {139, 139}, {140, 0},   {108, 88},  {111, 84}, {13, 40},
        {160, 225}, {165, 230}, {254, 175}, {301, 236}, {302, 235}, {666, 50}, {226, 100},
        {0, 0},     {-1, 0},    {255, 0},
    };
    for (const Conversion& c : cases) {
        EXPECT_EQ(VirtualKeyToUsage(c.from), c.to) << "virtual key " << c.from;
    }
}

TEST(KeyCodes, UsageToModifierBitLeavesOtherUsagesAlone) {
    // Usages 224 to 231 become 1 shifted left by usage - 224, so 228 gives 16. Other values pass
    // through, which makes the result ambiguous on its own: both 226 and 4 give 4.
    const Conversion cases[] = {{224, 1},   {225, 2},   {226, 4},   {227, 8}, {228, 16},
                                {231, 128}, {223, 223}, {232, 232}, {4, 4},   {0, 0}};
    for (const Conversion& c : cases) {
        EXPECT_EQ(UsageToModifierBit(c.from), c.to) << "usage " << c.from;
    }
}

TEST(KeyCodes, KeyName) {
    struct Case {
        int32_t usage;
        const char* name;
    };
    // Different usages may share a name, such as 40 and 88, so a name cannot be turned back into
    // one usage. A usage without a name gives an empty text.
    const Case cases[] = {
        {4, "A"},
        {29, "Z"},
        {30, "1"},
        {38, "9"},
        {39, "0"},
        {58, "F1"},
        {69, "F12"},
        {89, "Num 1"},
        {98, "Num 0"},
        {40, "Enter"},
        {88, "Enter"},
        {84, "//"},
        {49, "\\"},
        {83, "Num"},
        {175, "Fn"},
        {228, "Ctrl"},
        {229, "RShift"},
        {230, "Alt"},
        {231, "RWin"},
        {3, ""},
        {50, ""},
        {100, ""},
        {70, "Print Screen"},
        {104, ""},
        {232, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(KeyName(c.usage)), c.name) << "usage " << c.usage;
    }
}

TEST(KeyCodes, KeypadKeysAsTheReaderReportsThem) {
    EXPECT_EQ(KeyName(VirtualKeyToUsage(108)), u"Enter");
    EXPECT_EQ(KeyName(VirtualKeyToUsage(111)), u"//");
}

} // namespace
} // namespace tq
