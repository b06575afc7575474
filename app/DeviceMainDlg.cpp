#include "app/DeviceMainDlg.h"

#include "app/MessageBox.h"
#include "app/TextOutputs.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "device/HotPlugMonitor.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/Autostart.h"
#include "platform/Folders.h"
#include "platform/MouseSettingsLauncher.h"
#include "platform/Text.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/MenuWnd.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <filesystem>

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
constexpr Caption kCaptions[] = {
    {36, 5, true},     {37, 6, true},     {38, 7, true},     {59, 101, false},  {88, 22, false},
    {89, 21, false},   {263, 651, false}, {264, 652, false}, {266, 653, false}, {267, 654, false},
    {269, 657, false}, {270, 658, false}, {276, 659, false}, {279, 650, false}};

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

DeviceMainDlg::DeviceMainDlg() : DeviceMainDlg(MainWindowDevices{}) {}

DeviceMainDlg::DeviceMainDlg(MainWindowDevices devices)
    : CThreadBasic(devices.clock != nullptr ? *devices.clock : SystemClock::Instance()),
      devices_(std::move(devices)) {
    if (devices_.clock == nullptr)
        devices_.clock = &SystemClock::Instance();
    if (devices_.link == nullptr)
        devices_.link = &DeviceLink::Instance();
    if (devices_.store == nullptr)
        devices_.store = &DataStore::Instance();
    if (devices_.hid == nullptr)
        devices_.hid = CreateSystemHidAccess();
    if (devices_.text == nullptr) {
        ownText_ = CreateSystemTextOutput();
        devices_.text = ownText_.get();
    }
}

DeviceMainDlg::~DeviceMainDlg() {
    StopWorker();
    *alive_ = false;
    hotPlugWatch_.reset();
    DeviceMainDlg* self = this;
    g_mainWindow.compare_exchange_strong(self, nullptr);
}

// ---- Building -----------------------------------------------------------------

void DeviceMainDlg::InitUI(const MRect& client) {
    fontName = u"Open Sans Semibold";
    fontName2 = u"Open Sans Semibold";
    BuildMainFrame(client);
    BuildHomePage();
    BuildProfileCombo();
    // The key, DPI and macro pages build themselves into layouts 46 to 48.
    BuildKeyPageButtons();
    BuildSettingsPage();
    ApplyLanguage();
    ApplyConnectionDisplay(DeviceState{});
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
        title->SetFontName(fontName);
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
            text->SetFontName(fontName);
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
    windowScale = static_cast<float>(height) / 780.0f;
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
    place(kProfileCaption, {right - 480, 55, right - 380, 85});
    place(kProfileCombo, {right - 370, 52, right - 190, 88});
    place(kReadButton, {right - 340, bottom - 110, right - 200, bottom - 70});
    place(kWriteButton, {right - 180, bottom - 110, right - 40, bottom - 70});
    LayoutSettingsPage(right, bottom);

    messageRect = {(width - 350) / 2, 200, (width - 350) / 2 + 350, 280};
    if (connectionMode == 2)
        SetMessage(LookUpText(56), messageRect, static_cast<int>(16 * windowScale));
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
        state->SetTitle(LookUpText(statusTextId));
    if (auto* text = GetControl<MText>(kNoDeviceText))
        text->SetTitle(LookUpText(mouseNotOpened ? kTextMouseNotOpened : 57));
    if (auto* tabs = GetControl<MTabCtrl>(45))
        for (const TabItem& item : kTabItems)
            tabs->SetItemText(item.id, LookUpText(item.textId));
    // The pages of the other subsystems re-title their controls here.
}

void DeviceMainDlg::OnLanguageChange() {
    auto* combo = GetControl<MComboBox>(268);
    if (combo == nullptr)
        return;
    if (deviceReady && connectionMode != 2) {
        const auto id = static_cast<int32_t>(combo->GetCurData());
        SetCurrentLanguageId(id);
        (void)AppSettings().StoreLanguageId(id);
        Manager::SetFontName(u"Open Sans Semibold");
        fontName = u"Open Sans Semibold";
        fontName2 = u"Open Sans Semibold";
        ApplyLanguage();
        RefreshProfileList(); // the profile names are language texts
        return;
    }
    combo->SelectData(CurrentLanguageId());
    ShowMessageBox(LookUpText(deviceReady ? 56 : 57), this, LookUpText(576), kMessageBoxOk);
}

// ---- Device display --------------------------------------------------------------

void DeviceMainDlg::SetDeviceState(bool ready, int mode) {
    deviceReady = ready;
    connectionMode = mode;
}

