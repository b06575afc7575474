// The DPI levels and the slider as a person uses them: pointer clicks on the
// middle of a level's digits, double clicks, keys typed into the focused
// window, and what a screen reader is told of the result.
#include "i18n/Language.h"
#include "platform/Text.h"
#include "settings/PerformanceFixture.h"
#include "store/ConfigKeys.h"
#include "support/Gestures.h"
#include "ui/CompositeControls.h"
#include "ui/detail/DialogWidget.h"
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <functional>
#include <gtest/gtest.h>

namespace tq::test {
namespace {

using namespace perf;

class PerformanceGestures : public PerformanceTest {
protected:
    void ShowPage() {
        OpenWith(SimInterface::Wired);
        ASSERT_TRUE(gesture::Activate(*window->Widget()));
        Control<Tessel::MTabCtrl>(kTabControl)->Choose(kPageDpi - 1);
    }
    static QAccessibleInterface* Access(Tessel::MControl* control) {
        return QAccessible::queryAccessibleInterface(control->Widget());
    }
};

TEST_F(PerformanceGestures, AClickOnALevelsDigitsMakesItTheActiveLevel) {
    ShowPage();
    gesture::Click(*Level(3)); // the middle of "3600"
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"3");
    EXPECT_EQ(Level(3)->GetCheckState(), 1);
    EXPECT_EQ(Level(1)->GetCheckState(), 0);
    gesture::Click(*Control(kSliderUp));
    gesture::Click(*Control(kSliderUp));
    EXPECT_EQ(Config(ConfigKey::dpi_group3_value), u"3800");
    EXPECT_EQ(Config(ConfigKey::dpi_group1_value), u"1200");
    EXPECT_FALSE(Level(3)->IsEditing()); // a single click does not edit
}

TEST_F(PerformanceGestures, TypingStartsWithADoubleClickF2OrADigit) {
    const struct {
        const char* how;
        std::function<void(Tessel::DPIControl&)> begin;
        const char* typed;
    } cases[] = {
        {"double click", [](Tessel::DPIControl& level) { gesture::DoubleClick(level); }, "4049"},
        {"F2",
         [](Tessel::DPIControl& level) {
             gesture::Click(level);
             gesture::Key(Qt::Key_F2);
         },
         "4049"},
        {"a digit", [](Tessel::DPIControl& level) { gesture::Click(level); }, "4049"},
    };
    ShowPage();
    for (const auto& c : cases) {
        SetConfig(ConfigKey::dpi_group4_value, u"6400");
        Refresh();
        c.begin(*Level(4));
        gesture::Type(c.typed);
        gesture::Key(Qt::Key_Return);
        EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"4000") << c.how;
        EXPECT_EQ(Config(ConfigKey::dpi_index), u"4") << c.how;
        EXPECT_FALSE(Level(4)->IsEditing()) << c.how;
        EXPECT_TRUE(Level(4)->HasFocus()) << c.how; // the keyboard stays on the level
    }
}

TEST_F(PerformanceGestures, EscPutsBackTheValueAndStoresNothing) {
    ShowPage();
    Level(4)->SetFocus(); // reached with Tab: nothing selected yet
    gesture::Type("5");
    EXPECT_EQ(Level(4)->GetDPIValue(), 5);
    gesture::Key(Qt::Key_Escape);
    EXPECT_EQ(Level(4)->GetDPIValue(), 6400);
    gesture::Key(Qt::Key_Tab);
    EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"6400");
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"1");
    EXPECT_EQ(Level(4)->GetCheckState(), 0);
    EXPECT_EQ(Slider()->GetProgress(), 12); // still level 2's 1200
}

TEST_F(PerformanceGestures, AScreenReaderHearsTheActiveLevelAndTheSliderInDotsPerInch) {
    ShowPage();
    gesture::Click(*Level(3));
    for (int i = 0; i < 6; ++i) {
        const QAccessible::State state = Access(Level(i))->state();
        EXPECT_EQ(state.selected != 0, i == 3) << i;
        EXPECT_EQ(state.checked != 0, i == 3) << i;
    }
    QAccessibleInterface* slider = Access(Slider());
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->minimumValue().toInt(), 200);
    EXPECT_EQ(value->maximumValue().toInt(), 12800);
    EXPECT_EQ(value->currentValue().toInt(), 3600);
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("3600"));
    gesture::Click(*Slider());
    for (const auto& [key, dpi] : {std::pair{Qt::Key_Home, 200}, std::pair{Qt::Key_End, 12800}}) {
        gesture::Key(key);
        EXPECT_EQ(value->currentValue().toInt(), dpi);
        EXPECT_EQ(Slider()->GetProgress(), dpi / 100);
        EXPECT_EQ(Config(ConfigKey::dpi_group3_value), dpi == 200 ? u"200" : u"12800");
    }
}

// A help button is called by what it explains and describes it with its
// paragraph.
TEST_F(PerformanceGestures, HelpButtonsHaveAShortNameAndTheParagraph) {
    ShowPage();
    const struct {
        int help, caption, paragraph;
    } cases[] = {{kDpiHelp, 249, 252},
                 {kRateHelp, 255, 256},
                 {kLiftHelp, 560, 561},
                 {kScrollHelp, 600, 603},
                 {kEsportsHelp, 605, 608}};
    for (const auto& c : cases) {
        QAccessibleInterface* help = Access(Control(c.help));
        EXPECT_EQ(help->text(QAccessible::Name).toStdU16String(),
                  Format(LookUpText(776), LookUpText(c.caption)))
            << c.help;
        EXPECT_EQ(help->text(QAccessible::Description).toStdU16String(), LookUpText(c.paragraph))
            << c.help;
    }
    EXPECT_EQ(Access(Control(kDpiHelp))->text(QAccessible::Name),
              QStringLiteral("Help: DPI levels"));
}

} // namespace
} // namespace tq::test
