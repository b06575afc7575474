#include "app/InputReaders.h"

#include "platform/Session.h"
#include "ui/WindowInput.h"

#ifdef TQ_HAVE_XINPUT
#include "platform/X11InputReader.h"
#endif

#include <cstdio>
#include <utility>
#include <vector>

namespace tq {

#ifndef TQ_HAVE_XINPUT
// A build without libXi: the display is never heard.
class X11InputReader {
public:
    explicit X11InputReader(const std::string&) {}
    bool IsAvailable() const { return false; }
    bool ConnectionLost() const { return false; }
    int Fd() const { return -1; }
    bool Register() { return false; }
    void Release() {}
    std::vector<InputEvent> ReadPending() { return {}; }
    std::vector<InputEvent> ReadAll() { return {}; }
};
#endif

WindowInputReader::WindowInputReader(std::string displayName)
    : displayName_(std::move(displayName)) {}

WindowInputReader::~WindowInputReader() {
    Release();
}

bool WindowInputReader::OpenDisplay() const {
    if (!displayTried_) {
        displayTried_ = true;
        // Under XWayland the X input extension hears X11 programs only: a
        // Wayland session records this window's own input, and says so.
        if (!windowEventsOnly_ && Tessel::IsX11Session() && !IsWaylandSession()) {
            auto reader = std::make_unique<X11InputReader>(displayName_);
            if (reader->IsAvailable()) {
                display_ = std::move(reader);
                // Opened lazily from the const IsSystemWide too; the reader
                // itself is never const, and reading may drop the display.
                auto* self = const_cast<WindowInputReader*>(this);
                watch_ = std::make_unique<Tessel::FdWatch>(display_->Fd(),
                                                           [self] { self->ReadDisplay(); });
                watch_->SetEnabled(false);
            }
        }
    }
    return display_ != nullptr;
}

bool WindowInputReader::Register(RawInputSink& sink) {
    Release();
    retiredWatch_.reset();
    if (OpenDisplay() && display_->Register()) {
        sink_ = &sink;
        watch_->SetEnabled(true);
        return true;
    }
    // No display input to be had: this program's own events still reach us.
    sink_ = &sink;
    HookWindowEvents();
    return true;
}

void WindowInputReader::HookWindowEvents() {
    decoder_.Reset();
    hook_ = std::make_unique<Tessel::WindowInputHook>(
        [this](const Tessel::WindowInputEvent& input) { OnWindowEvent(input); });
}

// The display's events reach us on a connection of their own: what the
// server sent before the release (the key whose release ended a capture,
// already seen by the window) is still delivered.
void WindowInputReader::Release() {
    if (sink_ != nullptr && hook_ == nullptr && display_ != nullptr) {
        for (const InputEvent& event : display_->ReadAll()) {
            Deliver(event);
        }
    }
    sink_ = nullptr;
    hook_.reset();
    if (display_ != nullptr && display_->ConnectionLost()) {
        DropDisplay();
    } else if (display_ != nullptr) {
        watch_->SetEnabled(false);
        display_->Release();
    }
}

bool WindowInputReader::IsSystemWide() const {
    return hook_ == nullptr && OpenDisplay();
}

void WindowInputReader::ReadDisplay() {
    for (const InputEvent& event : display_->ReadPending()) {
        Deliver(event);
    }
    if (display_ != nullptr && display_->ConnectionLost())
        DropDisplay();
}

void WindowInputReader::DropDisplay() {
    // The watch is on the lost connection's descriptor, which stays
    // readable: it stops now, and goes once its own call has returned.
    watch_->SetEnabled(false);
    retiredWatch_ = std::move(watch_);
    display_.reset();
    std::fprintf(stderr, "tq2280vx: the connection to the X display's input was lost; "
                         "recording hears this window only from now on\n");
    if (sink_ != nullptr && hook_ == nullptr)
        HookWindowEvents();
    if (connectionLost_)
        connectionLost_();
}

void WindowInputReader::OnWindowEvent(const Tessel::WindowInputEvent& input) {
    if (!input.isKey) {
        Deliver(decoder_.DecodeButton(input.buttonBit, input.up));
    } else if (input.evdevCode != 0) {
        Deliver(decoder_.DecodeEvdevKey(input.evdevCode, input.up));
    } else {
        Deliver(decoder_.DecodeVirtualKey(input.virtualKey, input.up));
    }
}

void WindowInputReader::Deliver(const InputEvent& event) const {
    // The sink may release the reader (a recording that reached its limit);
    // what follows is then for nobody.
    if (sink_ != nullptr) {
        sink_->OnInput(event);
    }
}

} // namespace tq
