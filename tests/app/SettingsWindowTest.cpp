// The settings page inside the main window: the pointer section reloads
// when the window becomes active on that page, the restore tasks put the
// pointer defaults back, and a language change re-titles every page.
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "settings/PointerIds.h"
#include "settings/SettingsIds.h"
#include "ui/CompositeControls.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/Theme.h"
#include <QFontMetrics>
#include <QTest>
#include <algorithm>
#include <map>
#include <set>

namespace tq {
namespace {

using test::MainWindowTest;
using test::RealTimeWindowTest;

constexpr int kSettingsTabPosition = 4;

std::u16string TitleOf(const Tessel::MControl* control) {
    auto* text = dynamic_cast<const Tessel::MControlFont*>(control);
    return text != nullptr ? text->GetTitle() : u"<none>";
}

// Every visible text of the window by where it shows: captions, tool tips,
// the items of combo boxes and tabs. Empty texts show nothing and are left
// out.
std::map<std::string, std::u16string> VisibleTexts(const Tessel::MDialog& window) {
    std::map<std::string, std::u16string> texts;
    auto add = [&](std::string where, std::u16string text) {
        if (!text.empty())
            texts.emplace(std::move(where), std::move(text));
    };
    for (const Tessel::MControl* control : window.Controls()) {
        const std::string id = std::to_string(control->GetID());
        if (auto* font = dynamic_cast<const Tessel::MControlFont*>(control))
            add(id, font->GetTitle());
        add(id + " tip", control->GetTooltip());
        if (auto* combo = dynamic_cast<const Tessel::MComboBox*>(control))
            for (int i = 0; i < combo->GetCount(); ++i)
                add(id + " item " + std::to_string(i), combo->GetItemText(i));
        if (auto* tabs = dynamic_cast<const Tessel::MTabCtrl*>(control))
            for (int i = 0; i < tabs->GetCount(); ++i)
                add(id + " tab " + std::to_string(i), tabs->GetItemText(i));
    }
    return texts;
}

class SettingsWindowTest : public MainWindowTest {
protected:
    void OpenOnAMouse() {
        mouse->Plug(SimInterface::Wired);
        Open();
        RunQueued();
        ASSERT_TRUE(window->IsDeviceReady());
    }
    void ShowSettingsPage() {
        Control<Tessel::MTabCtrl>(kTabControl)->Choose(kSettingsTabPosition);
        ASSERT_EQ(window->CurrentPage(), kPageSettings);
    }
};

TEST_F(SettingsWindowTest, ActivationReloadsThePointerSectionOnlyOnTheSettingsPage) {
    OpenOnAMouse();
    ShowSettingsPage(); // built while the speed is 10
    window->ShowPage(kPageHome);
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"10");
    pointer.speed = 15;
    window->OnNcActivate(true); // the home page shows
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"10");
    ShowSettingsPage();
    window->OnNcActivate(false);
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"10");
    window->OnNcActivate(true);
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"15");

    // The same through the toolkit: the window losing and regaining focus.
    pointer.speed = 4;
    window->ShowWindow(Tessel::kShowNormal);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->Widget()));
    EXPECT_TRUE(test::WaitUntil([&] { return TitleOf(Control(kSpeedLabel)) == u"4"; }));
    EXPECT_EQ(Control<Tessel::MSlider>(kSpeedSlider)->GetPos(), 3);
}

TEST_F(SettingsWindowTest, SwitchingTo2052AndBackRetitlesEveryPage) {
    OpenOnAMouse();
    for (int page : {kPageDpi, kPageMacros, kPageSettings, kPageKeys})
        window->ShowPage(page); // every page built, the key page shown again
    SetMissingTextRecording(true);
    ClearMissingTextIdentifiers();
    const auto english = VisibleTexts(*window);

    auto* language = Control<Tessel::MComboBox>(268);
    ASSERT_EQ(language->GetItemData(1), 2052);
    language->Choose(1);
    ASSERT_EQ(CurrentLanguageId(), 2052);
    const auto chinese = VisibleTexts(*window);

    // What stays as it is in every language: numbers and values, the
    // title, the software version (42, 262), the languages' own names, the "DPI" tab.
    // Report rates, lift-off distances, the macro editor's "ms" and its
    // move axes "X:" and "Y:" are written the same way.
    const std::set<std::string> same = {"35",       "42",  "262", "268 item 0", "268 item 1",
                                        "45 tab 2", "114", "115", "116",        "117",
                                        "130",      "131", "177", "190",        "194"};
    auto hasLetters = [](const std::u16string& text) {
        return std::any_of(text.begin(), text.end(), [](char16_t c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0x3000;
        });
    };
    for (const auto& [where, text] : english) {
        auto found = chinese.find(where);
        ASSERT_NE(found, chinese.end()) << where << " lost its text";
        if (same.contains(where) || !hasLetters(text))
            EXPECT_EQ(found->second, text) << where;
        else
            EXPECT_NE(found->second, text) << where << " stayed " << ToUtf8(text);
    }
    EXPECT_EQ(chinese.size(), english.size());
    EXPECT_EQ(Control<Tessel::MComboBox>(kProfileCombo)->GetItemText(0), u"配置 1");
    EXPECT_EQ(TitleOf(Control(kProfileCombo)), u"配置 1"); // what its field shows

    // Back through message 2022, as another program may send it.
    SetCurrentLanguageId(kEnglishLanguageId);
    window->OnWindowMessage(kMsgApplyLanguage, 0, 0);
    EXPECT_EQ(VisibleTexts(*window), english);
    SetMissingTextRecording(false);
    EXPECT_EQ(MissingTextIdentifiers(), std::vector<int32_t>{});
}

