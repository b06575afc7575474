// Decoded keyboard and mouse-button input, as the key capture fields and the
// macro recorder hear it: the reader turns what the system reports into an
// InputEvent with a Windows virtual-key code (or a button bit) and a name,
// and suppresses the auto-repeat of held keys.
#pragma once
#include <cstdint>
#include <string>

namespace tq {

enum class InputKind : int32_t { Ignore = 0, Mouse = 1, Keyboard = 2, Other = 3 };

struct InputEvent {
    InputKind kind = InputKind::Ignore;
    bool up = false;     // false: pressed
    int32_t code = 0;    // virtual-key code, or the button bit (1 LB, 2 RB, 4 MB, 8, 16)
    std::u16string name; // "A", "LShift", "REnter", "LB", ...; empty for moves and wheel
};

// Receives decoded events on the user-interface thread.
class RawInputSink {
public:
    virtual ~RawInputSink() = default;
    virtual void OnInput(const InputEvent& event) = 0;
};

} // namespace tq
