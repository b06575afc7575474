#include "platform/X11TextOutput.h"

#include "platform/X11Connections.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace tq {
namespace {

constexpr uint32_t kUnicodeKeysymBase = 0x01000000;

// Keycodes that stay mapped at once. A receiving client that fetches the
// keymap only when it handles the mapping notification must still find the
// character there, so a keycode is reused only several pauses later, and a
// repeated character is typed without a mapping change.
constexpr size_t kHeldKeycodes = 4;

// Xlib's default error handler ends the process. Errors on our connections
// are recorded for the call that caused them instead; errors on any other
// connection go to the handler that was there before.
struct ErrorRegistry {
    std::mutex mutex;
    std::vector<Display*> ours;
    std::vector<Display*> failed;
    std::atomic<XErrorHandler> previous{nullptr};
    std::once_flag installed;
};

ErrorRegistry& Errors() {
    static ErrorRegistry registry;
    return registry;
}

int OnXError(Display* display, XErrorEvent* event) {
    ErrorRegistry& errors = Errors();
    {
        std::lock_guard lock(errors.mutex);
        if (std::find(errors.ours.begin(), errors.ours.end(), display) != errors.ours.end()) {
            errors.failed.push_back(display);
            return 0;
        }
    }
    const XErrorHandler previous = errors.previous.load();
    return previous != nullptr ? previous(display, event) : 0;
}

void TrapErrors(Display* display) {
    ErrorRegistry& errors = Errors();
    std::call_once(errors.installed, [&errors] { errors.previous = XSetErrorHandler(OnXError); });
    std::lock_guard lock(errors.mutex);
    errors.ours.push_back(display);
}

void UntrapErrors(Display* display) {
    ErrorRegistry& errors = Errors();
    std::lock_guard lock(errors.mutex);
    std::erase(errors.ours, display);
    std::erase(errors.failed, display);
}

// True when an error arrived on the display since the last call.
bool TakeError(Display* display) {
    ErrorRegistry& errors = Errors();
    std::lock_guard lock(errors.mutex);
    return std::erase(errors.failed, display) > 0;
}

// The server's keycode-to-keysym table, as read at one moment.
struct KeyboardMapping {
    int minKeycode = 0;
    int maxKeycode = -1;
    int perKeycode = 0;
    std::vector<KeySym> keysyms;

    [[nodiscard]] KeySym First(int keycode) const {
        return keysyms[static_cast<size_t>((keycode - minKeycode) * perKeycode)];
    }
    [[nodiscard]] bool IsSpare(int keycode) const {
        const auto row = keysyms.begin() + (keycode - minKeycode) * perKeycode;
        return std::all_of(row, row + perKeycode, [](KeySym k) { return k == NoSymbol; });
    }
};

bool ReadMapping(Display* display, KeyboardMapping& mapping) {
    XDisplayKeycodes(display, &mapping.minKeycode, &mapping.maxKeycode);
    const int count = mapping.maxKeycode - mapping.minKeycode + 1;
    if (count <= 0) {
        return false;
    }
    KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(mapping.minKeycode), count,
                                          &mapping.perKeycode);
    if (keysyms == nullptr || mapping.perKeycode <= 0) {
        if (keysyms != nullptr) {
            XFree(keysyms);
        }
        return false;
    }
    mapping.keysyms.assign(keysyms, keysyms + count * mapping.perKeycode);
    XFree(keysyms);
    return true;
}

// Fills every column of the keycode's row, so the keysym comes out whatever
// group or shift level is active.
bool MapKeycode(Display* display, KeyCode keycode, KeySym keysym, int perKeycode) {
    std::vector<KeySym> row(static_cast<size_t>(perKeycode), keysym);
    XChangeKeyboardMapping(display, keycode, perKeycode, row.data(), 1);
    XSync(display, False);
    return !TakeError(display);
}

bool HasXTest(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) == True;
}

} // namespace

uint32_t KeysymForCodePoint(char32_t codePoint) {
    if (codePoint == U'\n') {
        return XK_Return;
    }
    if (codePoint == U'\t') {
        return XK_Tab;
    }
    if ((codePoint >= 0x20 && codePoint <= 0x7E) || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return codePoint;
    }
    if (codePoint > 0xFF && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF)) {
        return kUnicodeKeysymBase + codePoint;
    }
    return 0;
}

struct X11TextOutput::State {
    struct Held {
        KeyCode keycode;
        KeySym keysym;
    };

    Display* display = nullptr;
    std::mutex mutex;
    char16_t pendingHigh = 0;
    // Borrowed keycodes, least recently typed first.
    std::vector<Held> held;

