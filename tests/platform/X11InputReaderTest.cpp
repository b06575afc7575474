// The display-wide reader on a private Xvfb server: keys and buttons sent by
// another client through XTest arrive decoded, whatever window has the focus.
#include "platform/X11InputReader.h"

// Before the X11 headers: their macros (None, Bool, True) clash with it.
#include <gtest/gtest.h>

#include "support/XServerTest.h"

#include <X11/extensions/XTest.h>

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace tq;

namespace {

class X11InputReaderTest : public tqtest::XServerTest<> {
protected:
    void SetUpOnServer() override {
        reader_ = std::make_unique<X11InputReader>(DisplayName());
        ASSERT_TRUE(reader_->IsAvailable());
        ASSERT_TRUE(reader_->Register());
    }

    // Presses or releases the key with this evdev code.
    static void Key(unsigned evdev, bool press) {
        XTestFakeKeyEvent(Client(), evdev + 8, press ? 1 : 0, 0);
        XSync(Client(), 0);
    }
    static void Button(unsigned button, bool press) {
        XTestFakeButtonEvent(Client(), button, press ? 1 : 0, 0);
        XSync(Client(), 0);
    }

    // What the reader decoded, waiting at most `wait` for `count`.
    std::vector<InputEvent> Read(size_t count,
                                 std::chrono::milliseconds wait = std::chrono::seconds(2)) {
        std::vector<InputEvent> events;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (events.size() < count && std::chrono::steady_clock::now() < deadline) {
            for (InputEvent& e : reader_->ReadPending()) {
                events.push_back(std::move(e));
            }
            pollfd p{reader_->Fd(), POLLIN, 0};
            poll(&p, 1, 20);
        }
        for (InputEvent& e : reader_->ReadPending()) {
            events.push_back(std::move(e));
        }
        return events;
    }

    std::unique_ptr<X11InputReader> reader_;
};

TEST_F(X11InputReaderTest, KeysDecodeToVirtualKeysAndNames) {
    struct Case {
        unsigned evdev;
        int32_t code;
        std::u16string name;
    };
    const Case cases[] = {
        {30, 65, u"A"},       {28, 13, u"Enter"},  {96, 108, u"REnter"},  {42, 160, u"LShift"},
        {54, 161, u"RShift"}, {29, 162, u"LCtrl"}, {97, 163, u"RCtrl"},   {56, 164, u"LAlt"},
        {100, 165, u"RAlt"},  {59, 112, u"F1"},    {104, 33, u"Page Up"}, {82, 96, u"Num 0"},
        {57, 32, u"Space"},   {125, 91, u"LWin"},  {111, 46, u"Delete"},
    };
    for (const Case& c : cases) {
        Key(c.evdev, true);
        Key(c.evdev, false);
        const std::vector<InputEvent> events = Read(2);
        ASSERT_EQ(events.size(), 2u) << c.evdev;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(events[i].kind, InputKind::Keyboard) << c.evdev;
            EXPECT_EQ(events[i].up, i == 1) << c.evdev;
            EXPECT_EQ(events[i].code, c.code) << c.evdev;
            EXPECT_EQ(events[i].name, c.name) << c.evdev;
        }
    }
}

// A capture that ends on the window's key release drains the reader at
// once: nothing the server sent before may be left on the connection.
TEST_F(X11InputReaderTest, ReadAllHasEverythingSentBeforeWithoutWaiting) {
    Key(28, true);
    Key(28, false);
    const std::vector<InputEvent> events = reader_->ReadAll();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, 13);
    EXPECT_TRUE(events[1].up);
}

TEST_F(X11InputReaderTest, HeldKeyIsHeardOnce) {
    Key(30, true);
    Key(30, true); // the auto-repeat of a held key
    Key(30, true);
    Key(30, false);
    Key(30, true); // pressed again after the release: heard again
    Key(30, false);
    const std::vector<InputEvent> events = Read(6);
    ASSERT_EQ(events.size(), 6u);
    const InputKind kinds[] = {InputKind::Keyboard, InputKind::Ignore,   InputKind::Ignore,
                               InputKind::Keyboard, InputKind::Keyboard, InputKind::Keyboard};
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, kinds[i]) << i;
    }
}

TEST_F(X11InputReaderTest, MouseButtonsOneToFive) {
    struct Case {
        unsigned x11Button;
        int32_t bit;
        std::u16string name;
    };
    const Case cases[] = {
        {1, 1, u"LB"},       {3, 2, u"RB"}, {2, 4, u"MB"}, {8, 8, u"Backward"},
        {9, 16, u"Forward"}, {4, 0, u""}, // a wheel step: a mouse event without a name
    };
    for (const Case& c : cases) {
        Button(c.x11Button, true);
        Button(c.x11Button, false);
        const std::vector<InputEvent> events = Read(2);
        ASSERT_EQ(events.size(), 2u) << c.x11Button;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(events[i].kind, InputKind::Mouse) << c.x11Button;
            EXPECT_EQ(events[i].up, i == 1) << c.x11Button;
            EXPECT_EQ(events[i].code, c.bit) << c.x11Button;
            EXPECT_EQ(events[i].name, c.name) << c.x11Button;
        }
    }
}

TEST_F(X11InputReaderTest, ReleasedReaderHearsNothingAndRegisterForgetsHeldKeys) {
    Key(30, true);
    ASSERT_EQ(Read(1).size(), 1u);
    reader_->Release();
    Key(30, false);
    Key(31, true);
    Key(31, false);
    EXPECT_TRUE(Read(1, std::chrono::milliseconds(300)).empty());
    ASSERT_TRUE(reader_->Register());
    Key(30, true); // held when the reader was released; a new press now
    Key(30, false);
    const std::vector<InputEvent> events = Read(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::Keyboard);
    EXPECT_FALSE(events[0].up);
}

TEST(X11InputReaderUnavailable, NoDisplay) {
    X11InputReader none(":4093");
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_EQ(none.Fd(), -1);
    EXPECT_FALSE(none.Register());
    EXPECT_TRUE(none.ReadPending().empty());
}

// A reader whose connection is cut (its socket shut, as a proxy that drops
// it would) does not end the program: what it read stays read, it says the
// connection is lost, and every later call does nothing.
TEST_F(X11InputReaderTest, ACutConnectionIsLostNotFatal) {
    Key(30, true); // A
    Key(30, false);
    EXPECT_EQ(Read(2).size(), 2u);
    EXPECT_FALSE(reader_->ConnectionLost());
    ASSERT_EQ(::shutdown(reader_->Fd(), SHUT_RDWR), 0);
    Key(48, true); // B, never heard
    EXPECT_TRUE(Read(1, std::chrono::milliseconds(300)).empty());
    EXPECT_TRUE(reader_->ConnectionLost());
    EXPECT_TRUE(reader_->ReadAll().empty());
    reader_->Release();
    EXPECT_FALSE(reader_->Register());
    Key(48, false);
    reader_.reset(); // closing a lost connection is safe too
}

} // namespace
