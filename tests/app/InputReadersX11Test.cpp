// The window's reader with the windows on X11 (a private Xvfb, the program
// on xcb): it hears the whole display, except in a Wayland session, where
// XWayland hands the X input extension only the X11 programs' input.
#include "app/InputReaders.h"

#include "support/SessionBus.h"
#include "support/Xvfb.h"
#include "ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace tq::test {
namespace {

// One X server for the whole program: the application, made once, stays on
// the first display it finds.
struct Display {
    Display() {
        if (!tqtest::Xvfb::Installed())
            return;
        x.emplace();
        if (x->Name().empty() || !tqtest::UsePrivateSessionBus())
            return;
        setenv("DISPLAY", x->Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ready = true;
    }
    std::optional<tqtest::Xvfb> x;
    bool ready = false;
};

Display& TheDisplay() {
    static Display display;
    return display;
}

class X11ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TheDisplay().ready)
            << "Xvfb or dbus-daemon did not start (scripts/install-deps.sh)";
        EnsureApp();
    }
    void TearDown() override {
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("WAYLAND_DISPLAY");
    }
};

TEST_F(X11ReaderTest, AWaylandSessionHearsOnlyThisProgramsWindows) {
    const struct {
        const char* type;
        const char* wayland;
        bool systemWide;
    } cases[] = {
        {nullptr, nullptr, true},
        {"x11", nullptr, true},
        {"wayland", nullptr, false},
        {nullptr, "wayland-0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.type ? c.type : "-") << " " << (c.wayland ? c.wayland : "-"));
        unsetenv("XDG_SESSION_TYPE");
        unsetenv("WAYLAND_DISPLAY");
        if (c.type != nullptr)
            setenv("XDG_SESSION_TYPE", c.type, 1);
        if (c.wayland != nullptr)
            setenv("WAYLAND_DISPLAY", c.wayland, 1);
        WindowInputReader reader(TheDisplay().x->Name());
        EXPECT_EQ(reader.IsSystemWide(), c.systemWide);
    }
}

} // namespace
} // namespace tq::test
