// The settings page inside the main window: the pointer section reloads
// when the window becomes active on that page, the restore tasks put the
// pointer defaults back, and a language change re-titles every page.
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "macros/MacroIds.h"
#include "settings/PerformanceIds.h"
#include "settings/PointerIds.h"
#include "settings/SettingsIds.h"
#include "ui/CompositeControls.h"
#include "ui/DPIControl.h"
#include "ui/PaletteBar.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/Theme.h"
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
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

TEST_F(SettingsWindowTest, ThePointerSectionReloadsWhenShownAndOnActivation) {
    OpenOnAMouse();
    ShowSettingsPage(); // built while the speed is 10
    window->ShowPage(kPageHome);
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"10");
    pointer.speed = 15;
    window->OnNcActivate(true); // the home page shows
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"10");
    // Changed on the desktop while another page showed: the tab switch
    // shows the desktop's value.
    ShowSettingsPage();
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"15");
    pointer.speed = 12;
    window->OnNcActivate(false);
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"15");
    window->OnNcActivate(true);
    EXPECT_EQ(TitleOf(Control(kSpeedLabel)), u"12");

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

    auto* language = Control<Tessel::MComboBox>(kLanguageCombo);
    ASSERT_EQ(language->GetItemData(1), 2052);
    language->Choose(1);
    ASSERT_EQ(CurrentLanguageId(), 2052);
    const auto chinese = VisibleTexts(*window);

    // What stays as it is in every language: numbers and values, the
    // title, the software version (both places), the languages' own names (every
    // item of the language combo box), the "DPI" tab.
    // Report rates, lift-off distances, the macro editor's "ms" and its
    // move axes "X:" and "Y:" are written the same way.
    const auto at = [](int id, const char* part = "") { return std::to_string(id) + part; };
    std::set<std::string> same = {at(kTitle),
                                  at(kVersionText),
                                  at(kSoftwareLabel),
                                  at(kTabControl, " tab 2"),
                                  at(perf::kLift1mm),
                                  at(perf::kLift2mm),
                                  at(macro_ids::kMsCaption),
                                  at(macro_ids::kXCaption),
                                  at(macro_ids::kYCaption)};
    for (int rate = perf::kRate125; rate <= perf::kRate1000; ++rate)
        same.insert(at(rate));
    auto hasLetters = [](const std::u16string& text) {
        return std::any_of(text.begin(), text.end(), [](char16_t c) {
            return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0x3000;
        });
    };
    for (const auto& [where, text] : english) {
        auto found = chinese.find(where);
        ASSERT_NE(found, chinese.end()) << where << " lost its text";
        if (same.contains(where) || where.starts_with(at(kLanguageCombo, " item")) ||
            !hasLetters(text))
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

// What Qt's colour dialog says, as "Another colour..." on the DPI page opens
// it: its title and its two buttons.
struct ColourDialogTexts {
    QString title, ok, cancel;
    bool operator==(const ColourDialogTexts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ColourDialogTexts& texts) {
    return out << texts.title.toStdString() << " / " << texts.ok.toStdString() << " / "
               << texts.cancel.toStdString();
}

TEST_F(SettingsWindowTest, QtsColourDialogFollowsTheLanguage) {
    OpenOnAMouse();
    window->ShowWindow(Tessel::kShowNormal);
    auto clickMiddle = [](Tessel::MControl& control, const Tessel::MRect& r) {
        QTest::mouseClick(control.Widget(), Qt::LeftButton, {},
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    };
    // Opens the dialog from level 2's colour mark and the palette's last
    // swatch, reads it and closes it without a colour.
    auto openColourDialog = [&] {
        ColourDialogTexts seen;
        Control<Tessel::MTabCtrl>(kTabControl)->Choose(2);
        auto* palette = Control<Tessel::PaletteBar>(perf::kPalette);
        // A dialog closed without a colour leaves the palette open.
        if (!palette->IsVisible()) {
            auto* level = Control<Tessel::DPIControl>(perf::kFirstDpiLevel + 2);
            clickMiddle(*level, level->ColorMarkRect());
        }
        EXPECT_TRUE(palette->IsVisible());
        Tessel::Manager::PostToUI([&seen] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            seen = {dialog->windowTitle(), buttons->button(QDialogButtonBox::Ok)->text(),
                    buttons->button(QDialogButtonBox::Cancel)->text()};
            dialog->reject();
        });
        clickMiddle(*palette, palette->AccessibleItemAt(palette->SwatchCount() - 1).rect);
        Control<Tessel::MTabCtrl>(kTabControl)->Choose(kSettingsTabPosition);
        return seen;
    };
    const ColourDialogTexts english{"Select Color", "OK", "Cancel"};
    EXPECT_EQ(openColourDialog(), english);
    const struct {
        int language;
        ColourDialogTexts texts;
    } cases[] = {{2052, {"选择颜色", "确定", "取消"}},
                 {1028, {"選擇顏色", "確定", "取消"}},
                 {1041, {"色を選択", "OK", "キャンセル"}},
                 {1049, {"Выбор цвета", "OK", "Отмена"}},
                 {3082, {"Selecciona color", "Aceptar", "Cancelar"}},
                 {kEnglishLanguageId, english}};
    auto* languages = Control<Tessel::MComboBox>(kLanguageCombo);
    for (const auto& c : cases) {
        for (int position = 0; position < languages->GetCount(); ++position)
            if (languages->GetItemData(position) == c.language)
                languages->Choose(position);
        ASSERT_EQ(CurrentLanguageId(), c.language);
        EXPECT_EQ(openColourDialog(), c.texts) << c.language;
    }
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
