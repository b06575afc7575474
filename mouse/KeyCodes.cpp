/*
 * Translates Windows virtual-key codes to HID keyboard usages, and usages to modifier bits and
 * display names. Runs of consecutive codes are handled by arithmetic or an indexed array, and the
 * remaining ones by scanning a table. The functions keep no state, and each has its own answer for
 * an unknown input: 0, the input itself or an empty name.
 */
#include "mouse/KeyCodes.h"

#include <array>

namespace tq {

namespace {

// One virtual-key code and the usage it becomes.
struct CodePair {
    int32_t from;
    int32_t to;
};

// Virtual-key codes whose usage follows no range rule.
constexpr auto kSingleKeys = std::to_array<CodePair>({
    {8, 42},    {9, 43},    {13, 40},   {19, 72},  {20, 57},  {27, 41},   {32, 44},   {33, 75},
    {34, 78},   {35, 77},   {36, 74},   {37, 80},  {38, 82},  {39, 79},   {40, 81},   {44, 70},
    {45, 73},   {46, 76},   {91, 227},  {92, 231}, {93, 101}, {106, 85},  {107, 87},  {108, 88},
    {109, 86},  {110, 99},  {111, 84},  {144, 83}, {145, 71}, {160, 225}, {161, 229}, {162, 224},
    {163, 228}, {164, 226}, {165, 230}, {186, 51}, {187, 46}, {188, 54},  {189, 45},  {190, 55},
    {191, 56},  {192, 53},  {219, 47},  {220, 49}, {221, 48}, {222, 52},  {226, 100}, {254, 175},
    {301, 236}, {302, 235}, {666, 50},
});

struct UsageName {
    int32_t usage;
    std::u16string_view name;
};

// Usages whose name follows no range rule.
constexpr auto kNamedKeys = std::to_array<UsageName>({
    {40, u"Enter"},
    {88, u"Enter"},
    {41, u"Esc"},
    {42, u"Backspace"},
    {43, u"Tab"},
    {44, u"Space"},
    {45, u"-"},
    {46, u"="},
    {47, u"["},
    {48, u"]"},
    {49, u"\\"},
    {51, u";"},
    {52, u"'"},
    {53, u"`"},
    {54, u","},
    {55, u"."},
    {56, u"/"},
    {57, u"Caps Lock"},
    {70, u"Print Screen"},
    {71, u"Scrlk"},
    {72, u"Pause"},
    {73, u"Insert"},
    {74, u"Home"},
    {75, u"Page Up"},
    {76, u"Delete"},
    {77, u"End"},
    {78, u"Page Down"},
    {79, u"Right"},
    {80, u"Left"},
    {81, u"Down"},
    {82, u"Up"},
    {83, u"Num"},
    {84, u"//"},
    {85, u"Num *"},
    {86, u"Num -"},
    {87, u"Num +"},
    {99, u"Num Del"},
    {101, u"Menu"},
    {175, u"Fn"},
    {224, u"Ctrl"},
    {228, u"Ctrl"},
    {225, u"LShift"},
    {226, u"Alt"},
    {230, u"Alt"},
    {227, u"LWin"},
    {229, u"RShift"},
    {231, u"RWin"},
});

// Names of the usages that come in runs: letters, digits, function keys, keypad.
constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Starts at 1 and ends with 0, following the usages 30 to 39.
constexpr std::array<std::u16string_view, 10> kDigits = {u"1", u"2", u"3", u"4", u"5",
                                                         u"6", u"7", u"8", u"9", u"0"};
constexpr std::array<std::u16string_view, 12> kFunctionKeys = {
    u"F1", u"F2", u"F3", u"F4", u"F5", u"F6", u"F7", u"F8", u"F9", u"F10", u"F11", u"F12"};
// Same order as kDigits, for usages 89 to 98.
constexpr std::array<std::u16string_view, 10> kKeypadDigits = {
    u"Num 1", u"Num 2", u"Num 3", u"Num 4", u"Num 5",
    u"Num 6", u"Num 7", u"Num 8", u"Num 9", u"Num 0"};

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

} // namespace

// The ranges and the table do not overlap, so the order of the tests does not affect the result.
// Letter C, code 67, gives 67 - 61 = 6.
int32_t VirtualKeyToUsage(int32_t virtualKey) {
    if (InRange(virtualKey, 65, 90)) {
        return virtualKey - 61;
    }
    if (InRange(virtualKey, 49, 57)) {
        return virtualKey - 19;
    }
    // Digit 0 comes before 1 among virtual keys but after 9 among usages, so it needs its own
    // case.
    if (virtualKey == 48) {
        return 39;
    }
    if (InRange(virtualKey, 112, 123)) {
        return virtualKey - 54;
    }
    // F13 to F24 continue at usage 104, not directly after F12 at 69.
    if (InRange(virtualKey, 124, 135)) {
        return virtualKey - 20;
    }
    if (InRange(virtualKey, 97, 105)) {
        return virtualKey - 8;
    }
    if (virtualKey == 96) {
        return 98;
    }
    if (InRange(virtualKey, 136, 139)) {
        return virtualKey;
    }
    for (const CodePair& pair : kSingleKeys) {
        if (pair.from == virtualKey) {
            return pair.to;
        }
    }
    return 0;
}

// Usage 224 gives 1 and 231 gives 128. Other usages come back unchanged, which lets EncodeKey pass
// any key through here.
int32_t UsageToModifierBit(int32_t usage) {
    if (InRange(usage, 224, 231)) {
        return 1 << (usage - 224);
    }
    return usage;
}

// Names are not unique: both Ctrl keys share one, as do usages 40 and 88, so a name cannot be
// turned back into a usage.
std::u16string_view KeyName(int32_t usage) {
    if (InRange(usage, 4, 29)) {
        return kLetters.substr(static_cast<size_t>(usage - 4), 1);
    }
    if (InRange(usage, 30, 39)) {
        return kDigits[static_cast<size_t>(usage - 30)];
    }
    if (InRange(usage, 58, 69)) {
        return kFunctionKeys[static_cast<size_t>(usage - 58)];
    }
    if (InRange(usage, 89, 98)) {
        return kKeypadDigits[static_cast<size_t>(usage - 89)];
    }
    for (const UsageName& entry : kNamedKeys) {
        if (entry.usage == usage) {
            return entry.name;
        }
    }
    // Usages without a name, such as 50, 100 or 104, end here.
    return {};
}

} // namespace tq
