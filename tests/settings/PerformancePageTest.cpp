// The performance page in the main window over the simulated mouse: the
// rules of its controls, what they store, and what reaches the mouse
// (decoded here from the bytes the mouse received).
#include "settings/PerformanceFixture.h"
#include "store/ConfigKeys.h"
#include "store/ConfigRanges.h"
#include "ui/ColorButtonEx.h"
#include "ui/PaletteBar.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <gtest/gtest.h>

namespace tq::test {
namespace {

using namespace perf;
using Tessel::kNotifyClick;

TEST_F(PerformanceTest, TypedDpiValuesAreLimitedWhileTypedAndRoundedWhenCommitted) {
    struct Case {
        const char16_t* typed;
        int shownWhileTyping;
        int stored;
    };
    const Case cases[] = {{u"149", 149, 200},
                          {u"1249", 1249, 1200},
                          {u"1250", 1250, 1300},
                          {u"99999", 12800, 12800},
                          {u"", 0, 200}};
    OpenWith(SimInterface::Wired);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        Tessel::DPIControl* level = Level(2);
        level->Click(); // the level being typed is the selected one
        level->TypeText(c.typed);
        EXPECT_EQ(level->GetDPIValue(), c.shownWhileTyping);
        EXPECT_EQ(Slider()->GetProgress(), c.shownWhileTyping / 100);
        level->CommitText();
        EXPECT_EQ(level->GetDPIValue(), c.stored);
        EXPECT_EQ(Slider()->GetProgress(), c.stored / 100);
        EXPECT_EQ(Config(ConfigKey::dpi_group2_value), Format(u"%d", c.stored));
        EXPECT_EQ(Config(ConfigKey::dpi_index), u"2");
    }
}

TEST_F(PerformanceTest, TypingIntoAnotherLevelLeavesTheSelectedOnesSlider) {
    OpenWith(SimInterface::Wired);
    Level(0)->Click();
    Level(4)->TypeText(u"99999");
    EXPECT_EQ(Level(4)->GetDPIValue(), 12800);
    EXPECT_EQ(Slider()->GetProgress(), 8);                   // still level 1's 800
    EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"6400"); // nothing stored while typed
    Level(4)->CommitText();
    EXPECT_EQ(Level(4)->GetCheckState(), 1);
    EXPECT_EQ(Level(0)->GetCheckState(), 0);
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"4");
}

TEST_F(PerformanceTest, SliderAndStepButtonsStoreTheSelectedLevelWithinItsRange) {
    struct Case {
        const char* action;
        std::function<void()> act;
        int position;
        const char16_t* stored;
    };
    const Case cases[] = {
        {"drag to 130", [this] { Slider()->DragTo(130); }, 128, u"12800"},
        {"step up at the end", [this] { Click(kSliderUp); }, 128, u"12800"},
        {"step down", [this] { Click(kSliderDown); }, 127, u"12700"},
        {"drag to 0", [this] { Slider()->DragTo(0); }, 2, u"200"},
        {"step down at the start", [this] { Click(kSliderDown); }, 2, u"200"},
        {"step up", [this] { Click(kSliderUp); }, 3, u"300"},
        {"drag to 24", [this] { Slider()->DragTo(24); }, 24, u"2400"},
    };
    OpenWith(SimInterface::Wired);
    Level(3)->Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.act();
        EXPECT_EQ(Slider()->GetProgress(), c.position);
        EXPECT_EQ(Level(3)->GetDPIValue(), c.position * 100);
        EXPECT_EQ(Config(ConfigKey::dpi_group3_value), c.stored);
    }
    EXPECT_EQ(Config(ConfigKey::dpi_group0_value), u"800"); // only the selected level
}

