/*
 * Checks the translation between a button binding and the four-byte code of a mouse button, in
 * both directions. EncodeButton picks the first byte from the binding's type and fills the rest
 * from its value, modifier bits, key code or macro; DecodeButtonCode goes back from a slot and a
 * code to a binding, or to no value when the code has no function. Both take the macro list,
 * because a code holds a macro's position and a binding holds its id. The last test runs the two
 * against each other, so a change to one side's tables must be matched on the other.
 */
#include "mouse/ButtonCode.h"

#include "ButtonTestSupport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tq {
namespace {

using test::Code;
using test::Hex;

// value2 holds the modifier bits of a key binding. keyCode names the button being bound and
// changes the code only for type 24 in these tables, so the other cases leave it at 1.
ButtonBinding Binding(int32_t type, int32_t value, int32_t value2 = 0, int32_t keyCode = 1) {
    ButtonBinding binding;
    binding.profile = 1;
    binding.key_code = keyCode;
    binding.macro_type = type;
    binding.macro_value = value;
    binding.macro_value2 = value2;
    return binding;
}

// The encoder finds a macro by id and needs its play fields; the name matters only when decoding,
// where it becomes the binding's description.
MacroDefinition Macro(int32_t id, int32_t playType, int32_t playTimes, const char16_t* name = u"") {
    MacroDefinition macro;
    macro.macro_id = id;
    macro.name = name;
    macro.play_type = playType;
    macro.play_times = playTimes;
    return macro;
}

// The expected code is compared as text with the output of Hex, so it must be written as two-digit
// upper-case bytes with single spaces.
struct EncodeCase {
    const char* what;
    ButtonBinding binding;
    const char* code;
};

TEST(EncodeButton, FunctionsWithoutMacros) {
    // A key code is 10, modifier bits, usage, 00. A modifier key on its own moves into the bits:
    // usage 225 becomes bit 2 and leaves the usage byte 0. Type 24 depends on the button instead
    // of the value, and key codes 4 and 5 give 10 and 08, in line with the swapped side button
    // slots. Emoji numbers keep their low byte: 0x140 becomes 40. Values outside a table give a
    // code with zeros after the first byte.
    const EncodeCase cases[] = {
        {"double click", Binding(4, 1), "20 01 02 00"},
        {"wheel down", Binding(8, 1), "21 38 FF 00"},
        {"device function 62", Binding(12, 1), "21 62 00 00"},
        {"DPI cycle", Binding(17, 1), "F0 01 03 00"},
        {"key with Shift and Ctrl", Binding(22, 4, 3), "10 03 04 00"},
        {"Shift alone as modifier bits", Binding(22, 0, 2), "10 02 00 00"},
        {"LShift key alone", Binding(22, 225, 0), "10 02 00 00"},
        {"RWin key alone", Binding(22, 231, 0), "10 80 00 00"},
        {"LShift key with Ctrl", Binding(22, 225, 1), "10 01 02 00"},
        {"right-hand bits carried", Binding(22, 4, 0x11), "10 11 04 00"},
        {"disabled left", Binding(24, 1, 0, 1), "00 01 00 00"},
        {"disabled forward", Binding(24, 1, 0, 4), "00 10 00 00"},
        {"disabled backward", Binding(24, 1, 0, 5), "00 08 00 00"},
        {"disabled extra button", Binding(24, 1, 0, 6), "00 00 00 00"},
        {"disabled wheel up", Binding(24, 1, 0, 7), "00 38 01 00"},
        {"disabled wheel down", Binding(24, 1, 0, 8), "00 38 FF 00"},
        {"disabled key 9", Binding(24, 1, 0, 9), "00 21 AA 00"},
        {"media player", Binding(25, 1), "30 83 01 00"},
        {"mute", Binding(25, 8), "30 E2 00 00"},
        {"multimedia out of range", Binding(25, 9), "30 00 00 00"},
        {"browser home", Binding(26, 6), "30 23 02 00"},
        {"Win + E", Binding(26, 4), "10 08 08 00"},
        {"Ctrl + X", Binding(26, 13), "10 01 1B 00"},
        {"shortcut out of range", Binding(26, 0), "10 00 00 00"},
        {"emoji", Binding(27, 64), "50 40 00 00"},
        {"emoji number low byte", Binding(27, 0x140), "50 40 00 00"},
        {"type 0", Binding(0, 1), "00 00 00 00"},
        {"type 13", Binding(13, 1), "00 00 00 00"},
        {"type 18", Binding(18, 1), "00 00 00 00"},
        {"type 28", Binding(28, 1), "00 00 00 00"},
    };
    for (const EncodeCase& c : cases) {
        // The empty macro list is enough here, as no case is of type 23.
        EXPECT_EQ(Hex(EncodeButton(c.binding, {})), c.code) << c.what;
    }
}

TEST(EncodeButton, MacroPositionAndPlayMode) {
    // A macro code is 70, position in this list, play count, play mode. The ids are deliberately
    // unlike the positions, so an id written in place of a position would fail: id 12 sits at
    // position 2.
    const std::vector<MacroDefinition> image = {Macro(7, 0, 0),  Macro(9, 0, 5),  Macro(12, 1, 1),
                                                Macro(15, 2, 1), Macro(20, 0, 1), Macro(21, 0, 256),
                                                Macro(22, 0, -3)};
    // The count is held between 1 and 255: 0 and -3 become 01, and 256 becomes FF instead of
    // wrapping to 00. Play modes 1 and 2 are written as 02 and 03, mode 0 as 00. A missing macro
    // has count 00, which sets it apart from the macro at position 0, whose count is at least 1.
    const EncodeCase cases[] = {
        {"play count 0 plays once", Binding(23, 7), "70 00 01 00"},
        {"play count 5", Binding(23, 9), "70 01 05 00"},
        {"play mode 1", Binding(23, 12), "70 02 01 02"},
        {"play mode 2", Binding(23, 15), "70 03 01 03"},
        {"play count 1", Binding(23, 20), "70 04 01 00"},
        {"play count beyond a byte", Binding(23, 21), "70 05 FF 00"},
        {"negative play count plays once", Binding(23, 22), "70 06 01 00"},
        {"macro not in the image", Binding(23, 99), "70 00 00 00"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(Hex(EncodeButton(c.binding, image)), c.code) << c.what;
    }
}

// Positions run from 0 to 31. Id 32 sits at position 31, written 1F, and id 33 would need position
// 32, so it is encoded like a macro that is missing.
TEST(EncodeButton, NeverNamesAPositionBeyondTheImage) {
    std::vector<MacroDefinition> macros;
    for (int32_t id = 1; id <= 33; ++id) {
        macros.push_back(Macro(id, 0, 1));
    }
    EXPECT_EQ(Hex(EncodeButton(Binding(23, 32), macros)), "70 1F 01 00");
    EXPECT_EQ(Hex(EncodeButton(Binding(23, 33), macros)), "70 00 00 00");

    // A macro the caller left out of the image: the later ones move up.
    macros.erase(macros.begin() + 2);
    // Id 3 stood at index 2 and is gone, so it gets the missing-macro code. Id 4 moves from index
    // 3 to 2, and its code must follow: the list passed in has to be the one the image is built
    // from.
    EXPECT_EQ(Hex(EncodeButton(Binding(23, 3), macros)), "70 00 00 00");
    EXPECT_EQ(Hex(EncodeButton(Binding(23, 4), macros)), "70 02 01 00");
}

// For most functions desc is a label number kept as text; key bindings keep the joined key names
// and emoji a fixed word.
struct DecodeCase {
    const char* code;
    int32_t type;
    int32_t value;
    int32_t value2;
    const char* desc;
};

TEST(DecodeButtonCode, Functions) {
    // A key code is first matched against the system shortcuts: 08 with usage 08 becomes type 26
    // value 4, while 03 with usage 04 matches none and stays a type 22 key with its names as text.
    // Usage 32 (50) has no name, so its description is empty but the binding is still returned.
    // Bytes a function does not use are ignored, as in 21 61 07 07.
    const DecodeCase cases[] = {
        {"20 01 02 00", 4, 1, 0, "126"},
        {"20 01 05 00", 1, 1, 0, "121"},
        {"20 10 00 00", 5, 1, 0, "124"},
        {"20 08 00 00", 6, 1, 0, "125"},
        {"21 38 01 00", 7, 1, 0, "127"},
        {"21 AA 00 00", 10, 1, 0, "91"},
        {"21 61 07 07", 11, 1, 0, "156"},
        {"30 23 02 00", 26, 6, 0, "190"},
        {"30 83 01 00", 25, 1, 0, "178"},
        {"30 CD 05 00", 25, 2, 0, "179"}, // one-byte usages ignore byte 2
        {"30 6F 01 00", 26, 1, 0, "185"},
        {"30 8A 01 00", 26, 7, 0, "191"},
        {"10 03 04 00", 22, 4, 3, "Shift+ Ctrl + A"},
        {"10 02 00 00", 22, 0, 2, "Shift"},
        {"10 00 E1 00", 22, 225, 0, "LShift"},
        {"10 00 32 00", 22, 50, 0, ""},
        {"10 08 08 00", 26, 4, 0, "189"},
        {"10 08 07 00", 26, 5, 0, "188"},
        {"10 04 2B 00", 26, 9, 0, "193"},
        {"10 01 1B 00", 26, 13, 0, "36"},
        {"10 00 3E 00", 26, 8, 0, "192"},
        {"00 01 00 00", 24, 1, 0, "162"},
        {"00 21 AA 00", 24, 1, 0, "162"},
        {"50 40 00 00", 27, 64, 0, "表情符号"},
        {"F0 01 01 00", 15, 1, 0, "150"},
        {"F0 01 03 00", 17, 1, 0, "152"},
        {"F0 02 01 00", 19, 1, 0, "153"},
        {"F0 02 03 00", 21, 1, 0, "155"},
    };
    for (const DecodeCase& c : cases) {
        // Slot 0 and profile 3 are passed in, since a code carries neither; the profile is handed
        // through to the binding.
        const std::optional<ButtonBinding> binding = DecodeButtonCode(0, Code(c.code), 3, {});
        ASSERT_TRUE(binding.has_value()) << c.code;
        EXPECT_EQ(binding->macro_type, c.type) << c.code;
        EXPECT_EQ(binding->macro_value, c.value) << c.code;
        EXPECT_EQ(binding->macro_value2, c.value2) << c.code;
        EXPECT_EQ(ToUtf8(binding->macro_desc), c.desc) << c.code;
        EXPECT_EQ(binding->profile, 3) << c.code;
        EXPECT_EQ(binding->fn_layer, 0) << c.code;
    }
}

// No value means there is nothing to store. Some of these differ from a valid code in a single
// byte: 21 38 01 is wheel up, 21 38 02 is nothing. A first byte of 00 needs more than zeros after
// it to count as a disabled button.
TEST(DecodeButtonCode, SlotsAndCodesWithoutFunction) {
    const char* ignored[] = {"00 00 00 00", "FF FF 00 00", "FF FF FF FF", "FF 00 00 00",
                             "20 20 00 00", "21 38 02 00", "21 62 00 00", "30 92 00 00",
                             "30 00 00 00", "F0 01 04 00", "F0 03 01 00", "40 01 00 00"};
    for (const char* code : ignored) {
        EXPECT_FALSE(DecodeButtonCode(0, Code(code), 1, {}).has_value()) << code;
    }
}

TEST(DecodeButtonCode, SideButtonSlotsAreSwapped) {
    // Slots count from 0 and keys from 1, so a slot normally maps to slot + 1. Slots 3 and 4 are
    // crossed: slot 3 is key 5 and slot 4 is key 4.
    const int32_t keyOfSlot[] = {1, 2, 3, 5, 4, 6, 7, 8, 9};
    for (int slot = 0; slot < 9; ++slot) {
        const auto binding = DecodeButtonCode(slot, Code("20 01 00 00"), 1, {});
        ASSERT_TRUE(binding.has_value());
        EXPECT_EQ(binding->key_code, keyOfSlot[slot]) << "slot " << slot;
    }
}

TEST(DecodeButtonCode, MacroByPositionInTheImage) {
    const std::vector<MacroDefinition> image = {Macro(4, 0, 1, u"first"),
                                                Macro(8, 1, 1, u"second")};
    // Position 1 is the second macro, so the binding receives its id 8. The count 07 and mode 03
    // in the code differ from the stored macro and do not stop the match.
    const auto found = DecodeButtonCode(0, Code("70 01 07 03"), 1, image);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->macro_type, 23);
    EXPECT_EQ(found->macro_value, 8);
    EXPECT_EQ(found->macro_desc, u"second");

    // Position 2 is one past the end of a list of two. The result is still a macro binding, with
    // id 0 and no name, so the caller can tell this from a code without function.
    const auto missing = DecodeButtonCode(0, Code("70 02 01 00"), 1, image);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->macro_type, 23);
    EXPECT_EQ(missing->macro_value, 0);
    EXPECT_TRUE(missing->macro_desc.empty());
}

