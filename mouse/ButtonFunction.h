// The button function model: the buttons of the mouse, the function types a
// ButtonBinding's macro_type holds, and the tables behind the multimedia and
// system-shortcut functions. A button without a stored binding performs its
// default function.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tq {

// The 4-byte code under which the mouse keeps a button's function.
using ButtonCode = std::array<uint8_t, 4>;

// ButtonBinding::macro_type. Types 4, 10 and 11 come only from codes read
// back from the mouse; any other value (0, 13, 14, 18, above 27) is no function.
namespace FunctionType {
inline constexpr int32_t LeftClick = 1;
inline constexpr int32_t MiddleClick = 2;
inline constexpr int32_t RightClick = 3;
inline constexpr int32_t DoubleClick = 4;
inline constexpr int32_t Forward = 5;  // mouse button 5
inline constexpr int32_t Backward = 6; // mouse button 4
inline constexpr int32_t WheelUp = 7;
inline constexpr int32_t WheelDown = 8;
inline constexpr int32_t Device55 = 9; // device functions of group 0x21
inline constexpr int32_t DeviceAA = 10;
inline constexpr int32_t Device61 = 11;
inline constexpr int32_t Device62 = 12;
inline constexpr int32_t DpiUp = 15;
inline constexpr int32_t DpiDown = 16;
inline constexpr int32_t DpiCycle = 17;
inline constexpr int32_t DeviceF0_1 = 19; // device functions of group F0-02
inline constexpr int32_t DeviceF0_2 = 20;
inline constexpr int32_t DeviceF0_3 = 21;
inline constexpr int32_t Key = 22;            // macro_value: key usage, macro_value2: modifier bits
inline constexpr int32_t Macro = 23;          // macro_value: macro_id
inline constexpr int32_t Disabled = 24;       // macro_value 1
inline constexpr int32_t Multimedia = 25;     // macro_value 1 to 8
inline constexpr int32_t SystemShortcut = 26; // macro_value 1 to 13
inline constexpr int32_t Emoji = 27;          // macro_value: emoji number 1 to 109
} // namespace FunctionType

// One physical button: its key_code, the digit the key page prints beside
// its selector, and its default function with that function's label number.
struct PhysicalButton {
    int32_t keyCode;
    std::u16string_view pageLabel;
    int32_t defaultType;
    int32_t defaultLabel;
};

inline constexpr std::array<PhysicalButton, 8> kPhysicalButtons = {{
    {1, u"1", FunctionType::LeftClick, 121},
    {2, u"2", FunctionType::RightClick, 122},
    {3, u"3", FunctionType::MiddleClick, 123},
    {4, u"4", FunctionType::Forward, 124},
    {5, u"5", FunctionType::Backward, 125},
    {6, u"8", FunctionType::Device55, 90},
    {7, u"6", FunctionType::WheelUp, 127},
    {8, u"7", FunctionType::WheelDown, 128},
}};

// The ninth key-table slot has no selector and no default; only a read of
// the mouse creates a binding for it.
inline constexpr int32_t kReadBackOnlyKey = 9;

// A function whose button code is fixed (types 1 to 12, 15 to 17, 19 to 21).
// Label 0: the function has no text of its own.
struct FixedFunction {
    int32_t type;
    ButtonCode code;
    int32_t label;
};