TEST_F(PerformanceTest, AnActiveLevelOutsideTheSixSelectsTheFirst) {
    OpenWith(SimInterface::Wired);
    for (const char16_t* index : {u"7", u"-1", u"x", u"5"}) {
        SetConfig(ConfigKey::dpi_index, index);
        Refresh();
        const int expected = std::u16string_view(index) == u"5" ? 5 : 0;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Level(i)->GetCheckState(), i == expected ? 1 : 0) << i;
        EXPECT_EQ(Slider()->GetProgress(), Level(expected)->GetDPIValue() / 100);
        EXPECT_EQ(Config(ConfigKey::dpi_index), index); // the refresh stores nothing
    }
}

TEST_F(PerformanceTest, TheReportRateRowFollowsTheConnection) {
    struct Case {
        SimInterface iface;
        std::vector<int> shown;
        int checked;
    };
    const Case cases[] = {{SimInterface::Wired, {117}, 117},
                          {SimInterface::Receiver, {114, 115, 116, 117}, 115}};
    for (const Case& c : cases) {
        OpenWith(c.iface);
        SetConfig(ConfigKey::report_rate, u"2");
        Refresh();
        for (int id = kRate125; id <= kRate1000; ++id)
            EXPECT_EQ(Shown(id), std::count(c.shown.begin(), c.shown.end(), id) == 1) << id;
        for (size_t place = 0; place < c.shown.size(); ++place) {
            const int left = 80 + 100 * static_cast<int>(place);
            EXPECT_EQ(Control(c.shown[place])->GetRect(),
                      (Tessel::MRect{left, 480, left + 80, 508}));
        }
        for (int id = kRate125; id <= kRate1000; ++id)
            EXPECT_EQ(Checked(id), id == c.checked) << id;
        EXPECT_EQ(Config(ConfigKey::report_rate), u"2");
        window.reset();
        mouse->Unplug(c.iface);
    }
}

// A maximised window centres the page; the row stays under its caption.
TEST_F(PerformanceTest, TheReportRateRowMovesWithTheCentredPage) {
    OpenWith(SimInterface::Receiver);
    window->UISize(0, 0, 1800, 780);
    Refresh();
    const int caption = Control(kRateCaption)->GetRect().left;
    EXPECT_GT(caption, 80);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Control(kRate125 + i)->GetRect().left, caption + 100 * i) << i;
}

TEST_F(PerformanceTest, ARateReachesTheMouseOnlyWithTheNextApply) {
    OpenWith(SimInterface::Receiver);
    Click(115); // 250 Hz
    EXPECT_EQ(Config(ConfigKey::report_rate), u"2");
    for (int i = 0; i < 3; ++i)
        Poll();
    EXPECT_EQ(WritesSeen(), 0u);
    Apply();
    const auto blocks = Requests(0x0F);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0][10], 0x02); // report rate code
    const auto rates = Requests(0x23);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_EQ(rates[0][10], 0x02);
    EXPECT_EQ(mouse->ReportRate(), 2);
}

TEST_F(PerformanceTest, SensorOptionsStoreTheirBitsAndSendThemAsTheWireBits) {
    OpenWith(SimInterface::Wired);
    SetConfig(ConfigKey::sensor_flag, u"53"); // a new profile's 4 + 16 + other bits
    Refresh();
    EXPECT_TRUE(Checked(135));
    EXPECT_FALSE(Checked(136));
    EXPECT_TRUE(Checked(137));
    Click(136);
    EXPECT_EQ(Config(ConfigKey::sensor_flag), u"28");
    Click(136);
    EXPECT_EQ(Config(ConfigKey::sensor_flag), u"20");
    Apply();
    const auto blocks = Requests(0x0F);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0][50], 0x30); // 4 -> 0x10, 16 -> 0x20
}

