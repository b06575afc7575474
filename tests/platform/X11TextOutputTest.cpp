// Typing into a window of a private Xvfb server: what the window receives is
// resolved against the server's keymap at the moment each key arrives.
#include "platform/X11TextOutput.h"

#include "mouse/EmojiTyping.h"
#include "platform/Clock.h"
#include "support/TestClock.h"

// Before the X11 headers: their macros (None, Bool, True) clash with it.
#include <gtest/gtest.h>

#include "support/XServerTest.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace tq;
using tqtest::Xvfb;

namespace {

char32_t CodePointOf(KeySym keysym) {
    if (keysym == XK_Return) {
        return U'\n';
    }
    if (keysym == XK_Tab) {
        return U'\t';
    }
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
        return static_cast<char32_t>(keysym);
    }
    if ((keysym & 0xFF000000) == 0x01000000) {
        return static_cast<char32_t>(keysym & 0x00FFFFFF);
    }
    return U'?';
}

// What a client would read from the key now: the keymap is fetched afresh,
// with the key types and levels applied to the event's modifier state.
KeySym ResolveNow(Display* display, unsigned keycode, unsigned state) {
    XkbDescPtr desc = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
    if (desc == nullptr) {
        return NoSymbol;
    }
    unsigned mods = 0;
    KeySym keysym = NoSymbol;
    XkbTranslateKeyCode(desc, static_cast<KeyCode>(keycode), state, &mods, &keysym);
    XkbFreeKeyboard(desc, XkbAllComponentsMask, True);
    return keysym;
}

using Mapping = std::vector<KeySym>;

Mapping ReadMapping(Display* display) {
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int per = 0;
    const int count = maxKeycode - minKeycode + 1;
    KeySym* keysyms = XGetKeyboardMapping(display, static_cast<KeyCode>(minKeycode), count, &per);
    Mapping mapping(keysyms, keysyms + count * per);
    XFree(keysyms);
    return mapping;
}

// A window of the viewing connection that holds the keyboard focus, and what
// arrived in it.
class FocusedWindow {
public:
    explicit FocusedWindow(Display* display) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XSelectInput(display, window_, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
        XMapWindow(display, window_);
        XEvent event;
        do {
            XWindowEvent(display, window_, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
        XSetInputFocus(display, window_, RevertToParent, CurrentTime);
        XSync(display, False);
    }
    ~FocusedWindow() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    FocusedWindow(const FocusedWindow&) = delete;
    FocusedWindow& operator=(const FocusedWindow&) = delete;

    // Reads the key events that have arrived; with awaitKey, waits (at most
    // two seconds) until one key has been released.
    void Collect(bool awaitKey) {
        XSync(display_, False);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool released = false;
        while (true) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == KeyPress) {
                    keycodes.push_back(event.xkey.keycode);
                    typed +=
                        CodePointOf(ResolveNow(display_, event.xkey.keycode, event.xkey.state));
                } else if (event.type == KeyRelease) {
                    ++releases;
                    released = true;
                }
            }
            if (!awaitKey || released || std::chrono::steady_clock::now() > deadline) {
                return;
            }
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, 20);
        }
    }

    std::u32string typed;
    std::vector<unsigned> keycodes;
    size_t releases = 0;

private:
    Display* display_;
    Window window_;
};

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Passes each unit on and collects what it made arrive before the next.
class Observed final : public TextOutput {
public:
    Observed(TextOutput& output, FocusedWindow& window) : output_(output), window_(window) {}
    bool SendUnit(char16_t unit) override {
        const bool accepted = output_.SendUnit(unit);
        window_.Collect(accepted && !IsHighSurrogate(unit));
        return accepted;
    }

private:
    TextOutput& output_;
    FocusedWindow& window_;
};

std::string Hex(const std::u32string& text) {
    std::ostringstream out;
    for (const char32_t c : text) {
        out << std::hex << "U+" << static_cast<uint32_t>(c) << ' ';
    }
    return out.str();
}

class X11TextOutputTest : public tqtest::XServerTest<> {
protected:
    void SetUpOnServer() override { window_.emplace(Client()); }
    void TearDown() override { window_.reset(); }