namespace {

// The mark of the state control: 0 none, 1 wired, 2 wireless, 3 Bluetooth.
int StateMarkOf(bool present, int32_t mode) {
    if (!present)
        return 0;
    switch (mode) {
    case kModeWired:
        return 1;
    case kModeReceiver:
    case kModeReceiver2:
        return 2;
    case kModeBluetooth:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// The display row in the order the refresh gives it.
void DeviceMainDlg::ApplyConnectionDisplay(const DeviceState& state) {
    const ConnectionDisplay& row = state.display;
    deviceReady = state.deviceReady;
    connectionMode = state.devicePresent ? state.connectionMode : -1;
    currentDeviceType = kActiveDeviceType;
    activeModeList = state.activeModes;
    mouseNotOpened = state.mouseNotOpened;

    SetMessage({}, messageRect, static_cast<int>(16 * windowScale));
    statusTextId = row.statusText;
    if (auto* label = GetControl<CDeviceState>(kStatusLabel)) {
        label->SetState(StateMarkOf(state.devicePresent, state.connectionMode));
        label->SetTitle(LookUpText(statusTextId));
    }
    if (auto* tabs = GetControl<MTabCtrl>(kTabControl)) {
        if (row.tabsEnabled) {
            tabs->SetEnabled(true);
            tabs->SetSelectItem(row.selectedTab);
        } else {
            tabs->SetSelectItem(row.selectedTab);
            tabs->SetEnabled(false);
        }
        OnTabChange(row.selectedTab);
    }
    if (auto* text = GetControl<MText>(kNoDeviceText))
        text->SetTitle(LookUpText(mouseNotOpened ? kTextMouseNotOpened : 57));
    for (int id : {kNoDevicePicture, kNoDeviceText})
        if (MControl* control = GetControl(id))
            control->SetVisible(row.noDeviceShown);
    for (int id = kFirstActionButton; id <= kLastActionButton; ++id)
        if (MControl* control = GetControl(id))
            control->SetVisible(row.actionButtonsShown);
    // Without a configurable mouse there is neither a mouse picture nor a
    // battery level to show.
    for (int id : {40, 52})
        if (MControl* control = GetControl(id))
            control->SetVisible(!row.noDeviceShown);
    if (row.bluetoothMessage)
        SetMessage(LookUpText(kBluetoothMessageText), messageRect,
                   static_cast<int>(16 * windowScale));
}

void DeviceMainDlg::OnDeviceChange(const DeviceChangeEvent& event) {
    if (worker_ == nullptr)
        return;
    const DeviceChangeContext context{activeModeList, *devices_.link, *devices_.hid,
                                      devicePresent.load()};
    const int32_t task = HandleDeviceChange(event, context);
    if (task != kNoDeviceTask)
        QueueTask(task);
}

void DeviceMainDlg::PostDeviceChange(const DeviceChangeEvent& event) {
    PostChange([this, event] { OnDeviceChange(event); });
}

// ---- Worker ------------------------------------------------------------------------

void DeviceMainDlg::run() {
    if (worker_ == nullptr)
        return;
    worker_->RunOnePass();
    worker_->WaitForWork();
}

void DeviceMainDlg::QueueTask(int32_t code) {
    if (worker_ != nullptr)
        worker_->Queue(code);
}

void DeviceMainDlg::StopWorker() {
    if (worker_ == nullptr)
        return;
    // Our stop request also wakes the worker's waits and makes a running
    // task skip the device operations it has left.
    if (!Stop())
        Join(); // a long exchange ladder: wait for the pass to return
}

void DeviceMainDlg::OnWindowDestroyed() {
    StopWorker();
    MDialog::OnWindowDestroyed();
}

template <class Change> void DeviceMainDlg::PostChange(Change change) {
    Manager::PostToUI([alive = alive_, change = std::move(change)]() mutable {
        if (*alive)
            change();
    });
}

void DeviceMainDlg::Record(PageRefresh refresh) {
    PostChange([this, refresh] { pageRefreshes_.push_back(refresh); });
}

void DeviceMainDlg::SetBatteryInfo(int32_t level, int32_t state) {
    PostChange([this, level, state] {
        if (auto* battery = GetControl<BatteryCtrl>(40)) {
            battery->SetValue(level);
            battery->SetCharging(state == 1);
        }
    });
}

void DeviceMainDlg::SetVersionLabel(int index, std::u16string_view text) {
    if (index < 0 || index > 1)
        return;
    PostChange([this, id = 260 + index, title = std::u16string(text)] {
        if (auto* label = GetControl<MText>(id))
            label->SetTitle(title);
    });
}

// The performance page owns the light-mode combo box, the DPI level
// controls and the report-rate buttons; until it is built they are absent
// and these changes find nothing to change.
void DeviceMainDlg::SelectLightMode(int32_t mode) {
    PostChange([this, mode] {
        if (auto* combo = GetControl<MComboBox>(113))
            combo->SelectData(mode);
    });
}

void DeviceMainDlg::SelectDpiControl(int32_t controlId) {
    PostChange([this, controlId] {
        if (auto* level = GetControl<CCheckButton>(controlId))
            level->SetCheck(true);
    });
}

void DeviceMainDlg::CheckRateButton(int32_t buttonId) {
    PostChange([this, buttonId] {
        for (int id = kRate125Button; id <= kRate1000Button; ++id)
            if (auto* button = GetControl<CCheckButton>(id))
                button->SetCheck(id == buttonId);
    });
}

// The store work runs here on the worker; the current profile is set before
// returning because the read that follows addresses it.
void DeviceMainDlg::RefreshProfileList() {
    const ProfileChoices choices =
        devices_.store->RefreshProfileList([](int32_t id) { return LookUpText(id); });
    currentProfile.store(choices.current);
    PostChange([this, choices] {
        FillProfileCombo(choices);
        pageRefreshes_.push_back(PageRefresh::ProfileList);
    });
}

void DeviceMainDlg::FillProfileCombo(const ProfileChoices& choices) {
    auto* combo = GetControl<MComboBox>(kProfileCombo);
    if (combo == nullptr)
        return;
    combo->RemoveAll();
    for (const ProfileChoice& item : choices.items)
        combo->AddItem(item.text, item.profile);
    combo->SelectData(choices.current);
}

void DeviceMainDlg::RefreshKeyPage() {
    Record(PageRefresh::KeyPage);
}

void DeviceMainDlg::RefreshMacroList() {
    Record(PageRefresh::MacroList);
}

void DeviceMainDlg::RefreshPerformancePage() {
    Record(PageRefresh::PerformancePage);
}

void DeviceMainDlg::RefreshPointerSettings() {
    Record(PageRefresh::PointerSettings);
}

void DeviceMainDlg::HideMacroEditing() {
    Record(PageRefresh::MacroEditingHidden);
}

// The outcome of the write task carries them to message 1714.
void DeviceMainDlg::MacrosLeftOut(const std::vector<int32_t>&) {}

void DeviceMainDlg::ApplyDeviceState(const DeviceState& state) {
    devicePresent.store(state.devicePresent);
    PostChange([this, state] { ApplyConnectionDisplay(state); });
}

// Called by the worker while it closes a task: that task's number tells
// whether it is the one the held dialog waits for (or a later one).
void DeviceMainDlg::EndWaitDialog() {
    PostChange([this, task = worker_->TasksTaken()] {
        WaitDlg* dialog = wait_.Held();
        if (dialog != nullptr && task >= waitTask_ && dialog->IsModalRunning())
            dialog->DoOK();
    });
}

// A click's task dropped for want of a mouse has no closing steps to end
// its dialog; the same rule ends it here.
void DeviceMainDlg::TaskDropped(int32_t) {
    EndWaitDialog();
}

void DeviceMainDlg::PostWriteDone(int32_t lParam, const DeviceResult& outcome) {
    PostChange([this, lParam, outcome] {
        writeOutcome_ = outcome;
        OnWindowMessage(kMsgTaskDone, 0, lParam);
    });
}

// ---- Start-up ----------------------------------------------------------------------

void DeviceMainDlg::LoadCatalogue() {
    const DeviceCatalogue catalogue =
        tq::LoadCatalogue(std::filesystem::path(ToUtf8(ProgramFolder())));
    mouseList = catalogue.mice;
    modeList = catalogue.modes;
    activeModeList.clear();
    if (!catalogue.hasVersion)
        return;
    versionText = catalogue.version;
    for (int id : {42, 262})
        if (auto* label = GetControl<MText>(id))
            label->SetTitle(versionText);
}

void DeviceMainDlg::OpenDeviceDatabase() {
    // Step 5 stored 101; a settings file that could not be written reads 0,
    // and the database is still the one of the active type then.
    int32_t type = AppSettings().ReadDeviceType();
    if (type == 0)
        type = kActiveDeviceType;
    const DeviceInfo* mouse = nullptr;
    for (const DeviceInfo& record : mouseList)
        if (record.dev_type == type) {
            mouse = &record;
            break;
        }
    DataStore& store = *devices_.store;
    if (store.IsOpened())
        (void)store.CloseStore();
    (void)store.OpenStore(DataFolder(), mouse != nullptr ? mouse->device_attr : u"");
}

void DeviceMainDlg::RegisterForDeviceNotifications() {
    if (!devices_.watchHotPlug)
        return;
    hotPlug_ = std::make_unique<HotPlugMonitor>();
    if (!hotPlug_->IsActive())
        return;
    auto notifier = std::make_unique<QSocketNotifier>(hotPlug_->Fd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
        while (std::optional<DeviceChangeEvent> event = hotPlug_->ReadEvent())
            OnDeviceChange(*event);
    });
    hotPlugWatch_ = std::move(notifier);
}

void DeviceMainDlg::SetSimulatedPlugHandler(std::function<void(bool)> handler) {
    simulatedPlug_ = std::move(handler);
}

// ---- Profile combo box and the key page's write and read buttons ---------------------

void DeviceMainDlg::BuildProfileCombo() {
    if (auto* caption = MakeText(*this, kProfileCaption, {}, 14, nullptr)) {
        caption->SetAlignment(kAlignRight);
        caption->SetTextColor(kInfoColor);
    }
    Create<MComboBox>(kProfileCombo, {});
}

void DeviceMainDlg::BuildKeyPageButtons() {
    MControl* page = PageLayout(kPageKeys);
    for (int id : {kWriteButton, kReadButton})
        if (auto* button = Create<MButton>(id, {}, {}, page)) {
            button->SetImage(u"img_button.png", 4);
            button->SetVisible(false);
        }
}

void DeviceMainDlg::OnProfileSelected() {
    auto* combo = GetControl<MComboBox>(kProfileCombo);
    if (combo == nullptr || combo->GetCurData() < 1)
        return;
    currentProfile.store(static_cast<int32_t>(combo->GetCurData()));
    (void)devices_.store->SetActiveProfile(currentProfile.load());
    QueueTask(DeviceTask::ProfileSwitched);
}

// The task is queued before the modal loop runs, and only the loop lets the
// worker's end arrive, so the end always finds the dialog recorded. Codes
// queued before this one close first: their ends leave the dialog open.
void DeviceMainDlg::RunWithWaitDialog(int32_t task) {
    if (worker_ == nullptr)
        return; // nothing would end the dialog
    waitTask_ = worker_->Queue(task);
    (void)ShowWaitDialog();
}

void DeviceMainDlg::ShowWriteDone(intptr_t lParam) {
    const DeviceResult outcome = std::exchange(writeOutcome_, DeviceResult{});
    const bool apply = lParam == kWriteDoneApply;
    const int32_t title = apply ? 115 : 112;
    if (AllWentThrough(outcome)) {
        ShowMessageBox(LookUpText(apply ? 210 : 212), this, LookUpText(title), kMessageBoxOk);
        return;
    }
    std::u16string message = LookUpText(apply ? kTextWriteIncomplete : kTextDefaultsIncomplete);
    if (!outcome.macrosLeftOut.empty())
        message += u"\n" + FormatText(LookUpText(kTextMacrosLeftOut),
                                      {static_cast<int64_t>(outcome.macrosLeftOut.size())});
    if (!outcome.buttonsDefaulted.empty())
        message += u"\n" + Format(LookUpText(kTextButtonsDefaulted),
                                  ButtonListText(outcome.buttonsDefaulted));
    ShowMessageBox(message, this, LookUpText(title), kMessageBoxOk);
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
    const int previous = currentPage;
    currentPage = page;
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
    case kProfileCombo:
        OnProfileSelected();
        break;
    case kWriteButton:
        RunWithWaitDialog(DeviceTask::ApplyAll);
        break;
    case kReadButton:
        RunWithWaitDialog(DeviceTask::ReadAll);
        break;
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
        if (lParam == kWriteDoneApply || lParam == kWriteDoneDefaults)
            ShowWriteDone(lParam);
        return 1;
    case kMsgSimulatedPlug:
        if (simulatedPlug_)
            simulatedPlug_(wParam != 0);
        return 0;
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
    LoadCatalogue();
    (void)AppSettings().StoreDeviceType(kActiveDeviceType);
    {
        DeviceLink& link = *devices_.link;
        auto hold = link.Hold();
        link.SetActiveType(kActiveDeviceType);
        link.ClearCachedHandle();
    }
    OpenDeviceDatabase();
    worker_ = std::make_unique<DeviceWorker>(*devices_.link, *devices_.store, *this, *devices_.text,
                                             *devices_.clock, modeList, *this);
    RegisterForDeviceNotifications();
    // The one refresh on this thread: the window opens knowing the mouse.
    const DeviceState state = RefreshDeviceState(modeList, *devices_.link);
    devicePresent.store(state.devicePresent);
    ApplyConnectionDisplay(state);
    QueueTask(DeviceTask::InitialRead);
    if (devices_.startWorker && !IsRunning())
        (void)Start();
    EnableWndDrag(true);
    // No animation tick: OnTimer is empty and nothing here animates, so a
    // 10 ms timer would only wake the process.
    return true;
}

} // namespace tq
