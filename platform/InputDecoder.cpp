/*
 * Turns raw key and button codes into input events that carry a kind, an up flag, a code and a
 * display name. An evdev code is first mapped to a virtual-key code, which then picks the name
 * from a table built on first use. Key events also pass through the decoder's set of held keys,
 * which tells a first press from auto-repeat, so presses and releases must reach the same decoder
 * in order. Mouse buttons use bit codes and leave that set alone.
 */
#include "platform/InputDecoder.h"

#include "platform/Text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace tq {
namespace {

// evdev key code -> virtual-key code, by the key's place on the keyboard.
constexpr std::pair<uint16_t, uint8_t> kEvdevToVirtualKey[] = {
    {1, 27},    {2, '1'},   {3, '2'},   {4, '3'},   {5, '4'},   {6, '5'},   {7, '6'},   {8, '7'},
    {9, '8'},   {10, '9'},  {11, '0'},  {12, 189},  {13, 187},  {14, 8},    {15, 9},    {16, 'Q'},
    {17, 'W'},  {18, 'E'},  {19, 'R'},  {20, 'T'},  {21, 'Y'},  {22, 'U'},  {23, 'I'},  {24, 'O'},
    {25, 'P'},  {26, 219},  {27, 221},  {28, 13},   {29, 162},  {30, 'A'},  {31, 'S'},  {32, 'D'},
    {33, 'F'},  {34, 'G'},  {35, 'H'},  {36, 'J'},  {37, 'K'},  {38, 'L'},  {39, 186},  {40, 222},
    {41, 192},  {42, 160},  {43, 220},  {44, 'Z'},  {45, 'X'},  {46, 'C'},  {47, 'V'},  {48, 'B'},
    {49, 'N'},  {50, 'M'},  {51, 188},  {52, 190},  {53, 191},  {54, 161},  {55, 106},  {56, 164},
    {57, 32},   {58, 20},   {59, 112},  {60, 113},  {61, 114},  {62, 115},  {63, 116},  {64, 117},
    {65, 118},  {66, 119},  {67, 120},  {68, 121},  {69, 144},  {70, 145},  {71, 103},  {72, 104},
    {73, 105},  {74, 109},  {75, 100},  {76, 101},  {77, 102},  {78, 107},  {79, 97},   {80, 98},
    {81, 99},   {82, 96},   {83, 110},  {86, 226},  {87, 122},  {88, 123},  {96, 108},  {97, 163},
    {98, 111},  {99, 44},   {100, 165}, {102, 36},  {103, 38},  {104, 33},  {105, 37},  {106, 39},
    {107, 35},  {108, 40},  {109, 34},  {110, 45},  {111, 46},  {119, 19},  {125, 91},  {126, 92},
    {127, 93},  {183, 124}, {184, 125}, {185, 126}, {186, 127}, {187, 128}, {188, 129}, {189, 130},
    {190, 131}, {191, 132}, {192, 133}, {193, 134}, {194, 135},
};

// Names that are not the key's own character.
constexpr std::pair<uint8_t, std::u16string_view> kNames[] = {
    {8, u"Backspace"},     {9, u"Tab"},       {13, u"Enter"},   {19, u"Pause"},
    {20, u"Caps Lock"},    {27, u"Esc"},      {32, u"Space"},   {33, u"Page Up"},
    {34, u"Page Down"},    {35, u"End"},      {36, u"Home"},    {37, u"Left"},
    {38, u"Up"},           {39, u"Right"},    {40, u"Down"},    {44, u"Print Screen"},
    {45, u"Insert"},       {46, u"Delete"},   {91, u"LWin"},    {92, u"RWin"},
    {93, u"Application"},  {106, u"Num *"},   {107, u"Num +"},  {108, u"REnter"},
    {109, u"Num -"},       {110, u"Num Del"}, {111, u"Num /"},  {144, u"Num Lock"},
    {145, u"Scroll Lock"}, {160, u"LShift"},  {161, u"RShift"}, {162, u"LCtrl"},
    {163, u"RCtrl"},       {164, u"LAlt"},    {165, u"RAlt"},   {186, u";"},
    {187, u"="},           {188, u","},       {189, u"-"},      {190, u"."},
    {191, u"/"},           {192, u"`"},       {219, u"["},      {220, u"\\"},
    {221, u"]"},           {222, u"'"},       {226, u"\\"},
};

// "0".."9", "A".."Z", "Num 0".."Num 9", "F1".."F24", built once.
struct GeneratedNames {
    // Indexed by virtual-key code; an entry that nothing fills stays empty, which callers see as a
    // key without a name.
    std::array<std::u16string, 256> byCode;
    GeneratedNames() {
        for (int c = '0'; c <= '9'; ++c) {
            byCode[c] = std::u16string(1, static_cast<char16_t>(c));
            // The number pad digits start at 96, so '5' also fills entry 101 with "Num 5".
            byCode[96 + c - '0'] = u"Num " + byCode[c];
        }
        for (int c = 'A'; c <= 'Z'; ++c) {
            byCode[c] = std::u16string(1, static_cast<char16_t>(c));
        }
        // F1 is 112 and F24 is 135. Evdev code 183, for example, maps to 124, which is 111 + 13
        // and so reads "F13".
        for (int f = 1; f <= 24; ++f) {
            const std::string text = "F" + std::to_string(f);
            byCode[111 + f] = std::u16string(text.begin(), text.end());
        }
        for (const auto& [code, name] : kNames) {
            byCode[code] = std::u16string(name);
        }
    }
};

// Built on the first call and kept until the program exits, so views into its strings stay valid
// after the call returns.
const GeneratedNames& Names() {
    static const GeneratedNames names;
    return names;
}

// Prints only when the variable is set and not empty; it is looked up again on every call.
void Trace(std::u16string_view name) {
    const char* trace = std::getenv(kInputTraceVariable);
    if (trace != nullptr && *trace != '\0') {
        std::fprintf(stderr, "input_text: %s \n", ToUtf8(name).c_str());
    }
}

} // namespace

