// The performance page without a pointer: a level's value typed and
// committed, its colour chosen from the palette, and the slider stepped, all
// from the keyboard, with the names a screen reader reads.
#include "settings/PerformanceFixture.h"
#include "store/ConfigKeys.h"
#include "support/Gestures.h"
#include "ui/CompositeControls.h"
#include "ui/PaletteBar.h"
#include "ui/detail/DialogWidget.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace tq::test {
namespace {

using namespace perf;

class PerformanceKeys : public PerformanceTest {
protected:
    void ShowPage() {
        OpenWith(SimInterface::Wired);
        window->ShowWindow(Tessel::kShowNormal);
        QApplication::setActiveWindow(window->Widget());
        ASSERT_TRUE(WaitUntil([this] { return window->Widget()->isActiveWindow(); }));
        Control<Tessel::MTabCtrl>(kTabControl)->Choose(kPageDpi - 1);
    }
    static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Each key to the window, which hands it to whatever has the focus now.
    static void Type(const char* text) { gesture::Type(text); }
    Tessel::PaletteBar* Palette() { return Control<Tessel::PaletteBar>(kPalette); }
};

TEST_F(PerformanceKeys, LevelsPaletteAndSliderWorkFromTheKeyboard) {
    ShowPage();
    Level(3)->SetFocus();
    ASSERT_TRUE(Level(3)->HasFocus());
    Key(Qt::Key_Tab); // passing through a level changes nothing
    ASSERT_TRUE(Level(4)->HasFocus());
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"1");
    EXPECT_FALSE(Shown(kUnsentMarker));

    Type("3049");
    Key(Qt::Key_Return);
    EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"3000");
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"4");
    EXPECT_EQ(Level(4)->GetCheckState(), 1);

    Key(Qt::Key_F4); // the colour mark
    ASSERT_TRUE(Palette()->IsVisible());
    ASSERT_TRUE(Palette()->HasFocus());
    EXPECT_EQ(Palette()->AccessibleValue(), LookUpText(761)); // level 5's yellow
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Palette()->IsVisible());
    EXPECT_TRUE(Level(4)->HasFocus());
    EXPECT_EQ(Config(ConfigKey::dpi_group4_rgb), u"65535");

    Key(Qt::Key_F4);
    Key(Qt::Key_Right);
    EXPECT_EQ(Palette()->AccessibleValue(), LookUpText(762));
    Key(Qt::Key_Return);
    EXPECT_FALSE(Palette()->IsVisible());
    EXPECT_TRUE(Level(4)->HasFocus());
    EXPECT_EQ(Config(ConfigKey::dpi_group4_rgb), u"16776960");
    EXPECT_EQ(Level(4)->GetColor(), 16776960u);

    // After the last level Tab visits the row under them from the left.
    Level(5)->SetFocus();
    for (int id : {kSliderDown, kDpiSlider, kSliderUp}) {
        Key(Qt::Key_Tab);
        EXPECT_TRUE(Control(id)->HasFocus()) << id;
    }
    Slider()->SetFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"3100");
    Key(Qt::Key_End);
    EXPECT_EQ(Slider()->GetProgress(), 128);
    EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"12800");
}

TEST_F(PerformanceKeys, ControlsWithoutTextAreNamedFromTheLanguageFile) {
    ShowPage();
    EXPECT_EQ(Level(2)->AccessibleName(), Format(LookUpText(755), 3));
    EXPECT_EQ(Slider()->AccessibleName(), LookUpText(752));
    EXPECT_EQ(Control(kSliderUp)->AccessibleName(), LookUpText(753));
    EXPECT_EQ(Palette()->AccessibleName(), LookUpText(756));
    ASSERT_EQ(Palette()->AccessibleItemCount(), 9);
    EXPECT_EQ(Palette()->AccessibleItemAt(0).name, LookUpText(757));
    EXPECT_EQ(Palette()->AccessibleItemAt(8).name, LookUpText(765));
}

} // namespace
} // namespace tq::test
