#include "app/DeviceMainDlg.h"

#include "app/ConnectionDisplay.h"
#include "app/MessageBox.h"
#include "app/StoreNotice.h"
#include "app/TextOutputs.h"
#include "app/WriteOutcome.h"
#include "buttons/KeyPageIds.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "device/HotPlugMonitor.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/DesktopPointerSettings.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "settings/PerformanceIds.h"
#include "store/ConfigKeys.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <QSocketNotifier>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace tq {

using namespace Tessel;

namespace {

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

// Controls of the frame whose caption or tool tip is a language text.
struct Caption {
    int control;
    int textId;
    bool tooltip;
};
constexpr Caption kCaptions[] = {{kCloseButton, 5, true},
                                 {kMinimizeButton, 6, true},
                                 {kMaximizeButton, 7, true},
                                 {kProfileCaption, 101, false},
                                 {kNotWrittenMarker, perf::kTextNotWritten, false},
                                 {kFooter, kTextFooter, false}};

// The key page's buttons that act on the mouse: shown only while one is
// connected by cable or receiver.
constexpr int kActionButtons[] = {kWriteButton, kReadButton, KeyPageId::kRestoreDefaults,
                                  KeyPageId::kImport, KeyPageId::kExport};

constexpr int kTextBattery = 740;

// Change kinds a page not built yet keeps until it is (PageTabs::Deliver).
enum ChangeKind {
    kChangeRefresh,
    kChangeLightMode,
    kChangeDpiLevel,
    kChangeReportRate,
    kChangeUnsent,
    kChangeMacroEditing,
    kChangePointer,
    kChangeSoftwareVersion,
    kChangeVersion0,
    kChangeVersion1,
};

MText* MakeText(MDialog& dialog, int id, std::u16string_view title, int size, MControl* parent) {
    auto* text = dialog.Create<MText>(id, {}, title, parent);
    if (text != nullptr)
        text->SetFontWidth(size);
    return text;
}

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

MainWindowDevices WithDefaults(MainWindowDevices devices) {
    if (devices.clock == nullptr)
        devices.clock = &SystemClock::Instance();
    if (devices.link == nullptr)
        devices.link = &DeviceLink::Instance();
    if (devices.store == nullptr)
        devices.store = &DataStore::Instance();
    if (devices.hid == nullptr)
        devices.hid = CreateSystemHidAccess();
    return devices;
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
    : devices_(WithDefaults(std::move(devices))), profileBar_(*this, *devices_.store),
      trayMenu_(*this, {[this] { ComeForward(); }, [] { Manager::ExitProcess(0); }}) {
    if (devices_.text == nullptr) {
        ownText_ = CreateSystemTextOutput();
        devices_.text = ownText_.get();
    }
    if (devices_.pointer == nullptr) {
        ownPointer_ = CreateDesktopPointerSettings();
        devices_.pointer = ownPointer_.get();
    }
}

DeviceMainDlg::~DeviceMainDlg() {
    bridge_.reset(); // stops and joins the worker
    *alive_ = false;
    hotPlugWatch_.reset();
    DeviceMainDlg* self = this;
    g_mainWindow.compare_exchange_strong(self, nullptr);
}

// ---- Building -----------------------------------------------------------------

void DeviceMainDlg::InitUI(const MRect& client) {
    state_.fontName = u"Open Sans Semibold";
    BuildMainFrame(client);
    RouteFrameControls();
    MakePages();
    ApplyLanguage();
    ApplyConnectionDisplay(DeviceState{});
}

void DeviceMainDlg::BuildMainFrame(const MRect& client) {
    if (auto* background = Create<MPicture>(kBackground, client))
        background->SetImage(u"background.png");
    if (auto* page = Create<MPicture>(kPagePicture, {}))
        page->SetVisible(false);
    Create<CArea>(kTitleArea, {});
    if (auto* logo = Create<MPicture>(kLogo, {}))
        logo->SetImage(u"logo\\logo.png");
    Create<MPicture>(kTitlePicture, {});
    if (auto* title = MakeText(*this, kTitle, kAppTitle, 18, nullptr)) {
        title->SetAlignment(kAlignCenter);
        title->SetFontName(state_.fontName);
    }
    const struct {
        int id;
        const char16_t* image;
    } sysButtons[] = {{kCloseButton, u"sysbtn_close.png"},
                      {kMaximizeButton, u"sysbtn_maximize.png"},
                      {kMinimizeButton, u"sysbtn_min.png"}};
    for (const auto& b : sysButtons)
        if (auto* button = Create<CImageButton>(b.id, {}))
            button->SetImage(b.image, 4);
    if (auto* battery = Create<BatteryCtrl>(kBattery, {}))
        battery->SetImages(u"icon\\icon_battery_bkg.png", u"icon\\icon_batteryvalue.png",
                           u"icon\\icon_charge.png");
    if (auto* state = Create<CDeviceState>(kStatusLabel, {})) {
        state->SetImage(u"img_state.png", 4);
        state->SetFontWidth(14);
    }
    MakeText(*this, kVersionText, u"1.2.0.1", 12, nullptr);
    if (auto* note = MakeText(*this, kFooter, {}, 12, nullptr)) {
        note->SetAlignment(kAlignCenter);
        note->SetTextColor(0xFF6F8499);
    }
    BuildStoreNotice(*this);
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        if (auto* layout = Create<MTabLayout>(id, {}))
            layout->SetVisible(id == kHomeLayout);
    if (auto* tabs = Create<MTabCtrl>(kTabControl, {})) {
        tabs->SetItemSize(60, 60);
        for (const TabItem& item : kTabItems) {
            tabs->AddItem(item.id, {}, item.icon);
            tabs->SetItemPage(item.id, GetControl(LayoutOfPage(item.id)));
        }
    }
    // The profile choice over the pages belongs to the window.
    profileBar_.Build();
}

// The window's own controls that act: each has its handler in the table.
void DeviceMainDlg::RouteFrameControls() {
    auto onClick = [](std::function<void()> action) {
        return [action = std::move(action)](int code, intptr_t) {
            if (code == kNotifyClick)
                action();
        };
    };
    routes_.Handle(kTabControl,
                   [this](int, intptr_t position) { OnTabChange(static_cast<int>(position)); });
    routes_.Handle(kProfileCombo, onClick([this] { OnProfileSelected(); }));
    routes_.Handle(kCloseButton, onClick([] { Manager::ExitProcess(0); }));
    routes_.Handle(kMinimizeButton, onClick([this] { OnMinimize(); }));
    routes_.Handle(kMaximizeButton, onClick([this] { OnMaximizeButton(); }));
}

// Every page object is made now, cheaply; PageTabs builds a tab's controls
// when the tab is first shown. The home page is shown at start.
void DeviceMainDlg::MakePages() {
    DataStore& store = *devices_.store;
    homePage_ = std::make_unique<HomePage>(*this);
    keyPage_ = std::make_unique<KeyPage>(*this, store);
    // Restore defaults changed the performance settings too.
    keyPage_->SetDefaultsRestoredHandler([this] { RefreshPage(PageRefresh::PerformancePage); });
    leftLock_ = std::make_unique<LeftButtonLock>(*this, store, unsent_);
    performancePage_ = std::make_unique<PerformancePage>(*this, store, *leftLock_, unsent_);
    macroPage_ = std::make_unique<MacroPage>(*this, store, *devices_.clock);
    settingsPage_ =
        std::make_unique<SettingsPage>(*this, *devices_.pointer, [this] { OnLanguageChanged(); });
    settingsPage_->SetTrayIconHandler([this](bool shown) {
        if (tray_ != nullptr)
            tray_->SetEnabled(shown);
    });
    FactoryResetTarget target;
    target.dataFolder = [] { return DataFolder(); };
    // The stored type as the start-up open reads it (a settings file that
    // could not be written reads 0, and the database is the active type's).
    target.deviceAttribute = [this] {
        const int32_t type = AppSettings().ReadDeviceType();
        return FactoryResetAttribute(state_.mouseList, type == 0 ? kActiveDeviceType : type);
    };
    target.clearInitialRead = [this] {
        if (Worker() != nullptr)
            Worker()->ClearInitialRead();
    };
    factoryReset_ = std::make_unique<FactoryReset>(*this, store, unsent_, std::move(target));
    deviceSection_ = std::make_unique<DeviceSection>(*this, *leftLock_, *factoryReset_);

    const std::pair<int, Page*> order[] = {
        {kPageHome, homePage_.get()},         {kPageKeys, keyPage_.get()},
        {kPageDpi, performancePage_.get()},   {kPageMacros, macroPage_.get()},
        {kPageSettings, settingsPage_.get()}, {kPageSettings, deviceSection_.get()}};
    for (const auto& [tab, page] : order)
        pages_.Add(tab, LayoutOfPage(tab), *page);
    pages_.SetBuiltHandler([this](int tab) { OnPageBuilt(tab); });
    unsent_.SetListener([this] {
        ShowUnsentMarker();
        pages_.Deliver(kPageDpi, kChangeUnsent, [this] { performancePage_->ShowUnsent(); });
    });
    pages_.Build(kPageHome);
}

// The window's share of a page built late: the key page's marker and action
// buttons, and the left-button lock over its selector of button 1.
void DeviceMainDlg::OnPageBuilt(int tab) {
    if (tab != kPageKeys)
        return;
    BuildUnsentMarker();
    if (auto* marker = GetControl<MText>(kNotWrittenMarker))
        marker->SetTitle(LookUpText(perf::kTextNotWritten));
    LayoutUnsentMarker();
    ShowActionButtons();
    leftLock_->ApplySelector();
}

// Beside the read and write buttons, shown with them while the current
// profile holds changes the mouse does not have.
void DeviceMainDlg::BuildUnsentMarker() {
    if (auto* marker =
            MakeText(*this, kNotWrittenMarker, {}, 13, GetControl(LayoutOfPage(kPageKeys)))) {
        marker->SetAlignment(kAlignRight);
        marker->SetTextColor(0xFFF0B45A);
        marker->SetVisible(false);
    }
}

// Just above the key page's write button, ending where it ends.
void DeviceMainDlg::LayoutUnsentMarker() {
    MControl* marker = GetControl(kNotWrittenMarker);
    MControl* write = GetControl(kWriteButton);
    if (marker == nullptr || write == nullptr)
        return;
    const MRect button = write->GetRect();
    const int height = static_cast<int>(26.0f * state_.windowScale);
    marker->SetRect({button.right - static_cast<int>(420.0f * state_.windowScale),
                     button.top - height - 4, button.right, button.top - 4});
}

void DeviceMainDlg::ShowUnsentMarker() {
    MControl* marker = GetControl(kNotWrittenMarker);
    MControl* write = GetControl(kWriteButton);
    if (marker != nullptr)
        marker->SetVisible(write != nullptr && write->IsVisible() &&
                           unsent_.IsPending(state_.currentProfile.load()));
}

void DeviceMainDlg::ShowActionButtons() {
    for (int id : kActionButtons)
        if (MControl* control = GetControl(id))
            control->SetVisible(actionButtonsShown_);
    ShowUnsentMarker();
}

void DeviceMainDlg::OnControlCreated(MControl& control) {
    (void)routes_.Add(control.GetID());
}

void DeviceMainDlg::OnDuplicateControl(int id) {
    std::fprintf(stderr, "tq2280vx: a page made control %d twice; the first one keeps its route\n",
                 id);
}

// ---- Layout ------------------------------------------------------------------

void DeviceMainDlg::UISize(int left, int top, int right, int bottom) {
    const int width = right - left;
    state_.windowScale = static_cast<float>(bottom - top) / 780.0f;
    LayoutMainFrame(right, bottom);
    pages_.Layout(right, bottom, state_.windowScale);
    LayoutUnsentMarker();

    state_.messageRect = {(width - 350) / 2, 200, (width - 350) / 2 + 350, 280};
    if (state_.connectionMode == kModeBluetooth)
        ShowBluetoothMessage();
}

void DeviceMainDlg::LayoutMainFrame(int right, int bottom) {
    auto place = [this](int id, MRect rect) {
        if (MControl* control = GetControl(id))
            control->SetRect(rect);
    };
    const int column = (right - 300) / 2;
    place(kBackground, {0, 0, right, bottom});
    if (auto* page = GetControl<MPicture>(kPagePicture)) {
        const MSize size = page->GetImageSize();
        if (size.width > 1)
            page->SetRect({right - size.width - 150, 120, right - 150, 120 + size.height});
    }
    place(kTitle, {column, 5, column + 300, 35});
    place(kCloseButton, {right - 50, 10, right - 30, 30});
    place(kMinimizeButton, {right - 86, 10, right - 66, 30});
    place(kBattery, {21, 6, 86, 34});
    place(kStatusLabel, {91, 5, 191, 32});
    place(kFooter, {column, bottom - 40, column + 320, bottom - 10});
    PlaceStoreNotice(*this, right, bottom);
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        place(id, {1, 110, right - 1, bottom - 50});
    place(kTabControl, {20, 40, 380, 100});
    profileBar_.Layout(right);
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
    if (auto* battery = GetControl(kBattery))
        battery->SetAccessibleName(LookUpText(kTextBattery));
    if (auto* state = GetControl<CDeviceState>(kStatusLabel))
        state->SetTitle(LookUpText(state_.statusTextId));
    if (auto* tabs = GetControl<MTabCtrl>(kTabControl))
        for (const TabItem& item : kTabItems)
            tabs->SetItemText(item.id, LookUpText(item.textId));
    UpdateStoreNotice(*this, *devices_.store);
    profileBar_.ApplyLanguage();
    pages_.ApplyLanguage();
    if (tray_ != nullptr)
        tray_->ApplyLanguage();
}

// The settings page made another language current.
void DeviceMainDlg::OnLanguageChanged() {
    state_.fontName = u"Open Sans Semibold";
    ApplyLanguage();
}

// ---- Device display --------------------------------------------------------------

void DeviceMainDlg::SetDeviceState(bool ready, int mode) {
    state_.deviceReady = ready;
    state_.connectionMode = mode;
}

// The display row in the order ConnectionDisplay gives it.
void DeviceMainDlg::ApplyConnectionDisplay(const DeviceState& state) {
    const ConnectionDisplay row = DisplayRowFor(state.devicePresent, state.connectionMode);
    state_.deviceReady = state.deviceReady;
    state_.connectionMode = state.devicePresent ? state.connectionMode : -1;
    state_.activeModeList = state.activeModes;
    state_.mouseNotOpened = state.mouseNotOpened;

    SetMessage({}, state_.messageRect, static_cast<int>(16 * state_.windowScale));
    state_.statusTextId = row.statusText;
    if (auto* label = GetControl<CDeviceState>(kStatusLabel)) {
        label->SetState(StateMarkOf(state.devicePresent, state.connectionMode));
        label->SetTitle(LookUpText(state_.statusTextId));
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
    homePage_->ShowConnection(row, state_.mouseNotOpened);
    actionButtonsShown_ = row.actionButtonsShown;
    ShowActionButtons();
    if (row.bluetoothMessage)
        ShowBluetoothMessage();
}

// The explanation stands until the next refresh clears it: the user cannot
// act on the mouse before the connection changes.
void DeviceMainDlg::ShowBluetoothMessage() {
    SetMessage(LookUpText(kBluetoothMessageText), state_.messageRect,
               static_cast<int>(16 * state_.windowScale), kMessageStays);
}

void DeviceMainDlg::OnDeviceChange(const DeviceChangeEvent& event) {
    if (bridge_ == nullptr)
        return;
    const DeviceChangeContext context{state_.activeModeList, *devices_.link, *devices_.hid,
                                      state_.devicePresent.load()};
    const DeviceTask task = HandleDeviceChange(event, context);
    if (task != DeviceTask::None)
        QueueTask(task);
}

void DeviceMainDlg::PostDeviceChange(const DeviceChangeEvent& event) {
    PostChange([this, event] { OnDeviceChange(event); });
}

// ---- What the worker reports --------------------------------------------------------

void DeviceMainDlg::QueueTask(DeviceTask task) {
    if (bridge_ != nullptr)
        bridge_->Worker().Queue(task);
}

void DeviceMainDlg::RunWorkerPass() {
    if (bridge_ != nullptr)
        bridge_->RunPass();
}

void DeviceMainDlg::StopWorker() {
    if (bridge_ != nullptr)
        bridge_->StopWorker();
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

void DeviceMainDlg::SetRefreshObserver(std::function<void(PageRefresh)> observer) {
    refreshObserver_ = std::move(observer);
}

void DeviceMainDlg::ShowBattery(int32_t level, int32_t state) {
    if (auto* battery = GetControl<BatteryCtrl>(kBattery)) {
        battery->SetValue(level);
        battery->SetCharging(state == 1);
    }
    if (tray_ != nullptr)
        tray_->SetBattery(level, state);
}

void DeviceMainDlg::ShowVersion(int index, const std::u16string& text) {
    pages_.Deliver(kPageSettings, index == 0 ? kChangeVersion0 : kChangeVersion1,
                   [this, index, text] { settingsPage_->SetVersionLabel(index, text); });
}

// The light mode, the active DPI level and the report rate as the mouse
// reports them, for the performance page.
void DeviceMainDlg::ShowMouseValue(MouseValue value, int32_t number) {
    PerformancePage& page = *performancePage_;
    switch (value) {
    case MouseValue::LightMode:
        pages_.Deliver(kPageDpi, kChangeLightMode,
                       [&page, number] { page.SelectLightMode(number); });
        break;
    case MouseValue::DpiLevel:
        pages_.Deliver(kPageDpi, kChangeDpiLevel, [&page, number] { page.SelectDpiLevel(number); });
        break;
    case MouseValue::ReportRate:
        pages_.Deliver(kPageDpi, kChangeReportRate,
                       [&page, number] { page.CheckReportRate(number); });
        break;
    }
}

void DeviceMainDlg::ShowProfiles(const ProfileChoices& choices) {
    profileBar_.Fill(choices);
    UpdateStoreNotice(*this, *devices_.store);
    if (refreshObserver_)
        refreshObserver_(PageRefresh::ProfileList);
}

void DeviceMainDlg::RefreshPage(PageRefresh refresh) {
    switch (refresh) {
    case PageRefresh::ProfileList:
        break;
    case PageRefresh::KeyPage:
        pages_.Deliver(kPageKeys, kChangeRefresh, [this] { keyPage_->Refresh(); });
        break;
    case PageRefresh::MacroList:
        pages_.Deliver(kPageMacros, kChangeRefresh, [this] { macroPage_->RefreshMacroList(); });
        break;
    case PageRefresh::PerformancePage:
        pages_.Deliver(kPageDpi, kChangeRefresh, [this] { performancePage_->Refresh(); });
        // The lock over the key page's selector of button 1 follows the
        // stored state even while the performance page is not built.
        if (!pages_.IsBuilt(kPageDpi)) {
            std::u16string locked;
            (void)devices_.store->GetConfig(CurrentProfile(), ConfigKey::leftbtn_lock, locked);
            leftLock_->ShowStored(locked == u"1");
        }
        ShowUnsentMarker(); // the profile may have changed
        break;
    case PageRefresh::PointerSettings:
        pages_.Deliver(kPageSettings, kChangePointer,
                       [this] { settingsPage_->RestorePointerDefaults(); });
        break;
    case PageRefresh::MacroEditingHidden:
        pages_.Deliver(kPageMacros, kChangeMacroEditing, [this] { macroPage_->HideEditing(); });
        break;
    }
    if (refreshObserver_)
        refreshObserver_(refresh);
}

// The task that closed may be the one the held dialog waits for, or a later one.
void DeviceMainDlg::EndWaitFor(uint64_t task) {
    WaitDlg* dialog = wait_.Held();
    if (dialog != nullptr && task >= waitTask_ && dialog->IsModalRunning())
        dialog->DoOK();
}

// Only a write that went through whole puts the profile's changes on the
// mouse; after any other the marker stays.
void DeviceMainDlg::ShowWriteDone(int32_t kind, const DeviceResult& outcome) {
    if (AllWentThrough(outcome))
        unsent_.Written(state_.currentProfile.load());
    UpdateStoreNotice(*this, *devices_.store);
    const WriteOutcome said =
        DescribeWriteOutcome(kind, outcome, StoreProblemText(devices_.store->Status()));
    if (!said.complete && tray_ != nullptr)
        tray_->WriteFailed(said.title, said.message);
    tq::ShowMessageBox(said.message, this, said.title, kMessageBoxOk);
}

void DeviceMainDlg::FactoryResetWritten(const DeviceResult& outcome) {
    if (AllWentThrough(outcome))
        unsent_.AllWritten();
}

void DeviceMainDlg::ShowStoreState() {
    UpdateStoreNotice(*this, *devices_.store);
}

// ---- Start-up ----------------------------------------------------------------------

void DeviceMainDlg::LoadCatalogue() {
    const DeviceCatalogue catalogue =
        tq::LoadCatalogue(std::filesystem::path(ToUtf8(ProgramFolder())));
    state_.mouseList = catalogue.mice;
    state_.modeList = catalogue.modes;
    state_.activeModeList.clear();
    if (!catalogue.hasVersion)
        return;
    if (auto* label = GetControl<MText>(kVersionText))
        label->SetTitle(catalogue.version);
    pages_.Deliver(kPageSettings, kChangeSoftwareVersion, [this, version = catalogue.version] {
        settingsPage_->SetSoftwareVersion(version);
    });
}

void DeviceMainDlg::OpenDeviceDatabase() {
    // The start-up stored the active type; a settings file that could not be
    // written reads 0, and the database is still the one of the active type then.
    int32_t type = AppSettings().ReadDeviceType();
    if (type == 0)
        type = kActiveDeviceType;
    const DeviceInfo* mouse = nullptr;
    for (const DeviceInfo& record : state_.mouseList)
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

// Where no typing into other windows is possible (Wayland without X11, no
// display), the first emoji request says so once, on screen and in the log.
void DeviceMainDlg::WatchTextOutput() {
    auto* unavailable = dynamic_cast<UnavailableTextOutput*>(devices_.text);
    if (unavailable == nullptr)
        return;
    unavailable->SetFirstRefusalNotice([this] {
        std::fprintf(stderr, "tq2280vx: emoji typing needs an X11 session; nothing was typed\n");
        PostChange([this] { ShowTransientMessage(LookUpText(kTextEmojiNeedsX11)); });
    });
}

void DeviceMainDlg::SetSimulatedPlugHandler(std::function<void(bool)> handler) {
    simulatedPlug_ = std::move(handler);
}

void DeviceMainDlg::OnProfileSelected() {
    const std::optional<int32_t> chosen = profileBar_.Chosen();
    if (!chosen)
        return;
    state_.currentProfile.store(*chosen);
    (void)devices_.store->SetActiveProfile(*chosen);
    UpdateStoreNotice(*this, *devices_.store);
    QueueTask(DeviceTask::ProfileSwitched);
}

// The task is queued before the modal loop runs, and only the loop lets the
// worker's end arrive, so the end always finds the dialog recorded. Tasks
// queued before this one close first: their ends leave the dialog open.
void DeviceMainDlg::RunTaskWithWait(DeviceTask task) {
    if (bridge_ == nullptr)
        return; // nothing would end the dialog
    waitTask_ = bridge_->Worker().Queue(task);
    (void)ShowWaitDialog();
}

// ---- Notifications ---------------------------------------------------------------

// The chosen tab's pages are built the first time it is shown.
void DeviceMainDlg::OnTabChange(int position) {
    auto* tabs = GetControl<MTabCtrl>(kTabControl);
    if (tabs == nullptr)
        return;
    const int page = tabs->GetItemID(position);
    if (page < 0)
        return;
    const int previous = state_.currentPage;
    state_.currentPage = page;
    pages_.Build(page);
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        if (MControl* layout = GetControl(id))
            layout->SetVisible(id == LayoutOfPage(page));
    if (MControl* picture = GetControl(kPagePicture)) {
        if (page == kPageHome)
            picture->SetVisible(false);
        else if (previous == kPageHome)
            picture->SetVisible(true);
    }
}

void DeviceMainDlg::ShowPage(int page) {
    auto* tabs = GetControl<MTabCtrl>(kTabControl);
    for (int position = 0; tabs != nullptr && position < tabs->GetCount(); ++position)
        if (tabs->GetItemID(position) == page) {
            tabs->SetSelectItem(position);
            OnTabChange(position);
        }
}

void DeviceMainDlg::OnMaximizeButton() {
    OnMaximize();
    if (auto* button = GetControl<CImageButton>(kMaximizeButton))
        button->SetImage(IsZoomed() ? u"sysbtn_restore.png" : u"sysbtn_maximize.png", 4);
}

intptr_t DeviceMainDlg::OnMessage(int id, int code, intptr_t param) {
    (void)routes_.Route(id, code, param);
    return 0;
}

// The shown page reloads what may have changed outside meanwhile.
int DeviceMainDlg::OnNcActivate(bool active) {
    pages_.Activate(state_.currentPage, active);
    return 0;
}

// ---- Window messages -------------------------------------------------------------

void DeviceMainDlg::ComeForward() {
    BringToFront();
}

// The icon's clicks do what a notification-area icon's messages to the
// window do; it is there unless the settings page turned it off.
void DeviceMainDlg::MakeTrayIcon() {
    std::unique_ptr<TraySurface> surface =
        devices_.tray != nullptr ? std::move(devices_.tray) : CreateSystemTraySurface();
    TrayIcon::Actions actions;
    actions.click = [this] { OnWindowMessage(kMsgTrayCallback, 0, kTrayLeftDown); };
    actions.menu = [this] { trayMenu_.Show(true); };
    tray_ = std::make_unique<TrayIcon>(std::move(surface), std::move(actions));
    tray_->SetEnabled(SettingsPage::TrayIconWanted());
}

intptr_t DeviceMainDlg::OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = 0;
    if (pages_.OnWindowMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case kMsgCommand:
        if (wParam == kCommandExit)
            Manager::ExitProcess(0);
        return 0;
    case kMsgTrayCallback:
        if (lParam == kTrayLeftDown || lParam == kTrayLeftDoubleClick)
            ComeForward();
        else if (lParam == kTrayRightUp)
            trayMenu_.Show(false);
        return 0;
    case kMsgExternalExit:
        if (lParam == kExternalExitCode)
            Manager::ExitProcess(0);
        return 0;
    case kMsgTaskDone: // posted from outside: nothing went missing that we know of
        if (lParam == kWriteDoneApply || lParam == kWriteDoneDefaults)
            ShowWriteDone(static_cast<int32_t>(lParam), DeviceResult{});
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

// ---- What the pages ask of the window ------------------------------------------

int DeviceMainDlg::ShowMessageBox(std::u16string_view message, std::u16string_view title,
                                  int kind) {
    return tq::ShowMessageBox(message, this, title, kind);
}

void DeviceMainDlg::ShowTransientMessage(std::u16string_view text) {
    SetMessage(text, state_.messageRect, static_cast<int>(16 * state_.windowScale));
}

bool DeviceMainDlg::RegisterInput(RawInputSink& sink) {
    return input_.Register(sink);
}

void DeviceMainDlg::ReleaseInput() {
    input_.Release();
}

bool DeviceMainDlg::InputIsSystemWide() const {
    return input_.IsSystemWide();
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
    UpdateStoreNotice(*this, *devices_.store);
    bridge_ = std::make_unique<WorkerBridge>(*this, state_,
                                             WorkerBridge::Parts{*devices_.link, *devices_.store,
                                                                 *devices_.text, *devices_.clock,
                                                                 state_.modeList});
    RegisterForDeviceNotifications();
    WatchTextOutput();
    MakeTrayIcon();
    // The one refresh on this thread: the window opens knowing the mouse.
    if (auto* battery = GetControl<BatteryCtrl>(kBattery)) {
        battery->SetValue(0);
        battery->SetCharging(false);
    }
    const DeviceState state = RefreshDeviceState(state_.modeList, *devices_.link);
    state_.devicePresent.store(state.devicePresent);
    ApplyConnectionDisplay(state);
    QueueTask(DeviceTask::InitialRead);
    if (devices_.startWorker && !bridge_->IsRunning())
        (void)bridge_->Start();
    EnableWndDrag(true);
    // No animation tick: OnTimer is empty and nothing here animates, so a
    // 10 ms timer would only wake the process.
    return true;
}

} // namespace tq
