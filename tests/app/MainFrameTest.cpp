// The main window built for real in a private home: its controls, the tab
// rule, the title bar buttons, the settings page and the private messages.
#include "app/AppFixture.h"
#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "mouse/EmojiTyping.h"
#include "platform/AppTitle.h"
#include "platform/Autostart.h"
#include "settings/SettingsIds.h"
#include "store/DataStore.h"
#include "support/TestClock.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/MenuWnd.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QFile>
#include <QTest>
#include <memory>

namespace tq {
namespace {

// Checks the main window by building it over a simulated mouse that stays unplugged, with no
// worker thread, so a test's own calls, clicks and messages drive what happens. Each test builds a
// window through the fixture, acts on it, then compares control state, looked-up texts, recorded
// exit codes or the autostart file. Answers for message boxes and menus are set beforehand,
// because nobody is there to give them. The window borrows the fixture's link, store, clock and
// text output, so it must be destroyed before the fixture.
class MainFrame : public test::AppHome {
protected:
    // No mouse plugged: the frame as it starts without one.
    std::unique_ptr<DeviceMainDlg> Build() {
        MainWindowDevices devices;
        devices.link = &link;
        devices.store = &store;
        devices.hid = mouse;
        devices.clock = &clock;
        devices.text = &text;
        // Without the worker and hot-plug watching, device state changes only when a test sets it.
        devices.startWorker = false;
        devices.watchHotPlug = false;
        auto window = std::make_unique<DeviceMainDlg>(std::move(devices));
        // EXPECT rather than ASSERT: gtest's fatal assertions return without a value, which does
        // not compile in a function that returns the window.
        EXPECT_TRUE(window->Create(nullptr, kAppTitle, 0, 0, {0, 0, 1121, 780}));
        return window;
    }
    // The same with the settings page built, as choosing its tab builds it.
    std::unique_ptr<DeviceMainDlg> BuildOnSettings() {
        auto window = Build();
        // ShowPage does not go through the tab control, which stays disabled while no mouse is
        // present.
        window->ShowPage(kPageSettings);
        return window;
    }
    void Click(Tessel::MControl* control) {
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control->Widget(), Qt::LeftButton, {},
                          control->Widget()->rect().center());
    }

