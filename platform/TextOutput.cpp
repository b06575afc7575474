/*
 * Types a text unit by unit through a TextOutput, pausing on the Clock after each, and offers an
 * output that records keystrokes under a mutex instead of injecting them.
 */
#include "platform/TextOutput.h"

#include <string>

namespace tq {

size_t TypeText(TextOutput& output, Clock& clock, std::u16string_view text) {
    size_t accepted = 0;
    for (const char16_t unit : text) {
        if (unit == u'\r') {
            continue;
        }
        if (output.SendUnit(unit)) {
            ++accepted;
        }
        // A refused unit gets its pause too, and the rest of the text is still sent.
        clock.SleepMs(kTypePauseMs);
    }
    return accepted;
}

bool RecordingTextOutput::SendUnit(char16_t unit) {
    const uint64_t now = clock_.NowMs();
    std::lock_guard lock(mutex_);
    if (refusing_) {
        return false;
    }
    keystrokes_.push_back({unit, now});
    return true;
}

std::vector<RecordingTextOutput::Keystroke> RecordingTextOutput::Keystrokes() const {
    std::lock_guard lock(mutex_);
    // Copied while the lock is held, so later keystrokes don't touch the caller's list.
    return keystrokes_;
}

std::u16string RecordingTextOutput::Typed() const {
    std::lock_guard lock(mutex_);
    std::u16string text;
    for (const Keystroke& keystroke : keystrokes_) {
        text += keystroke.unit;
    }
    return text;
}

void RecordingTextOutput::SetRefusing(bool refusing) {
    std::lock_guard lock(mutex_);
    refusing_ = refusing;
}

} // namespace tq
