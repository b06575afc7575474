// Typing text into whatever window has the keyboard focus, one UTF-16 unit
// at a time. The keystrokes go through a TextOutput so the system's input
// injection can be swapped for a recorder.
#pragma once

#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Presses and releases the key that types one UTF-16 unit, as one
    // injection. False when the system refused it.
    virtual bool SendUnit(char16_t unit) = 0;
};

// Types text without its carriage returns: one SendUnit per UTF-16 unit (a
// character beyond the Basic Multilingual Plane is its two surrogates), each
// followed by a 10 ms pause so the receiving window keeps up. Returns the
// number of units the output accepted.
size_t TypeText(TextOutput& output, Clock& clock, std::u16string_view text);

// Pause after each typed unit.
inline constexpr uint32_t kTypePauseMs = 10;

// Keeps every unit it is sent, with the clock's time at that moment.
class RecordingTextOutput final : public TextOutput {
public:
    struct Keystroke {
        char16_t unit;
        uint64_t atMs;
    };

    explicit RecordingTextOutput(Clock& clock) : clock_(clock) {}
    bool SendUnit(char16_t unit) override;
    [[nodiscard]] std::vector<Keystroke> Keystrokes() const;
    // The units sent so far, as one text.
    [[nodiscard]] std::u16string Typed() const;
    // Makes every later SendUnit fail (nothing is recorded then).
    void SetRefusing(bool refusing);

private:
    Clock& clock_;
    mutable std::mutex mutex_;
    std::vector<Keystroke> keystrokes_;
    bool refusing_ = false;
};

} // namespace tq