// Every function the program writes reads back as the same function.
TEST(ButtonCode, EncodedFunctionsDecodeToTheSameFunction) {
    std::vector<ButtonBinding> bindings;
    for (const FixedFunction& fixed : kFixedFunctions) {
        if (fixed.type != FunctionType::Device62) { // the mouse never reports it
            bindings.push_back(Binding(fixed.type, 1));
        }
    }
    for (const MultimediaFunction& function : kMultimediaFunctions) {
        bindings.push_back(Binding(25, function.value));
    }
    for (const SystemShortcut& shortcut : kSystemShortcuts) {
        bindings.push_back(Binding(26, shortcut.value));
    }
    // Key 6 is left out because its disabled code is 00 00 00 00, which decodes to no function and
    // would fail the round trip.
    for (const int32_t keyCode : {1, 2, 3, 4, 5, 7, 8, 9}) {
        bindings.push_back(Binding(24, 1, 0, keyCode));
    }
    // The key and its modifiers must not form a system shortcut, or the code would read back as
    // type 26. 0x0F sets the four left-hand modifier bits.
    bindings.push_back(Binding(22, 0x2C, 0x0F));
    bindings.push_back(Binding(27, 109));
    const std::vector<MacroDefinition> image = {Macro(5, 0, 3, u"m")};
    bindings.push_back(Binding(23, 5));

    for (const ButtonBinding& binding : bindings) {
        const ButtonCode code = EncodeButton(binding, image);
        // Everything is decoded as slot 0, so key_code is not compared: the button is not part of
        // the code. The same macro list goes to both calls, otherwise position and id would not
        // match.
        const auto decoded = DecodeButtonCode(0, code, 1, image);
        ASSERT_TRUE(decoded.has_value()) << "type " << binding.macro_type << " " << Hex(code);
        EXPECT_EQ(decoded->macro_type, binding.macro_type) << Hex(code);
        EXPECT_EQ(decoded->macro_value, binding.macro_value) << Hex(code);
        EXPECT_EQ(decoded->macro_value2, binding.macro_value2) << Hex(code);
    }
}

} // namespace
} // namespace tq
