#include "app/Screenshot.h"

#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "app/TrayIcon.h"
#include "app/WaitDlg.h"
#include "buttons/MouseKeyConfigDlg.h"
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
#include <string>

namespace tq {

namespace {

// The style the dialogs drawn here are created with, as the main window's.
constexpr unsigned kMainStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                                Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;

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

// The macro page with a macro recorded through the page's own recording
// entry (a fixed 40 ms before each event: Shift+H, I, a left click) and one
// of its steps in the step editor. The macro is deleted again once drawn,
// so the store keeps what it held.
bool RenderMacroPage(DeviceMainDlg& window, const std::u16string& path) {
    MacroPage* page = window.Macros();
    auto* tabs = window.GetControl<Tessel::MTabCtrl>(kTabControl);
    auto* list = window.GetControl<Tessel::MacroList>(macro_ids::kMacroList);
    if (page == nullptr || tabs == nullptr || list == nullptr)
        return false;
    tabs->SetEnabled(true);
    tabs->Choose(3);
    window.OnMessage(macro_ids::kNewButton, Tessel::kNotifyClick, 0);
    const intptr_t id = list->GetItemData(list->GetCurSel());
    if (id <= 0)
        return false;
    if (auto* delay = window.GetControl<Tessel::MEdit>(macro_ids::kFixedEdit))
        delay->SetTitle(u"40");
    if (auto* fixed = window.GetControl<Tessel::CRadioButton>(macro_ids::kFixedRadio))
        fixed->Click();
    page->ToggleRecording();
    const InputEvent events[] = {
        {InputKind::Keyboard, false, 160, u"LShift"}, {InputKind::Keyboard, false, 72, u"H"},
        {InputKind::Keyboard, true, 72, u"H"},        {InputKind::Keyboard, true, 160, u"LShift"},
        {InputKind::Keyboard, false, 73, u"I"},       {InputKind::Keyboard, true, 73, u"I"},
        {InputKind::Mouse, false, 1, u"LB"},          {InputKind::Mouse, true, 1, u"LB"}};
    for (const InputEvent& event : events)
        page->OnInput(event);
    page->ToggleRecording();
    if (auto* steps = window.GetControl<Tessel::CRecordList>(macro_ids::kEventList))
        steps->Choose(3); // "↓  H" in the step editor
    const bool written = window.RenderToFile(path);
    (void)DataStore::Instance().DeleteMacro(static_cast<int32_t>(id));
    return written;
}

// "dialog-22" to "dialog-27": the assignment dialog's categories; else 0.
int32_t DialogCategory(const std::string& name) {
    for (const int32_t category : {22, 23, 25, 26, 27})
        if (name == "dialog-" + std::to_string(category))
            return category;
    return 0;
}

} // namespace

int TakeScreenshot(DeviceMainDlg& window, const CommandLineOptions& options) {
    const std::u16string path = FromUtf8(options.screenshot);
    bool written = false;
    // The language as a user chooses it on the settings page.
    if (auto* languages = window.GetControl<Tessel::MComboBox>(268);
        languages != nullptr && !options.screenshotLanguage.empty()) {
        const int32_t id = ParseDecimal(options.screenshotLanguage);
        for (int position = 0; position < languages->GetCount(); ++position)
            if (languages->GetItemData(position) == id)
                languages->Choose(position);
    }
    if (options.screenshotOf == "message" || options.screenshotOf == "question") {
        const bool question = options.screenshotOf == "question";
        CUIMessageBox box(LookUpText(question ? 676 : 115), LookUpText(question ? 675 : 210),
                          question ? kMessageBoxOkCancel : kMessageBoxOk);
        box.LoadBKImage(u"bk_prompt.png");
        box.SetBackMode(1, 30);
        written = box.Create(&window, u"MessageBox", kMainStyle, Tessel::kStyleExToolWindow,
                             {0, 0, 430, 230}) &&
                  box.RenderToFile(path);
    } else if (options.screenshotOf == "wait") {
        WaitDlg wait;
        written = wait.Create(&window, u"WaitDlg", kMainStyle, Tessel::kStyleExToolWindow,
                              {0, 0, 102, 102}) &&
                  wait.RenderToFile(path);
    } else if (options.screenshotOf == "macros") {
        written = RenderMacroPage(window, path);
    } else if (options.screenshotOf == "keys") {
        if (auto* tabs = window.GetControl<Tessel::MTabCtrl>(kTabControl)) {
            tabs->SetEnabled(true);
            tabs->Choose(1);
        }
        written = window.RenderToFile(path);
    } else if (const int32_t category = DialogCategory(options.screenshotOf); category != 0) {
        // The assignment dialog of button 4 over the key page.
        MouseKeyConfigDlg dialog(window, DataStore::Instance(), window.CurrentProfile(), 4,
                                 category);
        written = dialog.Build() && dialog.RenderToFile(path);
    } else if (options.screenshotOf == "settings" || options.screenshotOf == "focus" ||
               options.screenshotOf == "performance") {
        // Tab items: home, keys, DPI (performance), macros, settings.
        if (auto* tabs = window.GetControl<Tessel::MTabCtrl>(kTabControl)) {
            tabs->SetEnabled(true);
            tabs->Choose(options.screenshotOf == "performance" ? 2 : 4);
        }
        if (options.screenshotOf == "focus")
            ShowKeyboardFocus(window, kLanguageCombo);
        written = window.RenderToFile(path);
    } else if (options.screenshotOf == "tray-menu") {
        // The menu as it opens from the icon, over a panel with its tool tip.
        Tessel::MenuWnd menu;
        window.TrayPopup().Fill(menu, true);
        const QTemporaryDir scratch;
        const std::u16string menuImage = FromUtf8(scratch.path().toStdString()) + u"/menu.png";
        const TrayIcon* tray = window.Tray();
        written = scratch.isValid() && menu.RenderToFile(menuImage) &&
                  RenderTrayPreview(path, menuImage, tray != nullptr ? tray->ToolTip() : u"",
                                    tray != nullptr && tray->IsLow());
    } else {
        // The home page: the mouse, its connection and battery.
        if (auto* tabs = window.GetControl<Tessel::MTabCtrl>(kTabControl);
            tabs && tabs->IsEnabled())
            tabs->Choose(0);
        written = window.RenderToFile(path);
    }
    return written ? 0 : 2;
}

} // namespace tq
