// The window on a 1024 x 640 X screen whose desktop keeps a 32-pixel panel
// at the top, as a desktop tells it (_NET_WORKAREA on the root window): it
// is sized and placed within the area the panel leaves, and follows when
// the area changes. A program of its own: its X server is chosen before
// the application connects.
#include "app/MainWindowFixture.h"
#include "support/Xvfb.h"
#include "ui/detail/DialogWidget.h"
#include <QGuiApplication>
#include <QScreen>
#include <optional>
#include <xcb/xcb.h>

namespace tq::test {
namespace {

// The desktop's side: what a panel's window manager publishes.
class WorkArea {
public:
    explicit WorkArea(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {}
    ~WorkArea() { xcb_disconnect(connection_); }
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    void Set(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const uint32_t area[] = {x, y, width, height};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen->root, Atom("_NET_WORKAREA"),
                            XCB_ATOM_CARDINAL, 32, 4, area);
        xcb_flush(connection_);
    }

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{0};
        free(reply);
        return atom;
    }
    xcb_connection_t* connection_;
};

struct Desktop {
    Desktop() {
        if (!tqtest::Xvfb::Installed())
            return;
        x.emplace(std::vector<std::string>{"-screen", "0", "1024x640x24"});
        if (x->Name().empty())
            return;
        area.emplace(x->Name());
        area->Set(0, 32, 1024, 608);
        setenv("DISPLAY", x->Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ready = true;
    }
    std::optional<tqtest::Xvfb> x;
    std::optional<WorkArea> area;
    bool ready = false;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

class UnderAPanel : public MainWindowTest {
protected:
    static void SetUpTestSuite() { (void)TheDesktop(); }
    void SetUp() override {
        ASSERT_TRUE(TheDesktop().ready) << "Xvfb did not start (scripts/install-deps.sh)";
        MainWindowTest::SetUp();
    }
    QRect Frame() const { return window->Widget()->frameGeometry(); }
};

TEST_F(UnderAPanel, TheWindowFitsTheAreaThePanelLeaves) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1024, 640));
    ASSERT_TRUE(WaitUntil([&] { return screen->availableGeometry() == QRect(0, 32, 1024, 608); }))
        << "the X server's work area did not reach Qt";
    Open();
    window->FitToScreen();
    window->ShowWindow(Tessel::kShowNormal);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen->availableGeometry().contains(Frame()))
        << Frame().x() << "," << Frame().y() << " " << Frame().width() << "x" << Frame().height();
    EXPECT_NEAR(window->DisplayScale(), 608.0 / 780, 1e-9);
    EXPECT_GE(Frame().top(), 32);

    // A second panel at the bottom: the window shrinks and moves within.
    TheDesktop().area->Set(0, 32, 1024, 560);
    EXPECT_TRUE(WaitUntil([&] { return window->DisplayScale() < 600.0 / 780; }));
    EXPECT_TRUE(QRect(0, 32, 1024, 560).contains(Frame()))
        << Frame().x() << "," << Frame().y() << " " << Frame().width() << "x" << Frame().height();
}

} // namespace
} // namespace tq::test