inline constexpr std::array<FixedFunction, 18> kFixedFunctions = {{
    {FunctionType::LeftClick, {0x20, 0x01, 0x00, 0x00}, 121},
    {FunctionType::MiddleClick, {0x20, 0x04, 0x00, 0x00}, 123},
    {FunctionType::RightClick, {0x20, 0x02, 0x00, 0x00}, 122},
    {FunctionType::DoubleClick, {0x20, 0x01, 0x02, 0x00}, 126},
    {FunctionType::Forward, {0x20, 0x10, 0x00, 0x00}, 124},
    {FunctionType::Backward, {0x20, 0x08, 0x00, 0x00}, 125},
    {FunctionType::WheelUp, {0x21, 0x38, 0x01, 0x00}, 127},
    {FunctionType::WheelDown, {0x21, 0x38, 0xFF, 0x00}, 128},
    {FunctionType::Device55, {0x21, 0x55, 0x00, 0x00}, 90},
    {FunctionType::DeviceAA, {0x21, 0xAA, 0x00, 0x00}, 91},
    {FunctionType::Device61, {0x21, 0x61, 0x00, 0x00}, 156},
    {FunctionType::Device62, {0x21, 0x62, 0x00, 0x00}, 0},
    {FunctionType::DpiUp, {0xF0, 0x01, 0x01, 0x00}, 150},
    {FunctionType::DpiDown, {0xF0, 0x01, 0x02, 0x00}, 151},
    {FunctionType::DpiCycle, {0xF0, 0x01, 0x03, 0x00}, 152},
    {FunctionType::DeviceF0_1, {0xF0, 0x02, 0x01, 0x00}, 153},
    {FunctionType::DeviceF0_2, {0xF0, 0x02, 0x02, 0x00}, 154},
    {FunctionType::DeviceF0_3, {0xF0, 0x02, 0x03, 0x00}, 155},
}};

// Label number of the disabled function.
inline constexpr int32_t kDisabledLabel = 162;

// Multimedia functions (type 25): a HID Consumer page usage.
struct MultimediaFunction {
    int32_t value;
    uint16_t usage;
    int32_t label;
    bool inDialog;
};

inline constexpr std::array<MultimediaFunction, 8> kMultimediaFunctions = {{
    {1, 0x0183, 178, false}, // media player
    {2, 0x00CD, 179, true},  // play/pause
    {3, 0x00B7, 182, true},  // stop
    {4, 0x00B6, 180, true},  // previous track
    {5, 0x00B5, 181, true},  // next track
    {6, 0x00E9, 175, true},  // volume up
    {7, 0x00EA, 176, true},  // volume down
    {8, 0x00E2, 177, true},  // mute
}};

// System shortcuts (type 26): a consumer usage or a key with modifiers.
struct SystemShortcut {
    int32_t value;
    ButtonCode code;
    int32_t label;
    bool inDialog;
};

inline constexpr std::array<SystemShortcut, 13> kSystemShortcuts = {{
    {1, {0x30, 0x6F, 0x00, 0x00}, 185, true},  // display brightness up
    {2, {0x30, 0x70, 0x00, 0x00}, 186, true},  // display brightness down
    {3, {0x30, 0x92, 0x01, 0x00}, 187, true},  // calculator
    {4, {0x10, 0x08, 0x08, 0x00}, 189, true},  // Win + E
    {5, {0x10, 0x08, 0x07, 0x00}, 188, true},  // Win + D
    {6, {0x30, 0x23, 0x02, 0x00}, 190, true},  // browser home
    {7, {0x30, 0x8A, 0x01, 0x00}, 191, true},  // e-mail
    {8, {0x10, 0x00, 0x3E, 0x00}, 192, false}, // F5
    {9, {0x10, 0x04, 0x2B, 0x00}, 193, true},  // Alt + Tab
    {10, {0x10, 0x08, 0x46, 0x00}, 194, true}, // Win + Print Screen
    {11, {0x10, 0x01, 0x06, 0x00}, 31, true},  // Ctrl + C
    {12, {0x10, 0x01, 0x19, 0x00}, 32, true},  // Ctrl + V
    {13, {0x10, 0x01, 0x1B, 0x00}, 36, true},  // Ctrl + X
}};

// The assignment text of an emoji read back from the mouse, which does not
// say which name the user picked.
inline constexpr std::u16string_view kEmojiReadBackText = u"表情符号";

// The entries of a type or value, nullptr when there is none.
[[nodiscard]] const PhysicalButton* FindPhysicalButton(int32_t keyCode);
[[nodiscard]] const FixedFunction* FindFixedFunction(int32_t type);
[[nodiscard]] const MultimediaFunction* FindMultimediaFunction(int32_t value);
[[nodiscard]] const SystemShortcut* FindSystemShortcut(int32_t value);

} // namespace tq