// A linear search of the table; 0 means the key is not in it, and DecodeVirtualKey relies on that
// value.
int32_t VirtualKeyOfEvdev(uint32_t evdevCode) {
    for (const auto& [evdev, virtualKey] : kEvdevToVirtualKey) {
        if (evdev == evdevCode) {
            return virtualKey;
        }
    }
    return 0;
}

std::u16string_view VirtualKeyName(int32_t virtualKey) {
    // Keeps the array index within 1 to 255.
    if (virtualKey <= 0 || virtualKey > 255) {
        return {};
    }
    return Names().byCode[static_cast<size_t>(virtualKey)];
}

// X11 counts the middle button as 2 and the right as 3, while the bits here are 2 for right and 4
// for middle, so the two cross over. Other buttons, such as the wheel's 4 to 7, give 0.
int32_t ButtonBitOfX11Button(uint32_t button) {
    switch (button) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 3:
        return 2;
    case 8:
        return 8;
    case 9:
        return 16;
    default:
        return 0;
    }
}

// After this, a key that is still down counts as a new press at its next down event.
void InputDecoder::Reset() {
    held_.clear();
}

InputEvent InputDecoder::DecodeEvdevKey(uint32_t evdevCode, bool up) {
    return DecodeVirtualKey(VirtualKeyOfEvdev(evdevCode), up);
}

InputEvent InputDecoder::DecodeVirtualKey(int32_t virtualKey, bool up) {
    InputEvent event{InputKind::Keyboard, up, virtualKey,
                     std::u16string(VirtualKeyName(virtualKey))};
    // All unknown keys share code 0, so holding it would make a second unknown key look like
    // auto-repeat of the first.
    if (virtualKey == 0) {
        return event; // a key we do not know: no name, nothing held
    }
    // A release is reported even when its press was never seen. A press whose insert finds the
    // code already present is a repeat: only the kind changes, and the event keeps its code and
    // name.
    if (up) {
        held_.erase(virtualKey);
    } else if (!held_.insert(virtualKey).second) {
        event.kind = InputKind::Ignore; // auto-repeat of a held key
    }
    Trace(event.name);
    return event;
}

// Expects exactly one bit. Anything else, such as 3 for two buttons together, comes back as a
// Mouse event with code 0 and no name.
InputEvent InputDecoder::DecodeButton(int32_t buttonBit, bool up) const {
    InputEvent event{InputKind::Mouse, up, buttonBit, {}};
    switch (buttonBit) {
    case 1:
        event.name = u"LB";
        break;
    case 2:
        event.name = u"RB";
        break;
    case 4:
        event.name = u"MB";
        break;
    case 8:
        event.name = u"Backward";
        break;
    case 16:
        event.name = u"Forward";
        break;
    default:
        event.code = 0;
        break;
    }
    return event;
}

} // namespace tq
