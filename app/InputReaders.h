// The window's one input reader (a window has at most one; registering for a
// new sink first releases the old one). On an X11 display (not in a Wayland
// session, where XWayland hears X11 programs only) it hears the
// keys and buttons of the whole display through XInput 2 raw events, the
// connection watched on the user-interface thread; elsewhere (Wayland,
// offscreen, a display without XInput 2) only the key and button events of
// this program's own windows.
#pragma once

#include "platform/InputDecoder.h"
#include "platform/RawInput.h"

#include <functional>
#include <memory>
#include <string>

namespace Tessel {
class FdWatch;
class WindowInputHook;
struct WindowInputEvent;
} // namespace Tessel

namespace tq {

class X11InputReader;

class WindowInputReader {
public:
    // displayName: the X11 display to hear; empty means DISPLAY. It is used
    // only when the windows are on X11.
    explicit WindowInputReader(std::string displayName = {});
    ~WindowInputReader();
    WindowInputReader(const WindowInputReader&) = delete;
    WindowInputReader& operator=(const WindowInputReader&) = delete;

    // Events go to the sink, decoded, on the user-interface thread until
    // Release or the next Register.
    [[nodiscard]] bool Register(RawInputSink& sink);
    void Release();
    [[nodiscard]] bool IsRegistered() const { return sink_ != nullptr; }
    // True when the display's input is heard, not just this program's.
    [[nodiscard]] bool IsSystemWide() const;

    // Forces the fallback to the window's own events (tests, and displays
    // whose raw events must not be heard).
    void UseWindowEventsOnly() { windowEventsOnly_ = true; }
    // Called once the display's connection is lost: the reader goes on with
    // the window's own events (what was heard before stays with the sink).
    void SetConnectionLostNotice(std::function<void()> notice) {
        connectionLost_ = std::move(notice);
    }

private:
    void ReadDisplay();
    // The display's connection is gone: stop watching it and go on with the
    // window's own events.
    void DropDisplay();
    void HookWindowEvents();
    void OnWindowEvent(const Tessel::WindowInputEvent& input);
    void Deliver(const InputEvent& event) const;
    bool OpenDisplay() const;

    std::string displayName_;
    bool windowEventsOnly_ = false;
    // Opened on first use; a display that cannot be heard is not asked again.
    mutable bool displayTried_ = false;
    RawInputSink* sink_ = nullptr;
    InputDecoder decoder_;
    mutable std::unique_ptr<X11InputReader> display_;
    mutable std::unique_ptr<Tessel::FdWatch> watch_;
    std::unique_ptr<Tessel::FdWatch> retiredWatch_; // of a lost connection
    std::unique_ptr<Tessel::WindowInputHook> hook_;
    std::function<void()> connectionLost_;
};

} // namespace tq