    // Declaration order matters: the mouse, the link and the text output are constructed from the
    // clock, and the link from the mouse as well.
    TestClock clock;
    std::shared_ptr<SimulatedMouse> mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{mouse, clock};
    DataStore store;
    RecordingTextOutput text{clock};
};

TEST_F(MainFrame, LooksUpNoTextThatTheLanguageFileLacks) {
    // Recording starts before the window is built, so lookups made during construction count too.
    SetMissingTextRecording(true);
    ClearMissingTextIdentifiers();
    auto window = Build();
    for (int page : {kPageKeys, kPageDpi, kPageMacros, kPageSettings})
        window->ShowPage(page); // every page's texts
    window->ShowWindow(Tessel::kShowNormal);
    for (intptr_t lParam : {1, 2}) {
        // The answer is set anew for each message, before the box opens.
        SetNextMessageBoxAnswer(1);
        window->OnWindowMessage(kMsgTaskDone, 0, lParam);
    }
    SetNextMessageBoxAnswer(1);
    // With no mouse ready, choosing a language opens an explanation box, so its texts are covered
    // as well.
    window->GetControl<Tessel::MComboBox>(kLanguageCombo)->Choose(0);
    window->SetDeviceState(false, 2);
    window->UISize(0, 0, 1121, 780);
    Tessel::MenuWnd::SetNextAnswer(0);
    window->OnWindowMessage(kMsgTrayCallback, 0, kTrayRightUp);
    window->OnWindowMessage(kMsgApplyLanguage, 0, 0);
    SetMissingTextRecording(false);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // missing identifiers.
    EXPECT_EQ(MissingTextIdentifiers(), std::vector<int32_t>{});
}

TEST_F(MainFrame, BuildsTheFrameAtItsPlaces) {
    auto window = Build();
    const struct {
        int id;
        Tessel::MRect rect;
    } places[] = {{kBackground, {0, 0, 1121, 780}},     {kTitle, {410, 5, 710, 35}},
                  {kCloseButton, {1071, 10, 1091, 30}}, {kMinimizeButton, {1035, 10, 1055, 30}},
                  {kStatusLabel, {91, 5, 271, 32}},     {kTabControl, {20, 40, 380, 100}},
                  {kHomeLayout, {1, 110, 1120, 730}},   {kNoDevicePicture, {410, 290, 710, 350}},
                  {kInfoText, {410, 640, 730, 700}}};
    for (const auto& p : places)
        EXPECT_EQ(window->GetControl(p.id)->GetRect(), p.rect) << p.id;
    EXPECT_EQ(window->GetControl<Tessel::MText>(kTitle)->GetTitle(), kAppTitle);
    EXPECT_EQ(window->GetControl(kCloseButton)->GetTooltip(), LookUpText(5));
    auto* tabs = window->GetControl<Tessel::MTabCtrl>(kTabControl);
    // Fatal, because the checks below index the fifth tab.
    ASSERT_EQ(tabs->GetCount(), 5);
    EXPECT_EQ(tabs->GetItemID(4), kPageSettings);
    EXPECT_EQ(tabs->GetItemText(4), LookUpText(76));
    EXPECT_FLOAT_EQ(window->WindowScale(), 1.0f);
    // The message area is 350 wide and centred: (1121 - 350) / 2 gives 385 in whole pixels, and
    // 385 + 350 = 735.
    EXPECT_EQ(window->MessageRect(), (Tessel::MRect{385, 200, 735, 280}));
    // No mouse: the home page, tabs disabled, the no-device text shown.
    EXPECT_FALSE(tabs->IsEnabled());
    EXPECT_EQ(window->CurrentPage(), kPageHome);
    EXPECT_EQ(window->GetControl<Tessel::MText>(kNoDeviceText)->GetTitle(), LookUpText(57));
}

TEST_F(MainFrame, PagePictureHidesOnTheHomePageOnly) {
    auto window = Build();
    auto* tabs = window->GetControl<Tessel::MTabCtrl>(kTabControl);
    // Enabled by hand, since a window without a mouse starts with its tabs disabled.
    tabs->SetEnabled(true);
    Tessel::MControl* picture = window->GetControl(kPagePicture);
    // The home page comes up twice, each time after a page that shows the picture, so hiding has
    // to work repeatedly and not just at the start.
    const struct {
        int position;
        int page;
        bool pictureShown;
    } steps[] = {{1, kPageKeys, true},
                 {3, kPageMacros, true},
                 {0, kPageHome, false},
                 {4, kPageSettings, true},
                 {0, kPageHome, false}};
    for (const auto& s : steps) {
        tabs->Choose(s.position);
        EXPECT_EQ(window->CurrentPage(), s.page);
        EXPECT_EQ(picture->IsVisible(), s.pictureShown) << s.position;
        // Relies on the layout ids being consecutive. Every layout must exist from the first step,
        // even for pages not yet chosen, and exactly the current page's one may be visible.
        for (int id = kFirstLayout; id <= kHomeLayout; ++id)
            EXPECT_EQ(window->GetControl(id)->IsVisible(), id == LayoutOfPage(s.page));
    }
}

TEST_F(MainFrame, TitleBarButtons) {
    auto window = Build();
    window->ShowWindow(Tessel::kShowNormal);
    auto* maximize = window->GetControl<Tessel::CImageButton>(kMaximizeButton);
    maximize->Click();
    EXPECT_TRUE(window->IsZoomed());
    // The image names what the next click does, so a maximized window carries the restore picture.
    EXPECT_EQ(maximize->GetImage(), u"sysbtn_restore.png");
    maximize->Click();
    EXPECT_FALSE(window->IsZoomed());
    EXPECT_EQ(maximize->GetImage(), u"sysbtn_maximize.png");
    Click(window->GetControl(kMinimizeButton));
    EXPECT_TRUE(window->IsIconic());
    // Minimizing must not count as leaving the program.
    EXPECT_TRUE(exitCodes.empty());
    Click(window->GetControl(kCloseButton));
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(MainFrame, ExitMessageNeedsItsParameter) {
    auto window = Build();
    window->OnWindowMessage(kMsgExternalExit, 0, 0);
    EXPECT_TRUE(exitCodes.empty());
    // The parameter only unlocks the exit; the code recorded is 0 and not the parameter's value.
    window->OnWindowMessage(kMsgExternalExit, 0, kExternalExitCode);
    window->OnWindowMessage(kMsgCommand, kCommandExit, 0);
    EXPECT_EQ(exitCodes, (std::vector<int>{0, 0}));
}

TEST_F(MainFrame, ComeForwardShowsAHiddenWindow) {
    auto window = Build();
    // Create leaves the window hidden until something shows it.
    EXPECT_FALSE(window->IsWindowVisible());
    window->OnWindowMessage(kMsgTrayCallback, 0, kTrayLeftDown);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(window->IsIconic());
}

TEST_F(MainFrame, AutostartSwitchWritesAndRemovesTheEntry) {
    // A separate object looking at the same entry as the window, so the checks don't rely on what
    // the window believes.
    Autostart entry;
    {
        auto window = BuildOnSettings();
        auto* autostart = window->GetControl<Tessel::CSwitchButton>(kAutostartSwitch);
        EXPECT_FALSE(autostart->GetCheck());
        window->GetControl<Tessel::MTabCtrl>(kTabControl)->SetEnabled(true);
        window->GetControl<Tessel::MTabCtrl>(kTabControl)->Choose(4);
        // The settings page is chosen and the window shown, so that the clicks below land on
        // visible switches.
        window->ShowWindow(Tessel::kShowNormal);
        Click(autostart);
        ASSERT_TRUE(entry.Exists());
        QFile file(QString::fromStdString(entry.EntryPath()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The path is quoted, which keeps a path with spaces together as one argument.
        const QString exec =
            QStringLiteral("Exec=\"") + QString::fromStdString(ToUtf8(ExecutablePath())) + "\"";
        // The tray icon is on: the session start leaves the window there.
        EXPECT_TRUE(text.contains(exec + " -hide\n")) << text.toStdString();
        EXPECT_TRUE(entry.StartsHidden());
        // Without the icon nothing would bring a hidden window up.
        auto* tray = window->GetControl<Tessel::CSwitchButton>(kTrayIconSwitch);
        // Switching the tray icon off must rewrite an existing autostart entry, not just affect
        // the next one written.
        Click(tray);
        ASSERT_FALSE(tray->GetCheck());
        EXPECT_FALSE(entry.StartsHidden());
        file.close();
        // Reopened because the first read left the file position at the end.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The line break right after the closing quote is what proves -hide is gone; the path
        // alone would match the earlier entry too.
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(exec + "\n"));
        Click(tray);
        EXPECT_TRUE(entry.StartsHidden());
        Click(autostart);
        EXPECT_FALSE(entry.Exists());
        // Left switched on, so the next window has an entry to find.
        Click(autostart);
    }
    // The temporary window lives until the end of the full expression, long enough for GetCheck.
    EXPECT_TRUE(BuildOnSettings()->GetControl<Tessel::CSwitchButton>(kAutostartSwitch)->GetCheck());
    // The switch must follow the entry itself: once that is deleted, a new window shows it off
    // although no window switched it off.
    ASSERT_TRUE(entry.Disable()); // removed outside the window
    EXPECT_FALSE(
        BuildOnSettings()->GetControl<Tessel::CSwitchButton>(kAutostartSwitch)->GetCheck());
}

TEST_F(MainFrame, LanguageChangeWithoutAMouseExplainsAndKeepsTheLanguage) {
    auto window = BuildOnSettings();
    // Being ready is not enough: mode 2 is ready and still refuses, with text 56 in place of 57.
    const struct {
        bool ready;
        int mode;
        int textId;
    } cases[] = {{false, -1, 57}, {true, 2, 56}};
    for (const auto& c : cases) {
        window->SetDeviceState(c.ready, c.mode);
        SetNextMessageBoxAnswer(1);
        // The same item is chosen in each case, so choosing it again must still notify the window.
        window->GetControl<Tessel::MComboBox>(kLanguageCombo)->Choose(0);
        const auto shown = LastAnsweredMessageBox();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->title, LookUpText(576));
        EXPECT_EQ(shown->message, LookUpText(c.textId));
        EXPECT_EQ(CurrentLanguageId(), kEnglishLanguageId);
    }
    window->SetDeviceState(true, 0);
    // Set although no box is expected: one opened by mistake would be answered and recorded, not
    // left waiting.
    SetNextMessageBoxAnswer(1);
    window->GetControl<Tessel::MComboBox>(kLanguageCombo)->Choose(0);
    EXPECT_FALSE(LastAnsweredMessageBox().has_value());
}

TEST_F(MainFrame, BluetoothMessageReturnsAfterEveryResize) {
    auto window = Build();
    window->SetDeviceState(true, 2);
    window->ShowWindow(Tessel::kShowNormal);
    window->Widget()->resize(1400, 975);
    // The new size may take effect only once events are processed, hence the wait. The area keeps
    // its 350 by 80 size and is centred again: (1400 - 350) / 2 = 525.
    EXPECT_TRUE(tq::test::WaitUntil([&] {
        return window->MessageRect() == (Tessel::MRect{525, 200, 875, 280});
    }));
    // The scale matches the height ratio, 975 / 780 = 1.25; the width ratio, 1400 / 1121, is
    // slightly less.
    EXPECT_FLOAT_EQ(window->WindowScale(), 1.25f);
    EXPECT_EQ(window->CurrentMessage(), LookUpText(56));
}

TEST_F(MainFrame, WithoutLanguageFilesOnlyLiteralTextsShow) {
    // Must precede the build, which already looks texts up. The folder named here provides no
    // language file.
    OverrideProgramFolder(FromUtf8(root + "/empty-program"));
    auto window = BuildOnSettings();
    EXPECT_EQ(window->GetControl<Tessel::MText>(kTitle)->GetTitle(), kAppTitle);
    // A text that cannot be looked up comes out empty, with no placeholder or identifier in its
    // place, while literals such as the title and the version still show.
    EXPECT_TRUE(window->GetControl<Tessel::MText>(kFooter)->GetTitle().empty());
    EXPECT_EQ(window->GetControl<Tessel::MComboBox>(kLanguageCombo)->GetItemText(0), u"English");
    EXPECT_EQ(window->GetControl<Tessel::MText>(kReceiverLabel)->GetTitle(), u"0.0.0");
    EXPECT_TRUE(window->GetControl<Tessel::MText>(kNoDeviceText)->GetTitle().empty());
    EXPECT_TRUE(window->GetControl(kCloseButton)->GetTooltip().empty());
    EXPECT_TRUE(window->GetControl<Tessel::MTabCtrl>(kTabControl)->GetItemText(0).empty());
    EXPECT_TRUE(window->GetControl<Tessel::MButton>(kMouseSettingsButton)->GetTitle().empty());
}

} // namespace
} // namespace tq
