#include "settings/SettingsPage.h"

#include "i18n/Language.h"
#include "i18n/LanguageList.h"
#include "platform/AppSettings.h"
#include "platform/Autostart.h"
#include "platform/Folders.h"
#include "platform/MouseSettingsLauncher.h"
#include "settings/SettingsIds.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <algorithm>

namespace tq {

using namespace Tessel;

namespace {

constexpr uint32_t kPanelColor = 0xE60F161E;
constexpr uint32_t kPanelBorder = 0xFF22313E;
constexpr int kMessageBoxOk = 0;
constexpr int kConnectionBluetooth = 2;
constexpr int kTextNoMouseSettings = 833;

struct Caption {
    int control;
    int textId;
};
constexpr Caption kCaptions[] = {{kFirmwareCaption, 651}, {kReceiverCaption, 652},
                                 {kSoftwareCaption, 653}, {kAutostartCaption, 654},
                                 {kLanguageCaption, 657}, {kMouseSettingsCaption, 658},
                                 {kAboutHeader, 650},     {kMouseSettingsButton, 659}};

// The page is laid out for the window's design width and centred in wider ones.
constexpr int kDesignWidth = 1121;

} // namespace

SettingsPage::SettingsPage(PageHost& host, PointerSettings& pointer,
                           std::function<void()> languageChanged)
    : host_(host), pointer_(host.Dialog(), pointer), languageChanged_(std::move(languageChanged)) {}

void SettingsPage::Build(MControl& page) {
    MDialog& dialog = host_.Dialog();
    RouteControls();
    auto text = [&](int id, int size) {
        auto* control = dialog.Create<MText>(id, {}, {}, &page);
        if (control != nullptr)
            control->SetFontWidth(size);
        return control;
    };
    for (int id : {kGeneralPanel, kAboutPanel})
        if (auto* panel = dialog.Create<CRoundArea>(id, {}, {}, &page)) {
            panel->SetBkColor(kPanelColor);
            panel->SetBorderColor(kPanelBorder);
            panel->SetRadius(12);
        }
    if (auto* header = text(kAboutHeader, 16))
        header->SetTextColor(0xFFFFFFFF);
    for (int id : {kFirmwareCaption, kReceiverCaption, kSoftwareCaption, kAutostartCaption,
                   kLanguageCaption, kMouseSettingsCaption})
        text(id, 14);
    for (int id : {kFirmwareLabel, kReceiverLabel, kSoftwareLabel})
        if (auto* value = text(id, 14)) {
            value->SetAlignment(kAlignRight);
            value->SetTextColor(0xFFFFFFFF);
        }
    if (auto* receiver = dialog.GetControl<MText>(kReceiverLabel))
        receiver->SetTitle(u"0.0.0");
    if (auto* autostart = dialog.Create<CSwitchButton>(kAutostartSwitch, {}, {}, &page)) {
        autostart->SetImages(u"img_switch_btn_off.png", u"img_switch_btn_on.png");
        autostart->SetCheck(Autostart().Exists());
    }
    // Each language shipped, by its own name: a user who cannot read the
    // current one still finds theirs.
    if (auto* language = dialog.Create<MComboBox>(kLanguageCombo, {}, {}, &page)) {
        for (const LanguageChoice& choice : AvailableLanguages())
            language->AddItem(choice.name, choice.id);
        language->SelectData(CurrentLanguageId());
    }
    if (auto* open = dialog.Create<MButton>(kMouseSettingsButton, {}, {}, &page))
        open->SetImage(u"img_button.png", 4);
    pointer_.Build(page);
    pointer_.Load();
    BuildTrayIconRow(page);
    // Tab follows the screen: the rows of the general panel top down.
    dialog.SetTabOrder({kLanguageCombo, kAutostartSwitch, kMouseSettingsButton, kTrayIconSwitch});
}

void SettingsPage::Layout(int right, int, float) {
    MDialog& dialog = host_.Dialog();
    const int dx = std::max(0, (right - kDesignWidth) / 2);
    auto place = [&](int id, int l, int t, int r, int b) {
        if (MControl* control = dialog.GetControl(id))
            control->SetRect({l + dx, t, r + dx, b});
    };
    // The top panels are 280 high so that the right one also holds the
    // mouse's own rows below "About" (the device section lays those out).
    place(kGeneralPanel, 60, 150, 540, 430);
    // Four rows: the last one is the tray icon's switch.
    place(kLanguageCaption, 90, 174, 320, 208);
    place(kLanguageCombo, 330, 175, 510, 207);
    place(kAutostartCaption, 90, 238, 320, 272);
    place(kAutostartSwitch, 466, 244, 510, 266);
    place(kMouseSettingsCaption, 90, 302, 320, 336);
    place(kMouseSettingsButton, 390, 303, 510, 335);

    place(kAboutPanel, 580, 150, 1060, 430);
    place(kAboutHeader, 610, 166, 1030, 200);
    place(kFirmwareCaption, 610, 212, 840, 246);
    place(kFirmwareLabel, 840, 212, 1030, 246);
    place(kReceiverCaption, 610, 252, 840, 286);
    place(kReceiverLabel, 840, 252, 1030, 286);
    place(kSoftwareCaption, 610, 292, 840, 326);
    place(kSoftwareLabel, 840, 292, 1030, 326);
    pointer_.Layout(dx, 30);
    LayoutTrayIconRow(dx);
}

bool SettingsPage::OnNotify(int id, int code, intptr_t param) {
    return routes_.Route(id, code, param);
}

void SettingsPage::RouteControls() {
    routes_.On(kLanguageCombo, kNotifyClick,
               [this](intptr_t position) { OnLanguageChange(static_cast<int>(position)); });
    routes_.On(kAutostartSwitch, kNotifyClick, [this](intptr_t on) { OnAutostartSwitch(on != 0); });
    routes_.OnClick(kMouseSettingsButton, [this] { OnMouseSettingsButton(); });
    routes_.On(kTrayIconSwitch, kNotifyClick,
               [this](intptr_t shown) { OnTrayIconSwitch(shown != 0); });
    pointer_.Route(routes_);
}

void SettingsPage::OnActivate(bool active) {
    if (active)
        pointer_.Load();
}

void SettingsPage::ApplyLanguage() {
    MDialog& dialog = host_.Dialog();
    for (const Caption& caption : kCaptions)
        if (auto* control = dialog.GetControl<MControlFont>(caption.control))
            control->SetTitle(LookUpText(caption.textId));
    // "Open" alone does not say what opens.
    if (MControl* open = dialog.GetControl(kMouseSettingsButton))
        open->SetAccessibleName(LookUpText(658));
    // 2022 from outside may follow a change the combo box did not make.
    if (auto* language = dialog.GetControl<MComboBox>(kLanguageCombo))
        language->SelectData(CurrentLanguageId());
    pointer_.ApplyLanguage();
    if (auto* tray = dialog.GetControl<MControlFont>(kTrayIconCaption))
        tray->SetTitle(LookUpText(kTextTrayIconSwitch));
    if (auto* note = dialog.GetControl<MControlFont>(kTrayIconNote))
        note->SetTitle(LookUpText(kTextNoNotificationArea));
}

void SettingsPage::SetVersionLabel(int index, std::u16string_view text) {
    if (index < 0 || index > 1)
        return;
    if (auto* label = host_.Dialog().GetControl<MText>(kFirmwareLabel + index))
        label->SetTitle(text);
}

void SettingsPage::SetSoftwareVersion(std::u16string_view text) {
    if (auto* label = host_.Dialog().GetControl<MText>(kSoftwareLabel))
        label->SetTitle(text);
}

void SettingsPage::OnMouseSettingsButton() {
    if (!OpenMouseSettings())
        host_.ShowMessageBox(LookUpText(kTextNoMouseSettings), LookUpText(658), kMessageBoxOk);
}

void SettingsPage::OnAutostartSwitch(bool on) {
    Autostart entry;
    // Failures are not reported: the switch keeps what the user chose.
    if (on)
        (void)entry.Enable(ExecutablePath(), TrayIconWanted());
    else
        (void)entry.Disable();
}

// With the tray icon on a session start leaves the window in the tray; with
// it off the window opens, as nothing else would bring it up.
void SettingsPage::FollowTrayInAutostart(bool trayShown) {
    Autostart entry;
    if (entry.Exists() && entry.StartsHidden() != trayShown)
        (void)entry.Enable(ExecutablePath(), trayShown);
}

// The language changes only while a configurable mouse is connected, as the
// mouse's own texts follow it; otherwise the combo box goes back.
void SettingsPage::OnLanguageChange(int position) {
    auto* combo = host_.Dialog().GetControl<MComboBox>(kLanguageCombo);
    if (combo == nullptr)
        return;
    const bool ready = host_.IsDeviceReady();
    if (ready && host_.ConnectionMode() != kConnectionBluetooth) {
        const auto id = static_cast<int32_t>(combo->GetItemData(position));
        SetCurrentLanguageId(id);
        (void)AppSettings().StoreLanguageId(id);
        Manager::SetFontName(u"Open Sans Semibold");
        if (languageChanged_)
            languageChanged_();
        return;
    }
    combo->SelectData(CurrentLanguageId());
    host_.ShowMessageBox(LookUpText(ready ? 56 : 57), LookUpText(576), kMessageBoxOk);
}

// ---- The notification-area icon ----------------------------------------------

void SettingsPage::BuildTrayIconRow(MControl& page) {
    MDialog& dialog = host_.Dialog();
    if (auto* caption = dialog.Create<MText>(kTrayIconCaption, {}, {}, &page))
        caption->SetFontWidth(14);
    if (auto* tray = dialog.Create<CSwitchButton>(kTrayIconSwitch, {}, {}, &page)) {
        tray->SetImages(u"img_switch_btn_off.png", u"img_switch_btn_on.png");
        tray->SetCheck(TrayIconWanted());
    }
    if (auto* note = dialog.Create<MText>(kTrayIconNote, {}, {}, &page)) {
        note->SetFontWidth(12);
        note->SetVisible(false);
    }
}

void SettingsPage::LayoutTrayIconRow(int dx) {
    MDialog& dialog = host_.Dialog();
    auto place = [&](int id, int l, int t, int r, int b) {
        if (MControl* control = dialog.GetControl(id))
            control->SetRect({l + dx, t, r + dx, b});
    };
    place(kTrayIconCaption, 90, 366, 320, 400);
    place(kTrayIconSwitch, 466, 372, 510, 394);
    place(kTrayIconNote, 90, 398, 510, 426);
}

void SettingsPage::ShowTrayHost(bool exists) {
    if (MControl* note = host_.Dialog().GetControl(kTrayIconNote))
        note->SetVisible(!exists);
}

void SettingsPage::SetTrayIconHandler(std::function<void(bool)> handler) {
    trayIconChanged_ = std::move(handler);
}

bool SettingsPage::TrayIconWanted() {
    return AppSettings().ReadValue(kNoTrayIconValue) != 1;
}

// The icon follows the switch even when the file cannot take it; it is
// then back on at the next start, as the file says.
void SettingsPage::OnTrayIconSwitch(bool shown) {
    (void)AppSettings().StoreValue(kNoTrayIconValue, shown ? 0 : 1);
    FollowTrayInAutostart(shown);
    if (trayIconChanged_)
        trayIconChanged_(shown);
}

} // namespace tq
