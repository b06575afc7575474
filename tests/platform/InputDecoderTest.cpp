#include "platform/InputDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tq;

namespace {

TEST(InputDecoder, NamesOfVirtualKeys) {
    struct Case {
        int32_t code;
        std::u16string name;
    };
    const Case cases[] = {
        {65, u"A"},
        {90, u"Z"},
        {48, u"0"},
        {13, u"Enter"},
        {32, u"Space"},
        {33, u"Page Up"},
        {34, u"Page Down"},
        {96, u"Num 0"},
        {105, u"Num 9"},
        {112, u"F1"},
        {123, u"F12"},
        {135, u"F24"},
        {19, u"Pause"},
        {44, u"Print Screen"},
        {91, u"LWin"},
        {92, u"RWin"},
        {93, u"Application"},
        {108, u"REnter"},
        {144, u"Num Lock"},
        {160, u"LShift"},
        {161, u"RShift"},
        {162, u"LCtrl"},
        {163, u"RCtrl"},
        {164, u"LAlt"},
        {165, u"RAlt"},
        {186, u";"},
        {222, u"'"},
        {0, u""},
        {-1, u""},
        {256, u""},
        {7, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyName(c.code), c.name) << c.code;
    }
}

// Keys at their US places: the evdev code says where the key sits, never
// what the layout prints on it.
TEST(InputDecoder, EvdevCodesByPlace) {
    struct Case {
        uint32_t evdev;
        int32_t code;
    };
    const Case cases[] = {
        {16, 'Q'}, {44, 'Z'}, {11, '0'}, {96, 108}, {28, 13}, {83, 110}, {55, 106},
        {99, 44},  {119, 19}, {127, 93}, {86, 226}, {0, 0},   {240, 0},  {1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOfEvdev(c.evdev), c.code) << c.evdev;
    }
}

TEST(InputDecoder, RepeatSuppressionPerKey) {
    InputDecoder decoder;
    EXPECT_EQ(decoder.DecodeVirtualKey(65, false).kind, InputKind::Keyboard);
    EXPECT_EQ(decoder.DecodeVirtualKey(66, false).kind, InputKind::Keyboard);
    EXPECT_EQ(decoder.DecodeVirtualKey(65, false).kind, InputKind::Ignore);
    EXPECT_EQ(decoder.DecodeVirtualKey(65, true).kind, InputKind::Keyboard);
    EXPECT_EQ(decoder.DecodeVirtualKey(66, false).kind, InputKind::Ignore);
    EXPECT_EQ(decoder.DecodeVirtualKey(65, false).kind, InputKind::Keyboard);
    decoder.Reset();
    EXPECT_EQ(decoder.DecodeVirtualKey(66, false).kind, InputKind::Keyboard);
    // An unknown key is a keyboard event without a name and is never held.
    const InputEvent unknown = decoder.DecodeEvdevKey(240, false);
    EXPECT_EQ(unknown.kind, InputKind::Keyboard);
    EXPECT_TRUE(unknown.name.empty());
    EXPECT_EQ(decoder.DecodeEvdevKey(240, false).kind, InputKind::Keyboard);
}

TEST(InputDecoder, ButtonsByX11Number) {
    InputDecoder decoder;
    struct Case {
        uint32_t x11;
        int32_t bit;
        std::u16string name;
    };
    const Case cases[] = {{1, 1, u"LB"},       {2, 4, u"MB"}, {3, 2, u"RB"}, {8, 8, u"Backward"},
                          {9, 16, u"Forward"}, {4, 0, u""},   {7, 0, u""},   {10, 0, u""}};
    for (const Case& c : cases) {
        const InputEvent e = decoder.DecodeButton(ButtonBitOfX11Button(c.x11), true);
        EXPECT_EQ(e.kind, InputKind::Mouse) << c.x11;
        EXPECT_TRUE(e.up);
        EXPECT_EQ(e.code, c.bit) << c.x11;
        EXPECT_EQ(e.name, c.name) << c.x11;
    }
}

// Typed keys reach the debug output only when the trace variable is set.
TEST(InputDecoder, TraceOnlyWithTheVariable) {
    InputDecoder decoder;
    unsetenv(kInputTraceVariable);
    ::testing::internal::CaptureStderr();
    (void)decoder.DecodeVirtualKey(65, false);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    setenv(kInputTraceVariable, "1", 1);
    ::testing::internal::CaptureStderr();
    (void)decoder.DecodeVirtualKey(33, true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "input_text: Page Up \n");
    unsetenv(kInputTraceVariable);
}

} // namespace
