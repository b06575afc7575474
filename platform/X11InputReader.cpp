/*
 * Opens its own X11 connection and turns the raw key and button events heard at the root window
 * into InputEvent values. The constructor sets State::display only once XInput 2 has answered, and
 * the other methods take a null display as not available. Register selects the events, and Release
 * deselects them and drops what is queued; in between, the owner watches Fd and calls ReadPending,
 * or ReadAll to include everything the server has sent. A lost connection keeps its Display until
 * the destructor, so queued events can still be decoded.
 */
#include "platform/X11InputReader.h"

#include "platform/X11Connections.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <array>

namespace tq {
namespace {

// XInput 2.2: raw events reach the root window even while another client
// holds a grab (2.0 withheld them then).
constexpr int kMajor = 2;
constexpr int kMinor = 2;
// X keycodes are the evdev codes moved up by 8.
constexpr int kEvdevOffset = 8;

bool SelectRaw(Display* display, bool on) {
    // The mask starts as all zeros, so with on false the same request deselects everything. An
    // event number picks one bit: XI_RawKeyPress is 13, hence bit 5 of byte 1.
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (on) {
        XISetMask(bits.data(), XI_RawKeyPress);
        XISetMask(bits.data(), XI_RawKeyRelease);
        XISetMask(bits.data(), XI_RawButtonPress);
        XISetMask(bits.data(), XI_RawButtonRelease);
    }
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = static_cast<int>(bits.size());
    mask.mask = bits.data();
    const Status status = XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    // Waits until the server has handled the request; events sent before that are then in the
    // queue, which False keeps.
    XSync(display, False);
    return status == Success;
}

} // namespace

struct X11InputReader::State {
    Display* display = nullptr;
    int opcode = 0;
    bool registered = false;
    InputDecoder decoder;
};

X11InputReader::X11InputReader(const std::string& displayName) : state_(std::make_unique<State>()) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        return;
    }
    int event = 0;
    int error = 0;
    int major = kMajor;
    int minor = kMinor;
    if (!XQueryExtension(display, "XInputExtension", &state_->opcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return;
    }
    x11::SurviveIoErrors(display);
    state_->display = display;
}

X11InputReader::~X11InputReader() {
    if (state_->display != nullptr) {
        // Forgotten before closing, since a later XOpenDisplay may return the same address.
        x11::ForgetConnection(state_->display);
        XCloseDisplay(state_->display);
    }
}

bool X11InputReader::IsAvailable() const {
    return state_->display != nullptr;
}

bool X11InputReader::ConnectionLost() const {
    return state_->display != nullptr && x11::ConnectionLost(state_->display);
}

int X11InputReader::Fd() const {
    return state_->display != nullptr ? ConnectionNumber(state_->display) : -1;
}

bool X11InputReader::Register() {
    if (state_->display == nullptr || ConnectionLost()) {
        return false;
    }
    state_->decoder.Reset();
    state_->registered = SelectRaw(state_->display, true) || SelectRaw(state_->display, true);
    return state_->registered;
}

void X11InputReader::Release() {
    if (state_->display == nullptr || !state_->registered) {
        return;
    }
    // Cleared before the loss check, so a lost connection also ends up unregistered.
    state_->registered = false;
    if (ConnectionLost()) {
        return;
    }
    SelectRaw(state_->display, false);
    // What arrived before the selection ended is not for anyone now.
    while (XPending(state_->display) > 0) {
        XEvent event;
        XNextEvent(state_->display, &event);
    }
}

std::vector<InputEvent> X11InputReader::ReadAll() {
    if (state_->display != nullptr && !ConnectionLost()) {
        XSync(state_->display, False);
    }
    return ReadPending();
}

// Events already queued are decoded even after the connection was lost:
// they were heard before.
std::vector<InputEvent> X11InputReader::ReadPending() {
    std::vector<InputEvent> events;
    Display* display = state_->display;
    if (display == nullptr) {
        return events;
    }
    // XPending may read from the socket and so discover the loss itself, hence the test on each
    // pass; XQLength only counts what is already queued.
    while ((ConnectionLost() ? XQLength(display) : XPending(display)) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        // XGetEventData comes last because data it hands out must go back through XFreeEventData;
        // an event skipped here holds none.
        if (cookie->type != GenericEvent || cookie->extension != state_->opcode ||
            !XGetEventData(display, cookie)) {
            continue;
        }
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        const int type = cookie->evtype;
        if (state_->registered && (type == XI_RawKeyPress || type == XI_RawKeyRelease)) {
            // Keycode 38 becomes evdev 30; one below 8 would wrap round to a huge unsigned number.
            if (raw->detail >= kEvdevOffset) {
                events.push_back(state_->decoder.DecodeEvdevKey(
                    static_cast<uint32_t>(raw->detail - kEvdevOffset), type == XI_RawKeyRelease));
            }
        } else if (state_->registered &&
                   (type == XI_RawButtonPress || type == XI_RawButtonRelease)) {
            events.push_back(state_->decoder.DecodeButton(
                ButtonBitOfX11Button(static_cast<uint32_t>(raw->detail)),
                type == XI_RawButtonRelease));
        }
        XFreeEventData(display, cookie);
    }
    return events;
}

} // namespace tq