// The room a kind leaves its title (a check box or radio its mark, a
// button its margins); -1 for kinds this test does not measure.
int TitleInset(const Tessel::MControl& control) {
    const std::u16string& kind = control.GetClassName();
    if (kind == u"CCheckButton" || kind == u"CRadioButton")
        return std::min(16, control.GetRect().Height() - 2) + 8;
    if (kind == u"MButton")
        return 12;
    return kind == u"MText" ? 0 : -1;
}

// A title wider than its control is cut short with an ellipsis. Measured
// in the bold face, wider than the regular one, to leave room for texts
// that grow in other languages.
TEST_F(SettingsWindowTest, NoTextOfTheSettingsPageIsCutInEitherLanguage) {
    OpenOnAMouse();
    window->ShowWindow(Tessel::kShowNormal);
    ShowSettingsPage();
    for (int32_t language : {kEnglishLanguageId, 2052}) {
        SetCurrentLanguageId(language);
        window->ApplyLanguage();
        int measured = 0;
        for (const Tessel::MControl* control : window->Controls()) {
            auto* text = dynamic_cast<const Tessel::MControlFont*>(control);
            const int inset = TitleInset(*control);
            if (text == nullptr || inset < 0 || text->GetTitle().empty() ||
                !control->Widget()->isVisible())
                continue;
            const QFont font =
                Tessel::detail::MakeFont(text->GetFontName(), text->GetFontWidth(), true);
            const QString title = QString::fromStdU16String(text->GetTitle());
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(title),
                      control->GetRect().Width() - inset)
                << language << " control " << control->GetID() << " " << title.toStdString();
            ++measured;
        }
        EXPECT_GE(measured, 25) << language; // the page's captions, notes and labels
    }
}

// The page's panels stand side by side, and every control a user acts on
// lies inside one of them without covering another: the mouse's own rows
// once covered the wheel column.
TEST_F(SettingsWindowTest, ControlsOfTheSettingsPageNeitherOverlapNorLeaveTheirPanels) {
    OpenOnAMouse();
    window->ShowWindow(Tessel::kShowNormal);
    ShowSettingsPage();
    auto overlap = [](const Tessel::MRect& a, const Tessel::MRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    auto inside = [](const Tessel::MRect& inner, const Tessel::MRect& outer) {
        return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
               inner.bottom <= outer.bottom;
    };
    std::vector<Tessel::MRect> panels;
    for (int id : {kGeneralPanel, kAboutPanel, kPointerPanel})
        panels.push_back(Control(id)->GetRect());
    for (size_t i = 0; i < panels.size(); ++i)
        for (size_t j = i + 1; j < panels.size(); ++j)
            EXPECT_FALSE(overlap(panels[i], panels[j])) << i << " and " << j;

    std::vector<const Tessel::MControl*> acted;
    for (const Tessel::MControl* control : window->Controls())
        if (control->TakesFocus() && control->Widget()->isVisible() &&
            control->GetRect().top >= panels[0].top)
            acted.push_back(control);
    EXPECT_GE(acted.size(), 10u);
    for (size_t i = 0; i < acted.size(); ++i) {
        const Tessel::MRect rect = acted[i]->GetRect();
        EXPECT_TRUE(std::any_of(panels.begin(), panels.end(), [&](const Tessel::MRect& panel) {
            return inside(rect, panel);
        })) << acted[i]->GetID();
        for (size_t j = i + 1; j < acted.size(); ++j)
            EXPECT_FALSE(overlap(rect, acted[j]->GetRect()))
                << acted[i]->GetID() << " and " << acted[j]->GetID();
    }
}

// Restoring defaults and the factory reset run on the worker; the page's restore runs on this
// thread, handed over by the window (the thread sanitizer watches).
TEST_F(RealTimeWindowTest, RestoreTasksPutThePointerDefaultsBack) {
    mouse->Plug(SimInterface::Wired);
    Open(/*startWorker=*/true);
    QTRY_VERIFY_WITH_TIMEOUT(window->Worker()->InitialReadDone(), 5000);
    for (DeviceTask task : {DeviceTask::WriteDefaults, DeviceTask::FactoryReset}) {
        pointer.speed = 2;
        pointer.precision = false;
        pointer.wheelLines = kWheelScrollPage;
        pointer.doubleClick = 900;
        pointer.writes.clear();
        if (task == DeviceTask::WriteDefaults)
            SetNextMessageBoxAnswer(1); // restoring defaults ends with its message box
        window->QueueTask(task);
        QTRY_VERIFY_WITH_TIMEOUT(pointer.writes.size() == 4u, 10000);
        EXPECT_EQ(pointer.speed, 10) << TaskCode(task);
        EXPECT_TRUE(pointer.precision) << TaskCode(task);
        EXPECT_EQ(pointer.wheelLines, 3) << TaskCode(task);
        EXPECT_EQ(pointer.doubleClick, 550) << TaskCode(task);
        EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"10") << TaskCode(task);
        EXPECT_EQ(TitleOf(Control(kDoubleClickLabel)), u"550") << TaskCode(task);
        if (task == DeviceTask::WriteDefaults)
            QTRY_VERIFY_WITH_TIMEOUT(LastAnsweredMessageBox().has_value(), 10000);
    }
}

} // namespace
} // namespace tq
