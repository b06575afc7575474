// Whether the desktop hosts the icon, on a private X server and session
// bus: with no host Close ends the program; with a StatusNotifierWatcher of
// the test's (tray_bus.py) or an owner of the X tray selection Close hides
// the window, and the host's end brings it back.
#include "app/ControlIds.h"
#include "app/MainWindowFixture.h"
#include "app/TrayIcon.h"
#include "platform/AppSettings.h"
#include "settings/SettingsIds.h"
#include "support/SessionBus.h"
#include "support/Xvfb.h"
#include "ui/detail/ControlWidget.h"
#include <QTest>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace tq::test {
namespace {

constexpr char kTrayBus[] = TQ_SOURCE_DIR "/tests/app/tray_bus.py";

// One X server and bus for the whole program, named before the
// application connects to them; hosts come and go per test.
struct Desktop {
    Desktop() {
        if (!tqtest::Xvfb::Installed() || !tqtest::SessionBus::Installed())
            return;
        x.emplace();
        bus.emplace();
        if (x->Name().empty() || bus->Address().empty())
            return;
        setenv("DISPLAY", x->Name().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ready = true;
    }
    std::optional<tqtest::Xvfb> x;
    std::optional<tqtest::SessionBus> bus;
    bool ready = false;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// An XEmbed tray as a panel is one: a window owning the screen's tray
// selection, announced to the root window with a MANAGER message.
class XTrayOwner {
public:
    explicit XTrayOwner(const std::string& display) {
        int screenNumber = 0;
        connection_ = xcb_connect(display.c_str(), &screenNumber);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const xcb_atom_t tray = Atom("_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber));
        xcb_set_selection_owner(connection_, window_, tray, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager{};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = Atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = tray;
        manager.data.data32[2] = window_;
        xcb_send_event(connection_, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&manager));
        xcb_flush(connection_);
    }
    ~XTrayOwner() {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
    XTrayOwner(const XTrayOwner&) = delete;
    XTrayOwner& operator=(const XTrayOwner&) = delete;

private:
    xcb_atom_t Atom(const std::string& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.c_str()),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{0};
        free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
};

class TrayHost : public RealTimeWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TheDesktop().ready) << "needs Xvfb and dbus-daemon (scripts/install-deps.sh)";
        RealTimeWindowTest::SetUp();
    }
    // A StatusNotifierWatcher on the bus until Stop.
    void StartWatcher() {
        watcher_.emplace(
            std::vector<std::string>{"/usr/bin/python3", kTrayBus, TheDesktop().bus->Address()},
            std::vector<std::string>{"PATH=/usr/bin:/bin"});
        ASSERT_EQ(watcher_->NextLine(10000), "ready");
    }
    void StopWatcher() { watcher_.reset(); }

    void OpenShown() {
        traySurface = CreateSystemTraySurface();
        Open();
        window->ShowWindow(Tessel::kShowNormal);
        QCoreApplication::processEvents();
    }
    void ClickClose() {
        QWidget* button = Control(kCloseButton)->Widget();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        Drain();
    }
    std::optional<tqtest::LineProcess> watcher_;
};

TEST_F(TrayHost, WithoutOneCloseEndsTheProgram) {
    OpenShown();
    EXPECT_FALSE(window->Tray()->HostExists());
    EXPECT_FALSE(window->Tray()->IsShown());
    ClickClose();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// The watcher stands for KDE's, Xfce's or GNOME's extension's panel.
TEST_F(TrayHost, AStatusNotifierWatcherKeepsTheProgramAndItsEndBringsTheWindowBack) {
    StartWatcher();
    OpenShown();
    ASSERT_TRUE(WaitUntil([&] { return window->Tray()->IsShown(); }, 5000));
    ClickClose();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_TRUE(exitCodes.empty());

    StopWatcher();
    EXPECT_TRUE(WaitUntil([&] { return window->IsWindowVisible(); }, 5000));
    EXPECT_FALSE(window->Tray()->IsShown());
    ClickClose();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// The start with -hide (the autostart): where no panel hosts the icon by
// the end of the grace period the window shows; until then it waits.
TEST_F(TrayHost, AStartInTheTrayWithoutAHostShowsTheWindowAfterTheGracePeriod) {
    trayHostGraceMs = 400;
    traySurface = CreateSystemTraySurface();
    Open();
    window->StartInTray();
    Drain();
    EXPECT_FALSE(window->IsWindowVisible()) << "a panel may still come";
    EXPECT_TRUE(WaitUntil([&] { return window->IsWindowVisible(); }, 5000));
    EXPECT_FALSE(window->Tray()->IsShown());
    EXPECT_TRUE(exitCodes.empty());
}

// A panel that comes up after the program, within the period, hosts the
// icon and the window stays hidden past the period's end.
TEST_F(TrayHost, AHostAppearingInTheGracePeriodKeepsTheWindowInTheTray) {
    trayHostGraceMs = 1500;
    traySurface = CreateSystemTraySurface();
    Open();
    window->StartInTray();
    Drain();
    StartWatcher();
    ASSERT_TRUE(WaitUntil([&] { return window->Tray()->IsShown(); }, 5000));
    EXPECT_FALSE(WaitUntil([&] { return window->IsWindowVisible(); }, trayHostGraceMs + 1000));
    EXPECT_TRUE(exitCodes.empty());
}

// With the icon turned off nothing can hold the window: it shows at once,
// a host or not.
TEST_F(TrayHost, AStartInTheTrayWithTheIconOffShowsTheWindow) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    ASSERT_TRUE(settings.StoreValue(kNoTrayIconValue, 1));
    StartWatcher();
    traySurface = CreateSystemTraySurface();
    Open();
    ASSERT_TRUE(WaitUntil([&] { return window->Tray()->HostExists(); }, 5000));
    window->StartInTray();
    Drain();
    EXPECT_TRUE(window->IsWindowVisible());
}

// A panel started after the program, and one that ends, on X11's tray.
TEST_F(TrayHost, AnXTrayIsFollowedAsItComesAndGoes) {
    OpenShown();
    EXPECT_FALSE(window->Tray()->IsShown());
    std::optional<XTrayOwner> tray;
    tray.emplace(TheDesktop().x->Name());
    ASSERT_TRUE(WaitUntil([&] { return window->Tray()->IsShown(); }, 5000));
    ClickClose();
    EXPECT_FALSE(window->IsWindowVisible());
    tray.reset();
    EXPECT_TRUE(WaitUntil([&] { return window->IsWindowVisible(); }, 5000));
    EXPECT_FALSE(window->Tray()->IsShown());
    EXPECT_TRUE(exitCodes.empty());
}

} // namespace
} // namespace tq::test
