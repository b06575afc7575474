// A key as the controls see it: the keys they act on by name, the
// modifiers, and the typed character. Qt-free, so page kinds can react to
// keys through MControl::OnKey.
#pragma once

namespace Tessel {

enum class Key {
    kOther,
    kSpace,
    kReturn, // Return and the keypad's Enter
    kEscape,
    kTab,
    kBacktab, // Shift+Tab
    kLeft,
    kRight,
    kUp,
    kDown,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kF2,
    kF4,
    kDelete,
    kBackspace,
};

struct KeyPress {
    Key key = Key::kOther;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // Held down: the system repeats the press.
    bool repeat = false;
    // The character typed, 0 when none.
    char16_t text = 0;

    // The key alone, without Ctrl or Alt (Shift may be held).
    bool Plain(Key k) const { return key == k && !ctrl && !alt; }
    // The step an arrow key moves a value or a choice: -1, +1, or 0 for any
    // other key. Left and Up go back, Right and Down forward.
    int ArrowStep() const {
        if (ctrl || alt)
            return 0;
        if (key == Key::kLeft || key == Key::kUp)
            return -1;
        if (key == Key::kRight || key == Key::kDown)
            return 1;
        return 0;
    }
    // The item a choice key (an arrow, Home, End) picks among count items
    // from current; -1 for any other key.
    int ChoiceIn(int current, int count) const {
        if (count <= 0)
            return -1;
        if (const int step = ArrowStep()) {
            const int next = current + step;
            return next < 0 ? 0 : next >= count ? count - 1 : next;
        }
        if (Plain(Key::kHome))
            return 0;
        if (Plain(Key::kEnd))
            return count - 1;
        return -1;
    }
};

} // namespace Tessel