    std::optional<FocusedWindow> window_;
};

TEST_F(X11TextOutputTest, TypedTextArrivesInOrder) {
    struct Case {
        std::u16string text;
        std::u32string expected;
    };
    const Case cases[] = {
        {u"[Emm]", U"[Emm]"},         // capitals stay capitals, repeats arrive
        {u"[微笑] ok", U"[微笑] ok"}, // more characters than borrowed keycodes
        {u"a\r\nb\tc", U"a\nb\tc"},   // newline types Return
        {u"\U0001F600x\U0001F389", U"\U0001F600x\U0001F389"}, // beyond the BMP
    };
    for (const Case& c : cases) {
        window_->typed.clear();
        window_->releases = 0;
        X11TextOutput output(DisplayName());
        ASSERT_TRUE(output.IsAvailable());
        Observed observed(output, *window_);
        TestClock clock;
        const size_t units = c.text.size() - std::count(c.text.begin(), c.text.end(), u'\r');
        EXPECT_EQ(TypeText(observed, clock, c.text), units) << Hex(c.expected);
        EXPECT_EQ(window_->typed, c.expected) << Hex(window_->typed);
        EXPECT_EQ(window_->releases, c.expected.size());
    }
}

// A client that fetches the keymap only when it gets round to the key events
// must still find the last few characters on their keycodes.
TEST_F(X11TextOutputTest, RecentCharactersStayMappedForALateReader) {
    X11TextOutput output(DisplayName());
    TestClock clock;
    ASSERT_EQ(TypeText(output, clock, u"[E\u4E2D]"), 4u);
    window_->Collect(false);
    EXPECT_EQ(window_->typed, U"[E\u4E2D]");
}

TEST_F(X11TextOutputTest, EmojiTagArrives) {
    X11TextOutput output(DisplayName());
    Observed observed(output, *window_);
    TestClock clock;
    EXPECT_EQ(TypeEmoji(observed, clock, 26), 4u);
    EXPECT_EQ(window_->typed, U"[憨笑]");
}

TEST_F(X11TextOutputTest, SurrogatesAndUntypableUnits) {
    struct Case {
        std::u16string units;
        std::vector<bool> accepted;
        std::u32string expected;
    };
    const char16_t hi = 0xD83D;
    const char16_t lo = 0xDE00;
    const Case cases[] = {
        {{hi, lo}, {true, true}, U"\U0001F600"},
        {{lo}, {false}, U""},
        {{hi, u'a'}, {true, true}, U"a"}, // the open pair is dropped
        {{hi, 0xD83C, 0xDF89}, {true, true, true}, U"\U0001F389"},
        {{hi, lo, lo}, {true, true, false}, U"\U0001F600"},
        {{0x07, 0x7F, 0x85, 0x00}, {false, false, false, false}, U""},
    };
    for (const Case& c : cases) {
        window_->typed.clear();
        X11TextOutput output(DisplayName());
        Observed observed(output, *window_);
        std::vector<bool> accepted;
        for (const char16_t unit : c.units) {
            accepted.push_back(observed.SendUnit(unit));
        }
        EXPECT_EQ(accepted, c.accepted) << Hex(c.expected);
        EXPECT_EQ(window_->typed, c.expected) << Hex(c.expected);
    }
}

TEST_F(X11TextOutputTest, KeyboardMappingIsGivenBack) {
    const Mapping before = ReadMapping(Client());
    {
        X11TextOutput output(DisplayName());
        Observed observed(output, *window_);
        TestClock clock;
        TypeText(observed, clock, u"[微笑] ok\U0001F600");
        ASSERT_EQ(window_->typed, U"[微笑] ok\U0001F600");
    }
    EXPECT_EQ(ReadMapping(Client()), before);
}