TEST_F(PerformanceTest, OptionButtonsStoreTheirValues) {
    struct Case {
        int click;
        std::u16string_view key;
        const char16_t* stored;
        size_t wireByte;
        uint8_t wire;
    };
    const Case cases[] = {
        {kLift2mm, ConfigKey::liftoff_height, u"2", 49, 2},
        {kLift1mm, ConfigKey::liftoff_height, u"1", 49, 1},
        {kScrollReversed, ConfigKey::scroll_flag, u"1", 48, 1},
        {kScrollStandard, ConfigKey::scroll_flag, u"0", 48, 0},
        {kEsportsPerformance, ConfigKey::esports_flag, u"2", 53, 2},
        {kEsportsPowerSaving, ConfigKey::esports_flag, u"1", 53, 1},
    };
    OpenWith(SimInterface::Wired);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        Click(c.click);
        EXPECT_EQ(Config(c.key), c.stored);
        mouse->ClearIoLog();
        Apply();
        const auto blocks = Requests(0x0F);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0][c.wireByte], c.wire);
    }
}

// A profile file may store values outside every range; the page shows what
// the next apply sends, not the stored text.
TEST_F(PerformanceTest, StoredValuesOutOfRangeShowAsTheyAreSent) {
    OpenWith(SimInterface::Receiver);
    const std::pair<std::u16string_view, std::u16string_view> stored[] = {
        {ConfigKey::report_rate, u"-4"},     {ConfigKey::button_respondtime, u"999999"},
        {ConfigKey::liftoff_height, u"300"}, {ConfigKey::scroll_flag, u"7"},
        {ConfigKey::esports_flag, u"5"},     {ConfigKey::sleep_light, u"7"},
        {ConfigKey::light_mode, u"12"},
    };
    for (const auto& [key, value] : stored)
        SetConfig(key, value);
    Refresh();
    EXPECT_TRUE(Checked(kRate125));
    EXPECT_FALSE(Checked(kRate1000));
    EXPECT_EQ(Control<Tessel::NumberEdit>(kResponseTime)->GetTitle(), u"20");
    EXPECT_TRUE(Checked(kLift2mm));
    EXPECT_TRUE(Checked(kScrollReversed));
    EXPECT_TRUE(Checked(kEsportsPerformance));
    EXPECT_EQ(Control<Tessel::MComboBox>(kSleepLight)->GetCurData(), 5);
    EXPECT_EQ(Control<Tessel::MComboBox>(kLightMode)->GetCurData(), 6);

    Apply();
    const auto blocks = Requests(0x0F);
    ASSERT_EQ(blocks.size(), 1u);
    const std::pair<size_t, uint8_t> sent[] = {{9, 6},   {10, 1}, {48, 1}, {49, 2},
                                               {51, 20}, {52, 5}, {53, 2}};
    for (const auto& [at, value] : sent)
        EXPECT_EQ(blocks[0][at], value) << at;
    EXPECT_EQ(Config(ConfigKey::report_rate), u"-4"); // the store keeps what it held
}

TEST_F(PerformanceTest, SleepLightAndResponseTimeStoreWhatTheirRulesGive) {
    OpenWith(SimInterface::Wired);
    auto* sleep = Control<Tessel::MComboBox>(kSleepLight);
    ASSERT_EQ(sleep->GetCount(), 7);
    EXPECT_EQ(sleep->GetItemText(6), u"1 hour");
    sleep->Choose(6);
    EXPECT_EQ(Config(ConfigKey::sleep_light), u"60");

    auto* box = Control<Tessel::NumberEdit>(kResponseTime);
    ASSERT_NE(box, nullptr);
    const std::pair<const char16_t*, const char16_t*> typed[] = {
        {u"35", u"20"}, {u"7", u"7"}, {u"", u"0"}, {u"20", u"20"}};
    for (auto [text, stored] : typed) {
        box->EditTyped(text);
        box->EditEnded(); // 29, then 2
        EXPECT_EQ(box->GetTitle(), stored);
        EXPECT_EQ(Config(ConfigKey::button_respondtime), stored);
    }
    SetConfig(ConfigKey::button_respondtime, u"12");
    Refresh();
    EXPECT_EQ(box->GetTitle(), u"12");
}

