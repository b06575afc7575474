// What an input reader needs of the toolkit: this program's own key and
// mouse-button events (where the system offers no input of its own, as on
// Wayland or offscreen), a watch on a file descriptor, and which display the
// windows are on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Tessel {

// One key or button event that reached one of this program's windows.
struct WindowInputEvent {
    bool isKey = true;
    bool up = false;
    // Hardware key (evdev code) where the platform tells it, else 0.
    uint32_t evdevCode = 0;
    // Virtual-key code of the key at its US place, from the toolkit's key
    // (keypad keys with their keypad codes, Enter of the keypad as 108); 0
    // when unknown.
    int32_t virtualKey = 0;
    // Button bit: 1 left, 2 right, 4 middle, 8 back, 16 forward; 0 other.
    int32_t buttonBit = 0;
};

// While it lives, every key and button event of this program's windows is
// passed to the handler on the user-interface thread (before the window
// handles it).
class WindowInputHook {
public:
    explicit WindowInputHook(std::function<void(const WindowInputEvent&)> handler);
    ~WindowInputHook();
    WindowInputHook(const WindowInputHook&) = delete;
    WindowInputHook& operator=(const WindowInputHook&) = delete;

private:
    struct Filter;
    std::unique_ptr<Filter> filter_;
};

// While it lives, no key event reaches this program's controls (a hook
// still hears them first): a recording's keys are steps and must not work
// the window. Mouse events are not held back.
class WindowKeyBlock {
public:
    WindowKeyBlock();
    ~WindowKeyBlock();
    WindowKeyBlock(const WindowKeyBlock&) = delete;
    WindowKeyBlock& operator=(const WindowKeyBlock&) = delete;

private:
    struct Filter;
    std::unique_ptr<Filter> filter_;
};

// Calls onReadable on the user-interface thread whenever fd has data, while
// the watch lives and is enabled.
class FdWatch {
public:
    FdWatch(int fd, std::function<void()> onReadable);
    ~FdWatch();
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;
    void SetEnabled(bool enabled);

private:
    struct Notifier;
    std::unique_ptr<Notifier> notifier_;
};

// True when the windows are shown on an X11 display.
[[nodiscard]] bool IsX11Session();

} // namespace Tessel
