// Keyboard and mouse-button input of the whole X11 display, heard through
// the XInput 2 raw events of the root window: like an input sink, it hears
// keys and buttons meant for other programs too (a macro recording goes on
// while another window has the focus). Events are decoded by the rules of
// InputDecoder: the raw event's keycode is the hardware key (evdev + 8), so
// the keyboard layout plays no part.
#pragma once

#include "platform/InputDecoder.h"
#include "platform/RawInput.h"

#include <memory>
#include <string>
#include <vector>

namespace tq {

class X11InputReader {
public:
    // Connects to the named display (":1"); an empty name means DISPLAY.
    explicit X11InputReader(const std::string& displayName = {});
    ~X11InputReader();
    X11InputReader(const X11InputReader&) = delete;
    X11InputReader& operator=(const X11InputReader&) = delete;

    // False without a display or without XInput 2.
    [[nodiscard]] bool IsAvailable() const;
    // The connection's file descriptor, readable when events wait; -1 when
    // not available.
    [[nodiscard]] int Fd() const;
    // True once the connection to the display was lost (the server ended,
    // or the link to it broke). The program goes on: nothing more is heard,
    // what was read before stays, and the owner should stop watching Fd().
    [[nodiscard]] bool ConnectionLost() const;

    // Starts hearing raw key and button events, with no key held. A failing
    // selection is tried once more; false when that fails too.
    [[nodiscard]] bool Register();
    // Stops hearing; events already read are dropped.
    void Release();

    // Decodes every event waiting on the connection, without blocking.
    // Nothing while not registered.
    [[nodiscard]] std::vector<InputEvent> ReadPending();
    // The same after a round trip to the server, so every event it sent
    // before now is included.
    [[nodiscard]] std::vector<InputEvent> ReadAll();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tq