TEST_F(PerformanceTest, ResetsAskFirstAndADeclinedOneChangesNothing) {
    OpenWith(SimInterface::Receiver);
    Level(4)->TypeText(u"5000");
    Level(4)->CommitText();
    SetConfig(ConfigKey::dpi_group1_rgb, u"1");
    Click(114);
    for (int answer : {2, 1}) {
        SetNextMessageBoxAnswer(answer);
        Click(kDpiReset);
        EXPECT_EQ(LastAnsweredMessageBox()->title, LookUpText(253));
        EXPECT_EQ(LastAnsweredMessageBox()->message, LookUpText(258));
        SetNextMessageBoxAnswer(answer);
        Click(kRateReset);
        EXPECT_EQ(LastAnsweredMessageBox()->message, LookUpText(259));
        if (answer == 2) {
            EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"5000");
            EXPECT_EQ(Config(ConfigKey::dpi_index), u"4");
            EXPECT_EQ(Config(ConfigKey::report_rate), u"1");
            EXPECT_TRUE(Checked(114));
        }
    }
    EXPECT_EQ(Config(ConfigKey::dpi_group4_value), u"6400");
    EXPECT_EQ(Config(ConfigKey::dpi_group1_rgb), u"65280");
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"1");
    EXPECT_EQ(Config(ConfigKey::dpi_count), u"5");
    EXPECT_EQ(Level(1)->GetCheckState(), 1);
    EXPECT_EQ(Slider()->GetProgress(), 12);
    EXPECT_EQ(Level(4)->GetDPIValue(), 6400);
    EXPECT_EQ(Config(ConfigKey::report_rate), u"4");
    EXPECT_TRUE(Checked(117));
    EXPECT_FALSE(Checked(114));
}

TEST_F(PerformanceTest, ALightModeGoesToTheMouseAtOnce) {
    OpenWith(SimInterface::Wired);
    auto* light = Control<Tessel::MComboBox>(kLightMode);
    ASSERT_EQ(light->GetCount(), 7);
    EXPECT_EQ(light->GetItemText(0), LookUpText(531));
    light->Choose(3);
    EXPECT_EQ(Config(ConfigKey::light_mode), u"3");
    EXPECT_EQ(window->Worker()->QueuedTasks(),
              (std::vector<DeviceTask>{DeviceTask::SendLightMode}));
    Pass();
    const auto sent = Requests(0x21);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][10], 3);
    EXPECT_EQ(mouse->LightMode(), 3);
    EXPECT_FALSE(Shown(kUnsentMarker)); // nothing waits for a write
}

TEST_F(PerformanceTest, TheMousesOwnChangesReachTheComboBoxTheLevelsAndTheSlider) {
    OpenWith(SimInterface::Receiver);
    mouse->EmitLightModeChanged(5);
    Poll();
    EXPECT_EQ(Control<Tessel::MComboBox>(kLightMode)->GetCurData(), 5);
    EXPECT_EQ(Config(ConfigKey::light_mode), u"5");
    mouse->EmitDpiChanged(4, 3); // level 4 (from 1), 500 Hz
    Poll();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Level(i)->GetCheckState(), i == 3 ? 1 : 0) << i;
    EXPECT_EQ(Slider()->GetProgress(), Level(3)->GetDPIValue() / 100);
    EXPECT_TRUE(Checked(116));
    // The selected level is the one the slider now edits.
    Slider()->DragTo(50);
    EXPECT_EQ(Config(ConfigKey::dpi_group3_value), u"5000");
    EXPECT_EQ(Config(ConfigKey::dpi_index), u"3");
}