TEST_F(X11TextOutputTest, KeycodeTakenOverByAnotherClientIsLeftAlone) {
    KeySym taken = XK_F20;
    unsigned keycode = 0;
    {
        X11TextOutput output(DisplayName());
        Observed observed(output, *window_);
        ASSERT_TRUE(observed.SendUnit(u'q'));
        ASSERT_EQ(window_->keycodes.size(), 1u);
        keycode = window_->keycodes[0];
        XChangeKeyboardMapping(Client(), static_cast<int>(keycode), 1, &taken, 1);
        XSync(Client(), False);
    }
    EXPECT_EQ(ResolveNow(Client(), keycode, 0), taken);
    KeySym none = NoSymbol;
    XChangeKeyboardMapping(Client(), static_cast<int>(keycode), 1, &none, 1);
    XSync(Client(), False);
}

TEST_F(X11TextOutputTest, FullKeyboardMappingRefusesWithoutTouchingKeys) {
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(Client(), &minKeycode, &maxKeycode);
    Mapping mapping = ReadMapping(Client());
    const size_t per = mapping.size() / static_cast<size_t>(maxKeycode - minKeycode + 1);
    std::vector<int> spare;
    for (int k = minKeycode; k <= maxKeycode; ++k) {
        const auto row = mapping.begin() + static_cast<long>((k - minKeycode) * per);
        if (std::all_of(row, row + static_cast<long>(per), [](KeySym s) { return s == 0; })) {
            spare.push_back(k);
        }
    }
    ASSERT_FALSE(spare.empty());
    KeySym filler = XK_F35;
    KeySym none = NoSymbol;
    for (const int k : spare) {
        XChangeKeyboardMapping(Client(), k, 1, &filler, 1);
    }
    XSync(Client(), False);
    const Mapping full = ReadMapping(Client());
    {
        X11TextOutput output(DisplayName());
        Observed observed(output, *window_);
        EXPECT_FALSE(observed.SendUnit(u'a'));
    }
    EXPECT_TRUE(window_->typed.empty());
    EXPECT_EQ(ReadMapping(Client()), full);
    for (const int k : spare) {
        XChangeKeyboardMapping(Client(), k, 1, &none, 1);
    }
    XSync(Client(), False);
}

TEST(X11TextOutputUnavailable, NoDisplayRefusesEveryUnit) {
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved != nullptr ? saved : "";
    unsetenv("DISPLAY");
    for (const std::string& name : {std::string(), std::string(":4093")}) {
        X11TextOutput output(name);
        EXPECT_FALSE(output.IsAvailable()) << name;
        EXPECT_FALSE(output.SendUnit(u'a')) << name;
        TestClock clock;
        EXPECT_EQ(TypeText(output, clock, u"ab"), 0u) << name;
    }
    if (saved != nullptr) {
        setenv("DISPLAY", display.c_str(), 1);
    }
}

TEST(X11TextOutputUnavailable, ServerWithoutXTestRefusesEveryUnit) {
    ASSERT_TRUE(Xvfb::Installed()) << "Xvfb is not installed (scripts/install-deps.sh)";
    Xvfb server({"-extension", "XTEST"});
    ASSERT_FALSE(server.Name().empty());
    X11TextOutput output(server.Name());
    EXPECT_FALSE(output.IsAvailable());
    EXPECT_FALSE(output.SendUnit(u'a'));
}

TEST(KeysymForCodePoint, CoversTheTypableRanges) {
    struct Case {
        char32_t codePoint;
        uint32_t keysym;
    };
    const Case cases[] = {
        {U'\n', XK_Return},
        {U'\t', XK_Tab},
        {U'\r', 0},
        {0x1F, 0},
        {U' ', XK_space},
        {U'~', XK_asciitilde},
        {0x7F, 0},
        {0x9F, 0},
        {0xA0, XK_nobreakspace},
        {0xFF, XK_ydiaeresis},
        {0x100, 0x01000100},
        {0x4E2D, 0x01004E2D},
        {0xD800, 0},
        {0xDFFF, 0},
        {0x1F600, 0x0101F600},
        {0x10FFFF, 0x0110FFFF},
        {0x110000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeysymForCodePoint(c.codePoint), c.keysym)
            << std::hex << static_cast<uint32_t>(c.codePoint);
    }
}

} // namespace
