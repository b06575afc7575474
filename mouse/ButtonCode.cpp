/*
 * Turns a ButtonBinding into the mouse's 4-byte code and back; the first byte of a code selects
 * its group of functions. EncodeButton takes fixed codes straight from their table and composes
 * the others by type. DecodeButtonCode switches on the first byte and lets a helper match the next
 * two; the helper's type, value and label go into the binding through ApplyDecoded, while plain
 * keys, emoji and macros fill the binding directly. The DecodeButton overloads are the part that
 * uses the store. Macro codes hold list positions, so encoding and decoding must work with the
 * same macros in the same order.
 */
#include "mouse/ButtonCode.h"

#include "mouse/AssignmentText.h"
#include "mouse/EmojiTable.h"
#include "mouse/KeyCodes.h"
#include "mouse/MacroModel.h"
#include "platform/Text.h"
#include "store/DataStore.h"

#include <algorithm>
#include <vector>

namespace tq {

namespace {

// Keeps the low eight bits and drops the rest without an error, so 257 becomes 1. FitsButtonCode
// is the check that tells such values apart beforehand.
uint8_t Byte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// The code is 10, modifier bits, key usage, 0. Usage 6 with modifier bits 1 gives 10 01 06 00,
// which DecodeKeyboard reads back as system shortcut 11 because the bytes are the same.
ButtonCode EncodeKey(const ButtonBinding& binding) {
    ButtonCode code = {0x10, Byte(binding.macro_value2),
                       Byte(UsageToModifierBit(binding.macro_value)), 0};
    // A modifier key alone travels as its bit, not as a key.
    if (binding.macro_value2 == 0 && binding.macro_value >= 224 && binding.macro_value <= 231) {
        // Usage 225 alone becomes bit 2, giving 10 02 00 00.
        code[1] = Byte(UsageToModifierBit(binding.macro_value));
        code[2] = 0;
    }
    return code;
}

// Searches the image for the macro's id and sends its position, since the id itself is not part of
// the code. The third byte is a play count and the fourth a play mode: the macro at index 2 with 5
// plays gives 70 02 05 00.
ButtonCode EncodeMacro(const ButtonBinding& binding, std::span<const MacroDefinition> imageMacros) {
    ButtonCode code = {0x70, 0, 0, 0};
    const size_t positions = std::min(imageMacros.size(), static_cast<size_t>(kMaxMacros));
    for (size_t i = 0; i < positions; ++i) {
        const MacroDefinition& macro = imageMacros[i];
        if (macro.macro_id != binding.macro_value) {
            continue;
        }
        code[1] = static_cast<uint8_t>(i);
        // The two modes below keep this count of 1; only a counted macro replaces it.
        code[2] = 1;
        if (macro.play_type == PlayType::WhileHeld) {
            code[3] = 2;
        } else if (macro.play_type == PlayType::UntilPressedAgain) {
            code[3] = 3;
        } else {
            // Counts beyond one byte (only an imported file can hold them)
            // play as often as the byte allows instead of wrapping around.
            code[2] = static_cast<uint8_t>(std::clamp(macro.play_times, 1, kMaxPlayTimes));
        }
        // The first match decides, so a repeated macro_id further on has no effect.
        break;
    }
    return code;
}

// The first byte 0 marks the button as disabled and the following bytes depend on the button. For
// key codes 1 to 5, 7 and 8 they equal the bytes that follow the group byte in the button's
// default code: wheel up is 21 38 01 00, and disabled it is 00 38 01 00. Being nonzero, they keep
// DecodeButtonCode from taking the slot for an empty one.
ButtonCode EncodeDisabled(int32_t keyCode) {
    switch (keyCode) {
    case 1:
        return {0, 0x01, 0, 0};
    case 2:
        return {0, 0x02, 0, 0};
    case 3:
        return {0, 0x04, 0, 0};
    case 4:
        return {0, 0x10, 0, 0};
    case 5:
        return {0, 0x08, 0, 0};
    case 7:
        return {0, 0x38, 0x01, 0};
    case 8:
        return {0, 0x38, 0xFF, 0};
    case 9:
        return {0, 0x21, 0xAA, 0};
    default:
        return {0, 0, 0, 0};
    }
}

ButtonCode EncodeMultimedia(int32_t value) {
    const MultimediaFunction* function = FindMultimediaFunction(value);
    if (function == nullptr) {
        return {0x30, 0, 0, 0};
    }
    // The usage travels low byte first: 0x0183 becomes 30 83 01 00.
    return {0x30, Byte(function->usage), Byte(function->usage >> 8), 0};
}

ButtonCode EncodeSystemShortcut(int32_t value) {
    const SystemShortcut* shortcut = FindSystemShortcut(value);
    return shortcut == nullptr ? ButtonCode{0x10, 0, 0, 0} : shortcut->code;
}

// What a decoded code sets: type, first parameter and label number.
struct Decoded {
    int32_t type = 0;
    int32_t value = 0;
    int32_t label = 0;
};

// Shortcuts are tried before plain keys because both use group 0x10. A key binding with the same
// bytes as a shortcut therefore comes back as that shortcut.
std::optional<Decoded> DecodeKeyboard(uint8_t bits, uint8_t key) {
    for (const SystemShortcut& shortcut : kSystemShortcuts) {
        if (shortcut.code[0] == 0x10 && shortcut.code[1] == bits && shortcut.code[2] == key) {
            return Decoded{FunctionType::SystemShortcut, shortcut.value, shortcut.label};
        }
    }
    return std::nullopt; // a plain key, composed by the caller
}

std::optional<Decoded> DecodeMouseButton(uint8_t b1, uint8_t b2) {
    switch (b1) {
    case 0x01:
        // Double click differs from left click only in the third byte; any value other than 2
        // there counts as a left click.
        return b2 == 2 ? Decoded{FunctionType::DoubleClick, 1, 126}
                       : Decoded{FunctionType::LeftClick, 1, 121};
    case 0x02:
        return Decoded{FunctionType::RightClick, 1, 122};
    case 0x04:
        return Decoded{FunctionType::MiddleClick, 1, 123};
    case 0x08:
        return Decoded{FunctionType::Backward, 1, 125};
    case 0x10:
        return Decoded{FunctionType::Forward, 1, 124};
    default:
        return std::nullopt;
    }
}

std::optional<Decoded> DecodeGroup21(uint8_t b1, uint8_t b2) {
    // Both wheel directions share 0x38, so the third byte must be compared too. The functions in
    // the switch below are recognised by their second byte alone.
    if (b1 == 0x38 && b2 == 0x01) {
        return Decoded{FunctionType::WheelUp, 1, 127};
    }
    if (b1 == 0x38 && b2 == 0xFF) {
        return Decoded{FunctionType::WheelDown, 1, 128};
    }
    switch (b1) {
    case 0x55:
        return Decoded{FunctionType::Device55, 1, 90};
    case 0xAA:
        return Decoded{FunctionType::DeviceAA, 1, 91};
    case 0x61:
        return Decoded{FunctionType::Device61, 1, 156};
    default:
        return std::nullopt;
    }
}

std::optional<Decoded> DecodeConsumer(uint8_t b1, uint8_t b2) {
    // The one-byte usages are matched on their low byte alone.
    for (const MultimediaFunction& function : kMultimediaFunctions) {
        const bool oneByte = function.usage <= 0xFF;
        if (oneByte ? b1 == function.usage : (b1 | (b2 << 8)) == function.usage) {
            return Decoded{FunctionType::Multimedia, function.value, function.label};
        }
    }
    for (const SystemShortcut& shortcut : kSystemShortcuts) {
        if (shortcut.code[0] != 0x30) {
            continue;
        }
        // A zero third byte in the table marks a one-byte usage, and then b2 is not compared.
        // Calculator, 30 92 01 00, needs both bytes to match.
        const bool oneByte = shortcut.code[2] == 0;
        if (b1 == shortcut.code[1] && (oneByte || b2 == shortcut.code[2])) {
            return Decoded{FunctionType::SystemShortcut, shortcut.value, shortcut.label};
        }
    }
    return std::nullopt;
}

std::optional<Decoded> DecodeGroupF0(uint8_t b1, uint8_t b2) {
    if (b2 < 1 || b2 > 3) {
        return std::nullopt;
    }
    if (b1 == 0x01) {
        // Relies on the three types and their labels being numbered in the order of b2: F0 01 02
        // gives type 16 and label 151. Renumbering either one breaks this sum.
        return Decoded{FunctionType::DpiUp + (b2 - 1), 1, 150 + (b2 - 1)};
    }
    if (b1 == 0x02) {
        return Decoded{FunctionType::DeviceF0_1 + (b2 - 1), 1, 153 + (b2 - 1)};
    }
    return std::nullopt;
}

// The description is stored as the label's decimal number, such as "121", not as readable text.
// macro_value2 is left as it was.
void ApplyDecoded(ButtonBinding& binding, const Decoded& decoded) {
    binding.macro_type = decoded.type;
    binding.macro_value = decoded.value;
    binding.macro_desc = Format(u"%d", decoded.label);
}

} // namespace

bool FitsButtonCode(const ButtonBinding& binding) {
    const auto byte = [](int32_t v) { return v >= 0 && v <= 0xFF; };
    switch (binding.macro_type) {
    case FunctionType::Key:
        return byte(binding.macro_value) && byte(binding.macro_value2);
    case FunctionType::Emoji:
        // Compared in full width, before Byte() could fold a larger number into the valid range.
        return binding.macro_value >= 1 && binding.macro_value <= kEmojiCount;
    case FunctionType::Macro:
    case FunctionType::Disabled:
    case FunctionType::Multimedia:
    case FunctionType::SystemShortcut:
        // These types are accepted whatever their values, because their encoders return a code
        // even when a lookup finds nothing.
        return true;
    default:
        return FindFixedFunction(binding.macro_type) != nullptr;
    }
}

ButtonCode EncodeButton(const ButtonBinding& binding,
                        std::span<const MacroDefinition> imageMacros) {
    const int32_t type = binding.macro_type;
    // Types found in the table need none of the binding's values, so they are settled before the
    // switch.
    if (const FixedFunction* fixed = FindFixedFunction(type)) {
        return fixed->code;
    }
    switch (type) {
    case FunctionType::Key:
        return EncodeKey(binding);
    case FunctionType::Macro:
        return EncodeMacro(binding, imageMacros);
    case FunctionType::Disabled:
        // The code depends on which button is disabled, so this passes key_code and not
        // macro_value.
        return EncodeDisabled(binding.key_code);
    case FunctionType::Multimedia:
        return EncodeMultimedia(binding.macro_value);
    case FunctionType::SystemShortcut:
        return EncodeSystemShortcut(binding.macro_value);
    case FunctionType::Emoji:
        return {0x50, Byte(binding.macro_value), 0, 0};
    default:
        return {0, 0, 0, 0};
    }
}

int32_t KeyCodeOfSlot(int slot) {
    if (slot == 3) {
        return 5;
    }
    if (slot == 4) {
        return 4;
    }
    // Slot 0 gives key code 1 and slot 8 gives 9; only slots 3 and 4 leave this rule, giving 5 and
    // 4.
    return slot + 1;
}

std::optional<ButtonBinding> DecodeButtonCode(int slot, const ButtonCode& code, int32_t profile,
                                              std::span<const MacroDefinition> imageMacros) {
    const auto [b0, b1, b2, b3] = code;
    // All four bytes must be 0 for an empty slot, as a first byte of 0 alone means disabled. For
    // an unset slot the first two bytes are enough.
    if ((b0 == 0 && b1 == 0 && b2 == 0 && b3 == 0) || (b0 == 0xFF && b1 == 0xFF)) {
        return std::nullopt;
    }
    ButtonBinding binding;
    binding.profile = profile;
    binding.key_code = KeyCodeOfSlot(slot);

    std::optional<Decoded> decoded;
    switch (b0) {
    case 0x00:
        // Whatever follows the 0 is ignored: the button is already known from the slot.
        decoded = Decoded{FunctionType::Disabled, 1, kDisabledLabel};
        break;
    case 0x10:
        decoded = DecodeKeyboard(b1, b2);
        if (!decoded) {
            binding.macro_type = FunctionType::Key;
            binding.macro_value = b2;
            binding.macro_value2 = b1;
            // A key has no label number, so its text is composed here and ApplyDecoded is
            // bypassed.
            binding.macro_desc = MakeKeyText(b1, KeyName(b2));
            return binding;
        }
        break;
    case 0x20:
        decoded = DecodeMouseButton(b1, b2);
        break;
    case 0x21:
        decoded = DecodeGroup21(b1, b2);
        break;
    case 0x30:
        decoded = DecodeConsumer(b1, b2);
        break;
    case 0x50:
        binding.macro_type = FunctionType::Emoji;
        binding.macro_value = b1;
        binding.macro_desc = std::u16string(kEmojiReadBackText);
        return binding;
    case 0x70:
        binding.macro_type = FunctionType::Macro;
        // The position comes from the mouse and may lie past the end of the list. The play count
        // and mode in b2 and b3 are not read back; the binding refers to the macro by its id.
        if (b1 < imageMacros.size()) {
            binding.macro_value = imageMacros[b1].macro_id;
            binding.macro_desc = imageMacros[b1].name;
        }
        return binding;
    case 0xF0:
        decoded = DecodeGroupF0(b1, b2);
        break;
    default:
        break;
    }
    // Reached with nothing decoded for an unknown group byte as well as for a helper that found no
    // match.
    if (!decoded) {
        return std::nullopt;
    }
    ApplyDecoded(binding, *decoded);
    return binding;
}

bool DecodeButton(DataStore& store, int slot, const ButtonCode& code, int32_t profile,
                  std::span<const MacroDefinition> imageMacros) {
    const std::optional<ButtonBinding> binding = DecodeButtonCode(slot, code, profile, imageMacros);
    if (!binding) {
        return false;
    }
    const int32_t keyId = store.SaveBinding(*binding);
    // With both values 0 the save removes the row instead of writing one, so a key id of 0 is then
    // no failure.
    const bool deletesOnly = binding->macro_value == 0 && binding->macro_value2 == 0;
    return keyId != 0 || deletesOnly;
}

bool DecodeButton(DataStore& store, int slot, const ButtonCode& code, int32_t profile) {
    std::vector<MacroDefinition> macros;
    (void)store.ListMacros(macros);
    // Positions are taken as indexes into this list, so a stored macro missing from the mouse's
    // image would shift the later ones by one.
    return DecodeButton(store, slot, code, profile, macros);
}

} // namespace tq
