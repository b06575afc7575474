// The key tables shared by the button assignments and the macro upload: the
// conversion from the virtual-key codes the input reader reports to HID
// keyboard usages (page 7), the modifier bit of a modifier usage, and the name
// shown for a usage.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {

// Left-hand modifier bits of a HID keyboard report; the right-hand ones (16 to
// 128) are carried unchanged but get no text.
inline constexpr int32_t kModifierCtrl = 1;
inline constexpr int32_t kModifierShift = 2;
inline constexpr int32_t kModifierAlt = 4;
inline constexpr int32_t kModifierWin = 8;

// Virtual-key code to HID keyboard usage; 0 for a code without a usage.
// 108 is the keypad Enter as the input reader reports it, 254 the Fn key;
// 301, 302 and 666 are codes of our own that no key produces.
[[nodiscard]] int32_t VirtualKeyToUsage(int32_t virtualKey);

// Usage 224 to 231 (the eight modifier keys) to its modifier bit; every other
// usage is returned unchanged.
[[nodiscard]] int32_t UsageToModifierBit(int32_t usage);

// The name shown for a usage ("A", "F5", "Num 1", "Page Up" ...); empty for a
// usage without a name.
[[nodiscard]] std::u16string_view KeyName(int32_t usage);

} // namespace tq