TEST_F(PerformanceTest, AColourFromThePaletteIsStoredAndSentWithTheNextApply) {
    OpenWith(SimInterface::Wired);
    auto* palette = Control<Tessel::PaletteBar>(kPalette);
    ASSERT_NE(palette, nullptr);
    EXPECT_FALSE(palette->IsVisible());
    Level(2)->ClickColorMark();
    EXPECT_TRUE(palette->IsVisible());
    EXPECT_EQ(palette->GetSelectedColor(), Level(2)->GetColor());
    EXPECT_EQ(palette->AccessibleName(), Format(LookUpText(kTextPaletteOfLevel), 3));
    Tessel::PaletteBar::SetNextCustomAnswer(0x123456);
    palette->Choose(palette->SwatchCount() - 1); // one's own colour
    EXPECT_FALSE(palette->IsVisible());
    EXPECT_EQ(Level(2)->GetColor(), 0x123456u);
    EXPECT_EQ(Config(ConfigKey::dpi_group2_rgb), u"1193046");
    Level(0)->ClickColorMark();
    palette->Choose(6); // white
    EXPECT_EQ(Config(ConfigKey::dpi_group0_rgb), u"16777215");
    Apply();
    const auto blocks = Requests(0x0F);
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<uint8_t> colours(blocks[0].begin() + 25, blocks[0].begin() + 43);
    EXPECT_EQ(colours,
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x56, 0x34, 0x12, 0x80,
                                    0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF}));
}

TEST_F(PerformanceTest, TheNotWrittenMarkerShowsUntilAWriteGoesThroughWhole) {
    OpenWith(SimInterface::Wired);
    auto shown = [this] { return std::make_pair(Shown(kUnsentMarker), Shown(kNotWrittenMarker)); };
    EXPECT_EQ(shown(), std::make_pair(false, false));
    EXPECT_EQ(Control<Tessel::MText>(kUnsentMarker)->GetTitle(), LookUpText(750));
    Click(kRate1000); // already 1000 Hz: nothing changes
    EXPECT_EQ(shown(), std::make_pair(false, false));
    Level(5)->Click();
    EXPECT_EQ(shown(), std::make_pair(true, true));

    mouse->DropNextRequests(1 << 20); // a mouse that never answers
    Apply();
    EXPECT_EQ(shown(), std::make_pair(true, true));
    mouse->DropNextRequests(0);

    // Another profile has no pending changes; coming back shows them again.
    SetNextMessageBoxAnswer(1);
    auto* profiles = Control<Tessel::MComboBox>(kProfileCombo);
    profiles->Choose(1);
    RunQueued();
    EXPECT_EQ(shown(), std::make_pair(false, false));
    profiles->Choose(0);
    RunQueued();
    EXPECT_EQ(shown(), std::make_pair(true, true));

    Apply();
    EXPECT_EQ(shown(), std::make_pair(false, false));
}

// Driven to its ends, the page stores only values the settings take.
TEST_F(PerformanceTest, EveryValueThePageStoresIsOneTheSettingsTake) {
    OpenWith(SimInterface::Receiver);
    auto* palette = Control<Tessel::PaletteBar>(kPalette);
    struct Case {
        const char* action;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"level typed 0", [this] { Level(0)->TypeText(u"0"), Level(0)->CommitText(); }},
        {"level typed 99999", [this] { Level(5)->TypeText(u"99999"), Level(5)->CommitText(); }},
        {"slider at 0", [this] { Slider()->DragTo(0); }},
        {"step below the start", [this] { Click(kSliderDown); }},
        {"slider past the end", [this] { Slider()->DragTo(130); }},
        {"a colour beyond 24 bits",
         [&] {
             Tessel::PaletteBar::SetNextCustomAnswer(0xFF123456u);
             Level(1)->ClickColorMark();
             palette->Choose(palette->SwatchCount() - 1);
         }},
        {"every rate and sensor option",
         [this] {
             for (int id : {114, 115, 116, 117, 135, 136, 137})
                 Click(id);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.act();
        for (const ConfigSetting& entry : kConfigSettings) {
            const ConfigCheck check = CheckConfigValue(entry.key, Config(entry.key));
            EXPECT_TRUE(check == ConfigCheck::Accepted || check == ConfigCheck::NotEditable)
                << std::string(entry.key.begin(), entry.key.end());
        }
    }
    EXPECT_EQ(Config(ConfigKey::dpi_group1_rgb), u"1193046"); // 0x123456
}

} // namespace
} // namespace tq::test
