// The window's reader on a private X server when its own connection to the
// display breaks during a recording (its socket shut, as a proxy dropping
// only that connection would): the program goes on, what was heard stays
// with the sink, the reader says so and hears this program's windows from
// then on. A program of its own: the application runs on the xcb platform.
#include "app/InputReaders.h"

#include "ui/QtTestApp.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <vector>

// After gtest and Qt: the X11 headers' macros clash with them.
#include "support/SessionBus.h"
#include "support/Xvfb.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tq::test {
namespace {

struct Recorder final : RawInputSink {
    void OnInput(const InputEvent& event) override { events.push_back(event); }
    std::vector<InputEvent> events;
};

// The process's socket descriptors.
std::set<int> Sockets() {
    std::set<int> found;
    DIR* fds = opendir("/proc/self/fd");
    while (dirent* entry = fds != nullptr ? readdir(fds) : nullptr) {
        const int fd = atoi(entry->d_name);
        struct stat st {};
        if (fd > 2 && fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode))
            found.insert(fd);
    }
    if (fds != nullptr)
        closedir(fds);
    return found;
}

TEST(WindowInputReaderX11, ALostDisplayConnectionFallsBackToTheWindow) {
    ASSERT_TRUE(tqtest::Xvfb::Installed()) << "Xvfb is not installed (scripts/install-deps.sh)";
    static tqtest::Xvfb server;
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    ASSERT_TRUE(tqtest::UsePrivateSessionBus()) << "dbus-daemon did not start";
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    EnsureApp();
    Display* client = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(client, nullptr);
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    const std::set<int> before = Sockets();
    WindowInputReader reader(server.Name());
    int lost = 0;
    reader.SetConnectionLostNotice([&lost] { ++lost; });
    Recorder sink;
    ASSERT_TRUE(reader.Register(sink));
    ASSERT_TRUE(reader.IsSystemWide());
    std::vector<int> opened;
    for (int fd : Sockets())
        if (!before.contains(fd))
            opened.push_back(fd);
    ASSERT_EQ(opened.size(), 1u) << "the reader's own connection";

    XTestFakeKeyEvent(client, 30 + 8, 1, 0); // A, pressed and released
    XTestFakeKeyEvent(client, 30 + 8, 0, 0);
    XSync(client, False);
    ASSERT_TRUE(WaitUntil([&] { return sink.events.size() == 2; }));

    ASSERT_EQ(::shutdown(opened[0], SHUT_RDWR), 0);
    XTestFakeKeyEvent(client, 48 + 8, 1, 0); // B: the lost connection never hears it
    XTestFakeKeyEvent(client, 48 + 8, 0, 0);
    XSync(client, False);
    ASSERT_TRUE(WaitUntil([&] { return lost == 1; }));
    EXPECT_FALSE(reader.IsSystemWide());
    ASSERT_EQ(sink.events.size(), 2u); // what was heard stays
    EXPECT_EQ(sink.events[0].name, u"A");

    // The window's own keys still reach the sink.
    QTest::keyClick(widget.windowHandle(), Qt::Key_C);
    ASSERT_EQ(sink.events.size(), 4u);
    EXPECT_EQ(sink.events[2].name, u"C");
    reader.Release();
    EXPECT_EQ(lost, 1);
    XCloseDisplay(client);
}

} // namespace
} // namespace tq::test
