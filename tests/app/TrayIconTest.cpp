// The notification-area icon behind a recording tray: the battery in its
// tool tip and badge, the low-battery notification once per discharge, its
// clicks doing what the tray callback does, the failed write's notification and
// the settings page's switch.
#include "app/TrayIcon.h"
#include "app/ControlIds.h"
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "app/WriteOutcome.h"
#include "device/StatusPoll.h"
#include "platform/AppSettings.h"
#include "settings/SettingsIds.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/MenuWnd.h"
#include "ui/TextControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QTest>
#include <string>
#include <vector>

namespace tq::test {
namespace {

struct TrayLog {
    bool available = true;
    bool shown = false;
    std::u16string toolTip;
    bool badge = false;
    std::vector<std::u16string> notified; // their texts
    std::vector<TraySurface::MenuItem> menu;
};

class RecordingTray : public TraySurface {
public:
    explicit RecordingTray(TrayLog& log) : log_(log) {}
    bool IsAvailable() const override { return log_.available; }
    void SetShown(bool shown) override { log_.shown = shown; }
    void SetToolTip(std::u16string_view text) override { log_.toolTip = text; }
    void SetBadge(bool low) override { log_.badge = low; }
    bool Notify(std::u16string_view, std::u16string_view text, bool) override {
        log_.notified.emplace_back(text);
        return true;
    }
    void SetMenu(std::vector<MenuItem> items) override { log_.menu = std::move(items); }

private:
    TrayLog& log_;
};

bool Contains(const std::u16string& text, const std::u16string& part) {
    return text.find(part) != std::u16string::npos;
}

TEST(TrayIcon, LowBatteryWarnsOncePerDischarge) {
    struct Report {
        int level;
        int state;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
        size_t warnings;
        bool badge; // after the last report
    };
    const Case cases[] = {
        {"above the limit", {{80, 0}, {16, 0}}, 0, false},
        {"at the limit", {{16, 0}, {15, 0}}, 1, true},
        {"falling further", {{15, 0}, {10, 0}, {16, 0}, {5, 0}}, 1, true},
        {"charging re-arms", {{10, 0}, {12, 1}, {14, 0}}, 2, true},
        {"low while charging", {{10, 1}}, 0, false},
        {"a refresh's unknown state", {{10, 0}, {0, 2}, {9, 0}}, 1, true},
        {"unknown after a low", {{10, 0}, {0, 2}}, 1, false},
    };
    SetCurrentLanguageId(kEnglishLanguageId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrayLog log;
        TrayIcon tray(std::make_unique<RecordingTray>(log), {});
        tray.SetEnabled(true);
        for (const Report& r : c.reports)
            tray.SetBattery(r.level, r.state);
        EXPECT_EQ(log.notified.size(), c.warnings);
        EXPECT_EQ(log.badge, c.badge);
    }
}

TEST(TrayIcon, NothingShowsWithoutANotificationArea) {
    TrayLog log;
    log.available = false;
    int clicks = 0;
    TrayIcon tray(std::make_unique<RecordingTray>(log),
                  {[&] { ++clicks; }, [&] { ++clicks; }, nullptr});
    tray.SetEnabled(true);
    tray.SetBattery(5, 0);
    tray.WriteFailed(u"Apply", u"failed");
    tray.Surface().onClick();
    EXPECT_FALSE(tray.IsShown());
    EXPECT_FALSE(log.shown);
    EXPECT_TRUE(log.notified.empty());
    EXPECT_EQ(clicks, 0);
}

// A panel started after the program shows the icon; one that ends takes it
// away, and the owner hears each change.
TEST(TrayIcon, FollowsTheNotificationAreaAsItComesAndGoes) {
    TrayLog log;
    log.available = false;
    std::vector<bool> heard;
    TrayIcon tray(std::make_unique<RecordingTray>(log),
                  {nullptr, nullptr, [&](bool exists) { heard.push_back(exists); }});
    tray.SetEnabled(true);
    EXPECT_FALSE(tray.IsShown());
    log.available = true;
    tray.Surface().onHostChanged();
    EXPECT_TRUE(tray.IsShown());
    EXPECT_TRUE(log.shown);
    log.available = false;
    tray.Surface().onHostChanged();
    EXPECT_FALSE(tray.IsShown());
    EXPECT_FALSE(log.shown);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Turned off on the settings page, a new host shows nothing.
    tray.SetEnabled(false);
    log.available = true;
    tray.Surface().onHostChanged();
    EXPECT_FALSE(tray.IsShown());
}

class TrayWindow : public MainWindowTest {
protected:
    void OpenWithTray() {
        traySurface = std::make_unique<RecordingTray>(log);
        Open();
        Drain();
    }
    TrayLog log;
};

TEST_F(TrayWindow, TheSystemTrayOfADesktopWithoutOneShowsNothing) {
    Open(); // the offscreen platform has no notification area
    ASSERT_NE(window->Tray(), nullptr);
    EXPECT_FALSE(window->Tray()->IsShown());
    window->Bridge()->SetBatteryInfo(5, kBatteryDischarging);
    Drain();
    EXPECT_EQ(Control<Tessel::BatteryCtrl>(kBattery)->GetValue(), 5);
}

TEST_F(TrayWindow, TheToolTipFollowsTheMousesBatteryReports) {
    mouse->Plug(SimInterface::Wired);
    OpenWithTray();
    ASSERT_TRUE(log.shown);
    EXPECT_TRUE(Contains(log.toolTip, LookUpText(kTextTrayNoBattery)));
    RunQueued(); // the initial read asks for the battery: 80 %
    EXPECT_TRUE(Contains(log.toolTip, u"Battery: 80 %"));
    mouse->EmitBattery(12, 0);
    testClock.Advance(kPollIntervalMs);
    Pass(); // the poll reads the notification
    EXPECT_TRUE(Contains(log.toolTip, u"Battery: 12 %"));
    EXPECT_TRUE(log.badge);
    ASSERT_EQ(log.notified.size(), 1u);
    EXPECT_TRUE(Contains(log.notified[0], u"12 %"));
    mouse->EmitBattery(13, 1);
    testClock.Advance(kPollIntervalMs); // the poll's own pace
    Pass();
    EXPECT_TRUE(Contains(log.toolTip, u"Battery: 13 %, charging"));
    EXPECT_FALSE(log.badge);
}

TEST_F(TrayWindow, ClicksDoWhatMessage1690Does) {
    OpenWithTray();
    TraySurface& surface = window->Tray()->Surface();
    ASSERT_FALSE(window->IsWindowVisible()); // started hidden, as with -hide
    surface.onClick();
    EXPECT_TRUE(window->IsWindowVisible());

    window->ShowWindow(Tessel::kShowHide);
    Tessel::MenuWnd::SetNextAnswer(static_cast<int>(kCommandShow));
    surface.onMenu();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_TRUE(exitCodes.empty());
    Tessel::MenuWnd::SetNextAnswer(static_cast<int>(kCommandExit));
    surface.onMenu();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    Tessel::MenuWnd::SetNextAnswer(0); // the menu closed without a choice
    surface.onMenu();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// Close with the icon shown leaves the program in the tray and says once
// how to quit; without the icon it ends the program.
TEST_F(TrayWindow, CloseHidesToTheTrayWhileTheIconIsShown) {
    OpenWithTray();
    auto closeByClick = [&] {
        window->ShowWindow(Tessel::kShowNormal);
        QWidget* button = Control(kCloseButton)->Widget();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        Drain();
    };
    closeByClick();
    EXPECT_FALSE(window->IsWindowVisible());
    EXPECT_TRUE(exitCodes.empty());
    ASSERT_EQ(log.notified.size(), 1u);
    EXPECT_EQ(log.notified[0], LookUpText(kTextStillRunning));
    closeByClick();
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(log.notified.size(), 1u) << "said once per run";

    window->Tray()->SetEnabled(false);
    closeByClick();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

// Without a notification area Close (and the window manager's close) ends
// the program, asking first about changes the mouse lacks, and the settings
// page says why; the note goes when a panel comes.
TEST_F(TrayWindow, WithoutANotificationAreaCloseEndsTheProgram) {
    log.available = false;
    OpenWithTray();
    window->ShowWindow(Tessel::kShowNormal);
    window->ShowPage(kPageSettings);
    auto* note = Control<Tessel::MText>(kTrayIconNote);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->IsVisible());
    EXPECT_EQ(note->GetTitle(), LookUpText(kTextNoNotificationArea));
    QWidget* button = Control(kCloseButton)->Widget();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    Drain();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(log.notified.empty());

    exitCodes.clear();
    window->Widget()->close(); // what the window manager's close sends
    Drain();
    EXPECT_EQ(exitCodes, std::vector<int>{0});

    log.available = true;
    window->Tray()->Surface().onHostChanged();
    EXPECT_TRUE(window->Tray()->IsShown());
    EXPECT_FALSE(note->IsVisible());
}

// Hidden to the icon, the window comes back when the panel hosting it ends.
TEST_F(TrayWindow, AHiddenWindowComesBackWhenTheNotificationAreaGoes) {
    OpenWithTray();
    window->ShowWindow(Tessel::kShowNormal);
    QWidget* button = Control(kCloseButton)->Widget();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    Drain();
    ASSERT_FALSE(window->IsWindowVisible());
    log.available = false;
    window->Tray()->Surface().onHostChanged();
    Drain();
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(log.shown);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(TrayWindow, AWriteTheMouseDidNotTakeIsNotified) {
    OpenWithTray();
    SetNextMessageBoxAnswer(1);
    window->Bridge()->PostWriteDone(kWriteDoneApply, DeviceResult{});
    Drain();
    EXPECT_TRUE(log.notified.empty());
    DeviceResult failed;
    failed.unanswered = 2;
    SetNextMessageBoxAnswer(1);
    window->Bridge()->PostWriteDone(kWriteDoneApply, failed);
    Drain();
    ASSERT_EQ(log.notified.size(), 1u);
    EXPECT_EQ(log.notified[0], LookUpText(kTextWriteIncomplete));
}

TEST_F(TrayWindow, TheSettingsSwitchTurnsItOffAcrossStarts) {
    ASSERT_TRUE(AppSettings().Create());
    OpenWithTray();
    window->ShowPage(kPageSettings);
    auto* toggle = Control<Tessel::CSwitchButton>(kTrayIconSwitch);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->GetCheck()); // on by default
    toggle->Click();
    EXPECT_FALSE(log.shown);
    EXPECT_EQ(AppSettings().ReadValue(kNoTrayIconValue), 1);

    window.reset();
    log = {};
    OpenWithTray();
    window->ShowPage(kPageSettings);
    EXPECT_FALSE(log.shown);
    EXPECT_FALSE(Control<Tessel::CSwitchButton>(kTrayIconSwitch)->GetCheck());
    Control<Tessel::CSwitchButton>(kTrayIconSwitch)->Click();
    EXPECT_TRUE(log.shown);
    EXPECT_EQ(AppSettings().ReadValue(kNoTrayIconValue), 0);
}

} // namespace
} // namespace tq::test
