// The decode rules of the input reader, apart from where the input comes
// from: a hardware key (Linux evdev code) becomes the Windows virtual-key
// code of the key at that place on a US keyboard, whatever the layout, with
// left and right Shift, Ctrl and Alt and the keypad Enter told apart; keys
// and buttons get the names the key capture and the macro steps show; a held
// key's auto-repeat is dropped.
#pragma once

#include "platform/RawInput.h"

#include <cstdint>
#include <set>
#include <string_view>

namespace tq {

// Names the trace variable: when set (to anything but empty), every decoded
// key name goes to standard error as "input_text: NAME". Typed keys are
// never logged otherwise.
inline constexpr const char* kInputTraceVariable = "TQ2280VX_INPUT_TRACE";

// Virtual-key code of an evdev key code (KEY_A is 30); 0 for a key we do not
// know. Keypad keys always give the keypad codes (96 to 111, Enter 108).
[[nodiscard]] int32_t VirtualKeyOfEvdev(uint32_t evdevCode);

// The name of a virtual-key code as a US keyboard reads it ("A", "Enter",
// "Page Up", "Num 0", "F1", "LShift"); empty for a code without a name.
[[nodiscard]] std::u16string_view VirtualKeyName(int32_t virtualKey);

// Mouse-button bit (1 LB, 2 RB, 4 MB, 8 Backward, 16 Forward) of an X11
// button number (1 left, 2 middle, 3 right, 8 back, 9 forward); 0 for the
// wheel (4 to 7) and any other button.
[[nodiscard]] int32_t ButtonBitOfX11Button(uint32_t button);

class InputDecoder {
public:
    // Forgets the held keys (a new registration starts with none held).
    void Reset();

    // A key of the hardware, by evdev code.
    [[nodiscard]] InputEvent DecodeEvdevKey(uint32_t evdevCode, bool up);
    // A key whose virtual-key code is already known (the window's own key
    // events where no hardware code comes with them).
    [[nodiscard]] InputEvent DecodeVirtualKey(int32_t virtualKey, bool up);
    // A mouse button by its bit; bit 0 stands for a wheel step or a move and
    // gives a mouse event without a name.
    [[nodiscard]] InputEvent DecodeButton(int32_t buttonBit, bool up) const;

private:
    std::set<int32_t> held_;
};

} // namespace tq
