// The main window on screens smaller than its design size, as virtual
// screens of the offscreen platform (1366 x 768, 1024 x 600, 1920 x 1080):
// it shrinks to fit the screen it is on, grows back on a larger one, and
// its layout stays in design units. A program of its own: the screens are
// chosen before the application object exists.
#include "app/MainWindowFixture.h"
#include "ui/CompositeControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>

namespace tq::test {
namespace {

class SmallScreen : public MainWindowTest {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TQ_SOURCE_DIR "/tests/app/screens.json",
               1);
        EnsureApp();
    }
    static QScreen* Screen(const char* name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String(name))
                return screen;
        return nullptr;
    }
    QRect Frame() const { return window->Widget()->frameGeometry(); }
    void MoveTo(QScreen* screen) {
        (void)window->Widget()->winId(); // the native window that has a screen
        window->Widget()->windowHandle()->setScreen(screen);
        QCoreApplication::processEvents();
    }
};

TEST_F(SmallScreen, TheWholeWindowFitsTheScreenItIsOn) {
    ASSERT_EQ(QGuiApplication::screens().size(), 3);
    Open();
    window->FitToScreen();
    window->ShowWindow(Tessel::kShowNormal);
    struct Case {
        const char* screen;
        double scale;
    };
    const Case cases[] = {{"laptop", 768.0 / 780},
                          {"netbook", 600.0 / 780},
                          {"desktop", 1.0},
                          {"netbook", 600.0 / 780}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QScreen* screen = Screen(c.screen);
        ASSERT_NE(screen, nullptr);
        if (window->Widget()->screen() != screen)
            MoveTo(screen);
        EXPECT_TRUE(screen->availableGeometry().contains(Frame()))
            << Frame().x() << "," << Frame().y();
        EXPECT_NEAR(window->DisplayScale(), c.scale, 1e-9);
        EXPECT_NEAR(Frame().height(), 780 * c.scale, 1.0);
        EXPECT_NEAR(Frame().width(), 1121 * c.scale, 1.0);
        // The layout is the design's at every scale.
        EXPECT_EQ(window->GetClientRect(), (Tessel::MRect{0, 0, 1121, 780}));
        EXPECT_FLOAT_EQ(window->WindowScale(), 1.0f);
        const QRect close = Control(kCloseButton)->Widget()->geometry();
        EXPECT_NEAR(close.left(), (1121 - 50) * c.scale, 1.0);
        EXPECT_NEAR(close.width(), 20 * c.scale, 1.0);
    }
}

// Fitted from the start, the window is made at the scale fitting its screen
// and looks as one fitted afterwards.
TEST_F(SmallScreen, FittedFromTheStartItIsMadeAtItsScale) {
    Open(false, true);
    const double scale = window->DisplayScale();
    EXPECT_NEAR(scale, 768.0 / 780, 1e-9) << "the first screen, before it is shown";
    const QRect close = Control(kCloseButton)->Widget()->geometry();
    window->FitToScreen();
    EXPECT_EQ(window->DisplayScale(), scale);
    EXPECT_EQ(Control(kCloseButton)->Widget()->geometry(), close);
    EXPECT_NEAR(Frame().width(), 1121 * scale, 1.0);
}

TEST_F(SmallScreen, StartsCentredOnItsScreen) {
    Open();
    window->FitToScreen();
    const QRect area = window->Widget()->screen()->availableGeometry();
    EXPECT_NEAR(Frame().center().x(), area.center().x(), 1.0);
    EXPECT_NEAR(Frame().center().y(), area.center().y(), 1.0);
}

TEST_F(SmallScreen, APointerClickLandsOnTheItemUnderIt) {
    mouse->Plug(SimInterface::Wired);
    Open();
    MoveTo(Screen("netbook"));
    window->FitToScreen();
    ASSERT_LT(window->DisplayScale(), 0.8);
    auto* tabs = Control<Tessel::MTabCtrl>(kTabControl);
    const Tessel::MRect item = tabs->AccessibleItemAt(4).rect; // settings, in design units
    const QPoint centre(static_cast<int>((item.left + item.right) / 2 * window->DisplayScale()),
                        static_cast<int>((item.top + item.bottom) / 2 * window->DisplayScale()));
    QTest::mouseClick(tabs->Widget(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(window->CurrentPage(), kPageSettings);
}

TEST(FitScale, IsTheLargerShrinkAndNeverGrows) {
    struct Case {
        Tessel::MSize available;
        double scale;
    };
    const Case cases[] = {{{1366, 768}, 768.0 / 780},
                          {{1024, 600}, 600.0 / 780},
                          {{800, 900}, 800.0 / 1121},
                          {{1920, 1080}, 1.0},
                          {{0, 0}, 1.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Tessel::MDialog::FitScale({1121, 780}, c.available), c.scale, 1e-9)
            << c.available.width << "x" << c.available.height;
}

} // namespace
} // namespace tq::test
