// Typed text on an X11 display: each character is put on a spare keycode of
// the keyboard mapping and pressed and released through the XTest extension,
// so it reaches the focused window whatever the keyboard layout holds.
#pragma once

#include "platform/TextOutput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tq {

class X11TextOutput final : public TextOutput {
public:
    // Connects to the display named by DISPLAY.
    X11TextOutput();
    // Connects to the named display (":1"); an empty name means DISPLAY.
    explicit X11TextOutput(const std::string& displayName);
    // Gives the keycodes it borrowed back to the keyboard mapping.
    ~X11TextOutput() override;
    X11TextOutput(const X11TextOutput&) = delete;
    X11TextOutput& operator=(const X11TextOutput&) = delete;

    // False without a display or without the XTest extension; every
    // SendUnit fails then.
    [[nodiscard]] bool IsAvailable() const;

    // A high surrogate is kept (true) until its low surrogate arrives; the
    // pair is typed as one character then. A lone surrogate, a control
    // character other than newline and tab, or a full keyboard mapping
    // (no spare keycode) is refused.
    bool SendUnit(char16_t unit) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The keysym that types a code point: Latin-1 keysyms for U+0020..U+007E and
// U+00A0..U+00FF, Return for a newline, Tab for a tab, the Unicode keysym
// (0x01000000 + code point) above U+00FF; 0 for anything else.
[[nodiscard]] uint32_t KeysymForCodePoint(char32_t codePoint);

} // namespace tq
