#include "app/Screenshot.h"

#include "app/ControlIds.h"
#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "app/TrayIcon.h"
#include "app/WaitDlg.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "device/DeviceLink.h"
#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "settings/SettingsIds.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/CRecordList.h"
#include "ui/CompositeControls.h"
#include "ui/MacroList.h"
#include "ui/MenuWnd.h"
#include "ui/ValueControls.h"
#include "ui/detail/DialogWidget.h"
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

namespace tq {

namespace {

// The style the dialogs drawn here are created with, as the main window's.
constexpr unsigned kMainStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                                Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;

// Why a picture was not drawn; empty when its file was written.
using Problem = std::string;

Problem Written(bool written, const std::u16string& path) {
    return written ? Problem() : "cannot write " + ToUtf8(path);
}

// Shows a page as a click on its tab does: the page is built when first
// shown, so its controls exist only from then on. The tabs are enabled
// first, as a connection that is not configurable leaves them off.
Problem ChoosePage(DeviceMainDlg& window, int page) {
    auto* tabs = window.GetControl<Tessel::MTabCtrl>(kTabControl);
    if (tabs == nullptr)
        return "the window has no page tabs";
    tabs->SetEnabled(true);
    for (int position = 0; position < tabs->GetCount(); ++position)
        if (tabs->GetItemID(position) == page) {
            tabs->Choose(position);
            return window.PageBuilt(page) ? Problem() : "the page was not built";
        }
    return "the window has no such page";
}

// The language as a user chooses it in the settings page's combo box.
Problem ChooseLanguage(DeviceMainDlg& window, const std::string& language) {
    if (Problem problem = ChoosePage(window, kPageSettings); !problem.empty())
        return problem;
    auto* languages = window.GetControl<Tessel::MComboBox>(kLanguageCombo);
    if (languages == nullptr)
        return "the settings page has no language choice";
    const int32_t id = ParseDecimal(language);
    int chosen = -1;
    for (int position = 0; position < languages->GetCount(); ++position)
        if (languages->GetItemData(position) == id)
            chosen = position;
    if (chosen < 0)
        return "no language file " + language + ".lan in the program folder";
    // Without one the page would answer with a message box and keep English.
    if (!window.IsDeviceReady() || window.ConnectionMode() == kModeBluetooth)
        return "a language is chosen only with a configurable mouse connected";
    languages->Choose(chosen);
    return CurrentLanguageId() == id ? Problem() : "the settings page kept its language";
}

// The window shown and active with the focus on a control, as Tab leaves
// it: the focus ring is drawn.
void ShowKeyboardFocus(DeviceMainDlg& window, int control) {
    window.ShowWindow(Tessel::kShowNormal);
    QApplication::setActiveWindow(window.Widget());
    QApplication::processEvents();
    if (Tessel::MControl* target = window.GetControl(control))
        target->SetFocus();
    QApplication::processEvents();
}

// A macro recorded through the page's own recording entry (a fixed 40 ms
// before each event: Shift+H, I, a left click); its id, 0 when none was
// made.
intptr_t RecordSampleMacro(DeviceMainDlg& window, MacroPage& page) {
    auto* list = window.GetControl<Tessel::MacroList>(macro_ids::kMacroList);
    if (list == nullptr)
        return 0;
    window.OnMessage(macro_ids::kNewButton, Tessel::kNotifyClick, 0);
    const intptr_t id = list->GetItemData(list->GetCurSel());
    if (id <= 0)
        return 0;
    if (auto* delay = window.GetControl<Tessel::MEdit>(macro_ids::kFixedEdit))
        delay->SetTitle(u"40");
    if (auto* fixed = window.GetControl<Tessel::CRadioButton>(macro_ids::kFixedRadio))
        fixed->Click();
    page.ToggleRecording();
    const InputEvent events[] = {
        {InputKind::Keyboard, false, 160, u"LShift"}, {InputKind::Keyboard, false, 72, u"H"},
        {InputKind::Keyboard, true, 72, u"H"},        {InputKind::Keyboard, true, 160, u"LShift"},
        {InputKind::Keyboard, false, 73, u"I"},       {InputKind::Keyboard, true, 73, u"I"},
        {InputKind::Mouse, false, 1, u"LB"},          {InputKind::Mouse, true, 1, u"LB"}};
    for (const InputEvent& event : events)
        page.OnInput(event);
    page.ToggleRecording();
    return id;
}

// The macro page with the sample macro and one of its steps in the step
// editor. The macro is deleted again once drawn, so the store keeps what it
// held.
Problem RenderMacroPage(DeviceMainDlg& window, const std::u16string& path) {
    if (Problem problem = ChoosePage(window, kPageMacros); !problem.empty())
        return problem;
    MacroPage* page = window.Macros();
    const intptr_t id = page != nullptr ? RecordSampleMacro(window, *page) : 0;
    if (id <= 0)
        return "no macro could be made on the macro page (its memory may be full)";
    if (auto* steps = window.GetControl<Tessel::CRecordList>(macro_ids::kEventList))
        steps->Choose(3); // "↓  H" in the step editor
    const bool written = window.RenderToFile(path);
    (void)DataStore::Instance().DeleteMacro(static_cast<int32_t>(id));
    return Written(written, path);
}

Problem RenderMessageBox(DeviceMainDlg& window, bool question, const std::u16string& path) {
    CUIMessageBox box(LookUpText(question ? 676 : 115), LookUpText(question ? 675 : 210),
                      question ? kMessageBoxOkCancel : kMessageBoxOk);
    box.LoadBKImage(u"bk_prompt.png");
    box.SetBackMode(1, 30);
    return Written(box.Create(&window, u"MessageBox", kMainStyle, Tessel::kStyleExToolWindow,
                              {0, 0, 430, 230}) &&
                       box.RenderToFile(path),
                   path);
}

Problem RenderWaitDialog(DeviceMainDlg& window, const std::u16string& path) {
    WaitDlg wait;
    return Written(wait.Create(&window, u"WaitDlg", kMainStyle, Tessel::kStyleExToolWindow,
                               {0, 0, 102, 102}) &&
                       wait.RenderToFile(path),
                   path);
}

// The menu as it opens from the icon, over a panel with its tool tip.
Problem RenderTrayMenu(DeviceMainDlg& window, const std::u16string& path) {
    Tessel::MenuWnd menu;
    window.TrayPopup().Fill(menu, true);
    const QTemporaryDir scratch;
    const std::u16string menuImage = FromUtf8(scratch.path().toStdString()) + u"/menu.png";
    const TrayIcon* tray = window.Tray();
    return Written(scratch.isValid() && menu.RenderToFile(menuImage) &&
                       RenderTrayPreview(path, menuImage, tray != nullptr ? tray->ToolTip() : u"",
                                         tray != nullptr && tray->IsLow()),
                   path);
}

// "dialog-22" to "dialog-27": the assignment dialog's categories; else 0.
int32_t DialogCategory(const std::string& name) {
    for (const int32_t category : {22, 23, 25, 26, 27})
        if (name == "dialog-" + std::to_string(category))
            return category;
    return 0;
}

// A page of the window as its tab shows it; the home page (main) is shown
// only where its tab is enabled, as the window starts.
Problem RenderPage(DeviceMainDlg& window, const std::string& name, const std::u16string& path) {
    const int page = name == "keys"          ? kPageKeys
                     : name == "performance" ? kPageDpi
                     : name == "main"        ? kPageHome
                                             : kPageSettings;
    auto* tabs = window.GetControl<Tessel::MTabCtrl>(kTabControl);
    if (page != kPageHome || (tabs != nullptr && tabs->IsEnabled()))
        if (Problem problem = ChoosePage(window, page); !problem.empty())
            return problem;
    if (name == "focus")
        ShowKeyboardFocus(window, kLanguageCombo);
    return Written(window.RenderToFile(path), path);
}

Problem Render(DeviceMainDlg& window, const std::string& name, const std::u16string& path) {
    if (name == "message" || name == "question")
        return RenderMessageBox(window, name == "question", path);
    if (name == "wait")
        return RenderWaitDialog(window, path);
    if (name == "macros")
        return RenderMacroPage(window, path);
    if (name == "tray-menu")
        return RenderTrayMenu(window, path);
    if (const int32_t category = DialogCategory(name); category != 0) {
        // The assignment dialog of button 4 over the key page.
        MouseKeyConfigDlg dialog(window, DataStore::Instance(), window.CurrentProfile(), 4,
                                 category);
        return Written(dialog.Build() && dialog.RenderToFile(path), path);
    }
    return RenderPage(window, name, path);
}

} // namespace

int TakeScreenshot(DeviceMainDlg& window, const CommandLineOptions& options) {
    std::string option = "--screenshot-language=" + options.screenshotLanguage;
    Problem problem;
    if (!options.screenshotLanguage.empty())
        problem = ChooseLanguage(window, options.screenshotLanguage);
    if (problem.empty()) {
        option = "--screenshot-of=" + options.screenshotOf;
        problem = Render(window, options.screenshotOf, FromUtf8(options.screenshot));
    }
    if (problem.empty())
        return 0;
    std::fprintf(stderr, "tq2280vx: %s: %s\n", option.c_str(), problem.c_str());
    return 2;
}

} // namespace tq
