#include "app/DeviceMainDlg.h"

#include "app/MessageBox.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/Autostart.h"
#include "platform/Folders.h"
#include "platform/MouseSettingsLauncher.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/MenuWnd.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <algorithm>
#include <atomic>

namespace tq {

using namespace Tessel;

namespace {

constexpr uint32_t kInfoColor = 0xFFB8D3EF;
constexpr uint32_t kPanelColor = 0xE60F161E;
constexpr uint32_t kPanelBorder = 0xFF22313E;
constexpr int kLayoutFirst = 46;
constexpr int kLayoutHome = 51;

std::atomic<DeviceMainDlg*> g_mainWindow{nullptr};

struct TabItem {
    int id;
    int textId;
    const char16_t* icon;
};
constexpr TabItem kTabItems[] = {{kPageHome, 71, u"icon\\tab_home.png"},
                                 {kPageKeys, 72, u"icon\\tab_key.png"},
                                 {kPageDpi, 73, u"icon\\tab_dpi.png"},
                                 {kPageMacros, 74, u"icon\\tab_macro.png"},
                                 {kPageSettings, 76, u"icon\\tab_set.png"}};

// Which layout holds which page: items 1 to 6 map to 51, 46, 47, 48, 49, 50.
int LayoutOfPage(int page) {
    return page == kPageHome ? kLayoutHome : kLayoutFirst + page - 2;
}

// Controls whose caption or tool tip is a language text.
struct Caption {
    int control;
    int textId;
    bool tooltip;
};
constexpr Caption kCaptions[] = {{36, 5, true},     {37, 6, true},     {38, 7, true},
                                 {54, 57, false},   {263, 651, false}, {264, 652, false},
                                 {266, 653, false}, {267, 654, false}, {269, 657, false},
                                 {270, 658, false}, {276, 659, false}, {279, 650, false}};

// Settings page: captions and panels of our own beside the owned controls.
constexpr int kGeneralPanel = 277;
constexpr int kAboutPanel = 278;
constexpr int kAboutHeader = 279;

MText* MakeText(MDialog& dialog, int id, std::u16string_view title, int size, MControl* parent) {
    auto* text = dialog.Create<MText>(id, {}, title, parent);
    if (text != nullptr)
        text->SetFontWidth(size);
    return text;
}

} // namespace

DeviceMainDlg* MainWindow() {
    return g_mainWindow.load();
}

void PublishMainWindow(DeviceMainDlg* window) {
    g_mainWindow.store(window);
}

DeviceMainDlg::DeviceMainDlg() = default;

DeviceMainDlg::~DeviceMainDlg() {
    DeviceMainDlg* self = this;
    g_mainWindow.compare_exchange_strong(self, nullptr);
}

// ---- Building -----------------------------------------------------------------

void DeviceMainDlg::InitUI(const MRect& client) {
    fontName_ = u"Open Sans Semibold";
    fontName2_ = u"Open Sans Semibold";
    BuildMainFrame(client);
    BuildHomePage();
    // The key, DPI and macro pages build themselves into layouts 46 to 48.
    BuildSettingsPage();
    ApplyLanguage();
    ShowNoDeviceDisplay();
}

void DeviceMainDlg::BuildMainFrame(const MRect& client) {
    if (auto* background = Create<MPicture>(30, client))
        background->SetImage(u"background.png");
    if (auto* page = Create<MPicture>(31, {}))
        page->SetVisible(false);
    Create<CArea>(32, {});
    if (auto* logo = Create<MPicture>(33, {}))
        logo->SetImage(u"logo\\logo.png");
    Create<MPicture>(34, {});
    if (auto* title = MakeText(*this, 35, kAppTitle, 18, nullptr)) {
        title->SetAlignment(kAlignCenter);
        title->SetFontName(fontName_);
    }
    const struct {
        int id;
        const char16_t* image;
    } sysButtons[] = {
        {36, u"sysbtn_close.png"}, {38, u"sysbtn_maximize.png"}, {37, u"sysbtn_min.png"}};
    for (const auto& b : sysButtons)
        if (auto* button = Create<CImageButton>(b.id, {}))
            button->SetImage(b.image, 4);
    if (auto* battery = Create<BatteryCtrl>(40, {}))
        battery->SetImages(u"icon\\icon_battery_bkg.png", u"icon\\icon_batteryvalue.png",
                           u"icon\\icon_charge.png");
    if (auto* state = Create<CDeviceState>(41, {})) {
        state->SetImage(u"img_state.png", 4);
        state->SetFontWidth(14);
    }
    MakeText(*this, 42, u"1.2.0.1", 12, nullptr);
    if (auto* note = MakeText(*this, 43, u"Every change is saved as you make it.", 12, nullptr)) {
        note->SetAlignment(kAlignCenter);
        note->SetTextColor(0xFF6F8499);
    }
    Create<CTextButton>(44, {});
    for (int id = kLayoutFirst; id <= kLayoutHome; ++id)
        if (auto* layout = Create<MTabLayout>(id, {}))
            layout->SetVisible(id == kLayoutHome);
    if (auto* tabs = Create<MTabCtrl>(45, {})) {
        tabs->SetItemSize(60, 60);
        for (const TabItem& item : kTabItems)
            tabs->AddItem(item.id, {}, item.icon);
    }
}

void DeviceMainDlg::BuildHomePage() {
    MControl* home = GetControl(kLayoutHome);
    if (auto* mouse = Create<MPicture>(52, {}, {}, home))
        mouse->SetImage(u"device\\img_mouse.png");
    if (auto* area = Create<MPicture>(53, {}, {}, home))
        area->SetImage(u"img_area3.png");
    for (int id : {54, 56})
        if (auto* text = MakeText(*this, id, {}, 20, home)) {
            text->SetAlignment(kAlignCenter);
            text->SetTextColor(kInfoColor);
            text->SetMultiLine(true);
        }
}

void DeviceMainDlg::BuildSettingsPage() {
    MControl* page = PageLayout(kPageSettings);
    for (int id : {kGeneralPanel, kAboutPanel})
        if (auto* panel = Create<CRoundArea>(id, {}, {}, page)) {
            panel->SetBkColor(kPanelColor);
            panel->SetBorderColor(kPanelBorder);
            panel->SetRadius(12);
        }
    if (auto* header = MakeText(*this, kAboutHeader, {}, 16, page))
        header->SetTextColor(0xFFFFFFFF);
    for (int id : {263, 264, 266, 267, 269, 270})
        MakeText(*this, id, {}, 14, page);
    for (int id : {260, 261, 262})
        if (auto* value = MakeText(*this, id, {}, 14, page)) {
            value->SetAlignment(kAlignRight);
            value->SetTextColor(0xFFFFFFFF);
        }
    if (auto* receiver = GetControl<MText>(261))
        receiver->SetTitle(u"0.0.0");
    if (auto* autostart = Create<CSwitchButton>(265, {}, {}, page)) {
        autostart->SetImages(u"img_switch_btn_off.png", u"img_switch_btn_on.png");
        autostart->SetCheck(Autostart().Exists());
    }
    if (auto* language = Create<MComboBox>(268, {}, {}, page)) {
        language->AddItem(u"English", kEnglishLanguageId);
        language->SelectData(CurrentLanguageId());
    }
    if (auto* open = Create<MButton>(276, {}, {}, page))
        open->SetImage(u"img_button.png", 4);
}

// ---- Layout ------------------------------------------------------------------

void DeviceMainDlg::UISize(int left, int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    windowScale_ = static_cast<float>(height) / 780.0f;
    auto place = [this](int id, MRect rect) {
        if (MControl* control = GetControl(id))
            control->SetRect(rect);
    };
    const int column = (width - 300) / 2;
    place(30, {0, 0, right, bottom});
    if (auto* page = GetControl<MPicture>(31)) {
        const MSize size = page->GetImageSize();
        if (size.width > 1)
            page->SetRect({right - size.width - 150, 120, right - 150, 120 + size.height});
    }
    place(35, {column, 5, column + 300, 35});
    place(36, {right - 50, 10, right - 30, 30});
    place(37, {right - 86, 10, right - 66, 30});
    place(40, {21, 6, 86, 34});
    place(41, {91, 5, 191, 32});
    place(43, {column, bottom - 40, column + 320, bottom - 10});
    place(44, {right - 220, bottom - 40, right, bottom - 10});
    for (int id = kLayoutFirst; id <= kLayoutHome; ++id)
        place(id, {1, 110, right - 1, bottom - 50});
    place(45, {20, 40, 380, 100});
    if (auto* mouse = GetControl<MPicture>(52)) {
        const MSize size = mouse->GetImageSize();
        const int x = (width - size.width) / 2;
        const int y = (height - size.height) / 2;
        mouse->SetRect({x, y, x + size.width, y + size.height});
    }
    const int cx = width / 2;
    const int cy = height / 2;
    place(53, {cx - 150, cy - 100, cx + 150, cy - 40});
    place(54, {cx - 150, cy - 100, cx + 150, cy - 40});
    place(56, {column, bottom - 140, column + 320, bottom - 80});
    LayoutSettingsPage(right, bottom);

    messageRect_ = {(width - 350) / 2, 200, (width - 350) / 2 + 350, 280};
    if (connectionMode_ == 2)
        SetMessage(LookUpText(56), messageRect_, static_cast<int>(16 * windowScale_));
}

void DeviceMainDlg::LayoutSettingsPage(int right, int) {
    const int dx = std::max(0, (right - kWidth) / 2);
    auto place = [this, dx](int id, int l, int t, int r, int b) {
        if (MControl* control = GetControl(id))
            control->SetRect({l + dx, t, r + dx, b});
    };
    place(kGeneralPanel, 60, 150, 540, 400);
    place(269, 90, 180, 320, 214);
    place(268, 330, 181, 510, 213);
    place(267, 90, 250, 320, 284);
    place(265, 466, 256, 510, 278);
    place(270, 90, 320, 320, 354);
    place(276, 390, 321, 510, 353);

    place(kAboutPanel, 580, 150, 1060, 400);
    place(kAboutHeader, 610, 170, 1030, 204);
    place(263, 610, 230, 840, 264);
    place(260, 840, 230, 1030, 264);
    place(264, 610, 280, 840, 314);
    place(261, 840, 280, 1030, 314);
    place(266, 610, 330, 840, 364);
    place(262, 840, 330, 1030, 364);
}

// ---- Language ------------------------------------------------------------------

void DeviceMainDlg::ApplyLanguage() {
    for (const Caption& caption : kCaptions) {
        MControl* control = GetControl(caption.control);
        if (control == nullptr)
            continue;
        if (caption.tooltip)
            control->SetTooltip(LookUpText(caption.textId));
        else if (auto* text = dynamic_cast<MControlFont*>(control))
            text->SetTitle(LookUpText(caption.textId));
    }
    if (auto* state = GetControl<CDeviceState>(41))
        state->SetTitle(LookUpText(statusTextId_));
    if (auto* tabs = GetControl<MTabCtrl>(45))
        for (const TabItem& item : kTabItems)
            tabs->SetItemText(item.id, LookUpText(item.textId));
    // The pages of the other subsystems re-title their controls here.
}

void DeviceMainDlg::OnLanguageChange() {
    auto* combo = GetControl<MComboBox>(268);
    if (combo == nullptr)
        return;
    if (deviceReady_ && connectionMode_ != 2) {
        const auto id = static_cast<int32_t>(combo->GetCurData());
        SetCurrentLanguageId(id);
        (void)AppSettings().StoreLanguageId(id);
        Manager::SetFontName(u"Open Sans Semibold");
        fontName_ = u"Open Sans Semibold";
        fontName2_ = u"Open Sans Semibold";
        ApplyLanguage();
        return;
    }
    combo->SelectData(CurrentLanguageId());
    ShowMessageBox(LookUpText(deviceReady_ ? 56 : 57), this, LookUpText(576), kMessageBoxOk);
}

// ---- Device display --------------------------------------------------------------

void DeviceMainDlg::SetDeviceState(bool ready, int connectionMode) {
    deviceReady_ = ready;
    connectionMode_ = connectionMode;
}

// What the window shows while no mouse is connected; the device refresh
// replaces it once a mouse is found.
void DeviceMainDlg::ShowNoDeviceDisplay() {
    statusTextId_ = 50;
    if (auto* state = GetControl<CDeviceState>(41)) {
        state->SetState(0);
        state->SetTitle(LookUpText(statusTextId_));
    }
    if (auto* tabs = GetControl<MTabCtrl>(45)) {
        tabs->SetSelectItem(0);
        tabs->SetEnabled(false);
    }
    OnTabChange(0);
    for (int id : {53, 54})
        if (MControl* control = GetControl(id))
            control->SetVisible(true);
    // Without a mouse there is neither a mouse picture nor a battery level.
    for (int id : {40, 52})
        if (MControl* control = GetControl(id))
            control->SetVisible(false);
    deviceReady_ = false;
}

// ---- Notifications ---------------------------------------------------------------

MControl* DeviceMainDlg::PageLayout(int page) const {
    return GetControl(LayoutOfPage(page));
}

void DeviceMainDlg::OnTabChange(int position) {
    auto* tabs = GetControl<MTabCtrl>(45);
    if (tabs == nullptr)
        return;
    const int page = tabs->GetItemID(position);
    if (page < 0)
        return;
    const int previous = currentPage_;
    currentPage_ = page;
    for (int id = kLayoutFirst; id <= kLayoutHome; ++id)
        if (MControl* layout = GetControl(id))
            layout->SetVisible(id == LayoutOfPage(page));
    if (MControl* picture = GetControl(31)) {
        if (page == kPageHome)
            picture->SetVisible(false);
        else if (previous == kPageHome)
            picture->SetVisible(true);
    }
}

void DeviceMainDlg::OnMaximizeButton() {
    OnMaximize();
    if (auto* button = GetControl<CImageButton>(38))
        button->SetImage(IsZoomed() ? u"sysbtn_restore.png" : u"sysbtn_maximize.png", 4);
}

void DeviceMainDlg::OnAutostartSwitch() {
    auto* autostart = GetControl<CSwitchButton>(265);
    if (autostart == nullptr)
        return;
    Autostart entry;
    // Failures are not reported: the switch keeps what the user chose.
    if (autostart->GetCheck())
        (void)entry.Enable(ExecutablePath());
    else
        (void)entry.Disable();
}

intptr_t DeviceMainDlg::OnMessage(int id, int code, intptr_t param) {
    if (id == 45) {
        OnTabChange(static_cast<int>(param));
        return 0;
    }
    if (id == 268) {
        if (code == kNotifyClick)
            OnLanguageChange();
        return 0;
    }
    if (code != kNotifyClick)
        return 0;
    switch (id) {
    case 36:
        Manager::ExitProcess(0);
        break;
    case 37:
        OnMinimize();
        break;
    case 38:
        OnMaximizeButton();
        break;
    case 44:
        // Opens an empty file name: nothing to open on this system.
        break;
    case 265:
        OnAutostartSwitch();
        break;
    case 276:
        (void)OpenMouseSettings();
        break;
    default:
        // The pages of the other subsystems take their controls here.
        break;
    }
    return 0;
}

int DeviceMainDlg::OnNcActivate(bool active) {
    // The pointer-settings section reloads here when the settings page shows.
    (void)active;
    return 0;
}

// ---- Window messages -------------------------------------------------------------

void DeviceMainDlg::ComeForward() {
    BringToFront();
}

void DeviceMainDlg::ShowTrayMenu() {
    MenuWnd menu;
    menu.Create(this);
    menu.AddMenu(100, LookUpText(12));
    const MRect r = GetWindowRect();
    if (menu.TrackPopup({r.left + r.Width() / 2, r.top + r.Height() / 2}) == 100)
        OnWindowMessage(kMsgCommand, 100, 0);
}

intptr_t DeviceMainDlg::OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case kMsgCommand:
        if (wParam == 100)
            Manager::ExitProcess(0);
        return 0;
    case kMsgTrayCallback:
        if (lParam == 513 || lParam == 515)
            ComeForward();
        else if (lParam == 517)
            ShowTrayMenu();
        return 0;
    case kMsgExternalExit:
        if (lParam == 610)
            Manager::ExitProcess(0);
        return 0;
    case kMsgTaskDone:
        if (lParam == 1)
            ShowMessageBox(LookUpText(210), this, LookUpText(115), kMessageBoxOk);
        else if (lParam == 2)
            ShowMessageBox(LookUpText(212), this, LookUpText(112), kMessageBoxOk);
        return 1;
    case kMsgApplyLanguage:
        ApplyLanguage();
        break;
    default:
        break;
    }
    return MDialog::OnWindowMessage(message, wParam, lParam);
}

bool DeviceMainDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    SetIcon(u"logo\\logo.png");
    // The catalogue, the database and the device worker start here.
    (void)AppSettings().StoreDeviceType(101);
    EnableWndDrag(true);
    // No animation tick: OnTimer is empty and nothing here animates, so a
    // 10 ms timer would only wake the process.
    return true;
}

} // namespace tq