    enum class Unit { Open, Lone, Complete };
    // Pairs surrogates; codePoint is set when the unit completes a character.
    Unit TakeCodePoint(char16_t unit, char32_t& codePoint);
    // Drops keycodes another client has remapped since: they are no longer
    // ours to reuse or give back.
    void ForgetTaken(const KeyboardMapping& mapping);
    // A keycode for the keysym, mapped when needed; 0 when none is free.
    KeyCode Borrow(const KeyboardMapping& mapping, KeySym keysym);
    bool Type(KeySym keysym);
    void GiveBack();
};

X11TextOutput::State::Unit X11TextOutput::State::TakeCodePoint(char16_t unit, char32_t& codePoint) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHigh = unit;
        return Unit::Open;
    }
    const char16_t high = pendingHigh;
    pendingHigh = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (high == 0) {
            return Unit::Lone;
        }
        codePoint = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00);
        return Unit::Complete;
    }
    codePoint = unit;
    return Unit::Complete;
}

void X11TextOutput::State::ForgetTaken(const KeyboardMapping& mapping) {
    std::erase_if(held, [&mapping](const Held& h) {
        return h.keycode < mapping.minKeycode || h.keycode > mapping.maxKeycode ||
               mapping.First(h.keycode) != h.keysym;
    });
}

KeyCode X11TextOutput::State::Borrow(const KeyboardMapping& mapping, KeySym keysym) {
    auto same = std::find_if(held.begin(), held.end(),
                             [keysym](const Held& h) { return h.keysym == keysym; });
    if (same != held.end()) {
        const Held h = *same;
        held.erase(same);
        held.push_back(h);
        return h.keycode;
    }
    KeyCode keycode = 0;
    if (held.size() < kHeldKeycodes) {
        // From the top: the low spare keycodes are the ones other tools
        // tend to pick.
        for (int k = mapping.maxKeycode; k >= mapping.minKeycode && keycode == 0; --k) {
            if (mapping.IsSpare(k)) {
                keycode = static_cast<KeyCode>(k);
            }
        }
    }
    if (keycode == 0 && !held.empty()) {
        keycode = held.front().keycode;
        held.erase(held.begin());
    }
    if (keycode == 0 || !MapKeycode(display, keycode, keysym, mapping.perKeycode)) {
        return 0;
    }
    held.push_back({keycode, keysym});
    return keycode;
}

bool X11TextOutput::State::Type(KeySym keysym) {
    KeyboardMapping mapping;
    if (!ReadMapping(display, mapping)) {
        return false;
    }
    ForgetTaken(mapping);
    const KeyCode keycode = Borrow(mapping, keysym);
    if (keycode == 0) {
        return false;
    }
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XSync(display, False);
    return !TakeError(display);
}

void X11TextOutput::State::GiveBack() {
    KeyboardMapping mapping;
    if (held.empty() || !ReadMapping(display, mapping)) {
        return;
    }
    ForgetTaken(mapping);
    for (const Held& h : held) {
        if (!MapKeycode(display, h.keycode, NoSymbol, mapping.perKeycode)) {
            break;
        }
    }
    held.clear();
}

X11TextOutput::X11TextOutput() : X11TextOutput(std::string()) {}

X11TextOutput::X11TextOutput(const std::string& displayName) : state_(std::make_unique<State>()) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        return;
    }
    if (!HasXTest(display)) {
        XCloseDisplay(display);
        return;
    }
    TrapErrors(display);
    x11::SurviveIoErrors(display);
    state_->display = display;
}

X11TextOutput::~X11TextOutput() {
    if (state_->display == nullptr) {
        return;
    }
    std::lock_guard lock(state_->mutex);
    if (!x11::ConnectionLost(state_->display))
        state_->GiveBack();
    UntrapErrors(state_->display);
    x11::ForgetConnection(state_->display);
    XCloseDisplay(state_->display);
}

bool X11TextOutput::IsAvailable() const {
    return state_->display != nullptr;
}

bool X11TextOutput::SendUnit(char16_t unit) {
    if (state_->display == nullptr || x11::ConnectionLost(state_->display)) {
        return false;
    }
    std::lock_guard lock(state_->mutex);
    char32_t codePoint = 0;
    switch (state_->TakeCodePoint(unit, codePoint)) {
    case State::Unit::Open:
        return true;
    case State::Unit::Lone:
        return false;
    case State::Unit::Complete:
        break;
    }
    const uint32_t keysym = KeysymForCodePoint(codePoint);
    return keysym != 0 && state_->Type(keysym) && !x11::ConnectionLost(state_->display);
}

} // namespace tq
