#include "app/DeviceMainDlg.h"

#include "app/MessageBox.h"
#include "app/NotKeptText.h"
#include "app/StoreNotice.h"
#include "app/TextOutputs.h"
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
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/Cursor.h"
#include "ui/Manager.h"
#include "ui/MenuWnd.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace tq {

using namespace Tessel;

namespace {

constexpr uint32_t kInfoColor = 0xFFB8D3EF;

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
    if (devices_.pointer == nullptr) {
        ownPointer_ = CreateDesktopPointerSettings();
        devices_.pointer = ownPointer_.get();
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
    BuildMainFrame(client);
    BuildPages();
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
        title->SetFontName(fontName);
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
    Create<CTextButton>(kLinkButton, {});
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
}

// The pages in the order they are built: the home page, then the key, DPI,
// macro and settings pages. The profile combo box over them belongs to the
// window.
void DeviceMainDlg::BuildPages() {
    homePage_ = std::make_unique<HomePage>(*this);
    AddPage(kPageHome, *homePage_);
    BuildProfileCombo();
    keyPage_ = std::make_unique<KeyPage>(*this, *devices_.store);
    // Restore defaults changed the performance settings too.
    keyPage_->SetDefaultsRestoredHandler([this] { RefreshPerformancePage(); });
    AddPage(kPageKeys, *keyPage_);
    BuildUnsentMarker();
    leftLock_ = std::make_unique<LeftButtonLock>(*this, *devices_.store, unsent_);
    performancePage_ =
        std::make_unique<PerformancePage>(*this, *devices_.store, *leftLock_, unsent_);
    AddPage(kPageDpi, *performancePage_);
    macroPage_ = std::make_unique<MacroPage>(*this, *devices_.store, *devices_.clock);
    AddPage(kPageMacros, *macroPage_);
    settingsPage_ =
        std::make_unique<SettingsPage>(*this, *devices_.pointer, [this] { OnLanguageChanged(); });
    settingsPage_->SetTrayIconHandler([this](bool shown) {
        if (tray_ != nullptr)
            tray_->SetEnabled(shown);
    });
    AddPage(kPageSettings, *settingsPage_);
    FactoryResetTarget target;
    target.dataFolder = [] { return DataFolder(); };
    // The stored type as the start-up open reads it (a settings file that
    // could not be written reads 0, and the database is the active type's).
    target.deviceAttribute = [this] {
        const int32_t type = AppSettings().ReadDeviceType();
        return FactoryResetAttribute(mouseList, type == 0 ? kActiveDeviceType : type);
    };
    target.clearInitialRead = [this] {
        if (worker_ != nullptr)
            worker_->ClearInitialRead();
    };
    factoryReset_ =
        std::make_unique<FactoryReset>(*this, *devices_.store, unsent_, std::move(target));
    deviceSection_ = std::make_unique<DeviceSection>(*this, *leftLock_, *factoryReset_);
    AddPage(kPageSettings, *deviceSection_);
    unsent_.SetListener([this] {
        ShowUnsentMarker();
        performancePage_->ShowUnsent();
    });
}

// Beside the read and write buttons, shown with them while the current
// profile holds changes the mouse does not have.
void DeviceMainDlg::BuildUnsentMarker() {
    if (auto* marker = MakeText(*this, kNotWrittenMarker, {}, 13, PageLayout(kPageKeys))) {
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
    const int height = static_cast<int>(26.0f * windowScale);
    marker->SetRect({button.right - static_cast<int>(420.0f * windowScale), button.top - height - 4,
                     button.right, button.top - 4});
}

void DeviceMainDlg::ShowUnsentMarker() {
    MControl* marker = GetControl(kNotWrittenMarker);
    MControl* write = GetControl(kWriteButton);
    if (marker != nullptr)
        marker->SetVisible(write != nullptr && write->IsVisible() &&
                           unsent_.IsPending(currentProfile.load()));
}

void DeviceMainDlg::AddPage(int page, Page& built) {
    if (MControl* layout = PageLayout(page))
        built.Build(*layout);
    pages_.push_back({page, &built});
}

// ---- Layout ------------------------------------------------------------------

void DeviceMainDlg::UISize(int left, int top, int right, int bottom) {
    const int width = right - left;
    windowScale = static_cast<float>(bottom - top) / 780.0f;
    LayoutMainFrame(right, bottom);
    for (const HostedPage& hosted : pages_)
        hosted.page->Layout(right, bottom, windowScale);
    LayoutUnsentMarker();

    messageRect = {(width - 350) / 2, 200, (width - 350) / 2 + 350, 280};
    if (connectionMode == kModeBluetooth)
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
    place(kStatusLabel, {91, 5, 271, 32});
    place(kFooter, {column, bottom - 40, column + 320, bottom - 10});
    place(kLinkButton, {right - 220, bottom - 40, right, bottom - 10});
    PlaceStoreNotice(*this, right, bottom);
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        place(id, {1, 110, right - 1, bottom - 50});
    place(kTabControl, {20, 40, 380, 100});
    place(kProfileCaption, {right - 480, 55, right - 380, 85});
    place(kProfileCombo, {right - 370, 52, right - 190, 88});
}

// ---- Language ------------------------------------------------------------------

void DeviceMainDlg::ApplyLanguage() {
    // Qt's own dialogs (the colour dialog) follow the language as well.
    Manager::SetToolkitLanguage(LocaleNameOf(CurrentLanguageId()));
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
        battery->SetAccessibleName(LookUpText(740));
    if (auto* state = GetControl<CDeviceState>(kStatusLabel))
        state->SetTitle(LookUpText(statusTextId));
    if (auto* tabs = GetControl<MTabCtrl>(kTabControl))
        for (const TabItem& item : kTabItems)
            tabs->SetItemText(item.id, LookUpText(item.textId));
    UpdateStoreNotice(*this, *devices_.store);
    RetitleProfileCombo();
    for (const HostedPage& hosted : pages_)
        hosted.page->ApplyLanguage();
    if (tray_ != nullptr)
        tray_->ApplyLanguage();
    UpdateTrayMenu();
}

// A profile's stored name is the number of its language text.
void DeviceMainDlg::RetitleProfileCombo() {
    auto* combo = GetControl<MComboBox>(kProfileCombo);
    std::vector<ProfileRecord> profiles;
    if (combo == nullptr || !devices_.store->IsOpened() ||
        devices_.store->ListProfiles(profiles) <= 0)
        return;
    for (int position = 0; position < combo->GetCount(); ++position)
        for (const ProfileRecord& record : profiles)
            if (record.profile == combo->GetItemData(position))
                combo->SetItemText(position, LookUpText(ParseDecimal(record.name)));
}

// The settings page made another language current.
void DeviceMainDlg::OnLanguageChanged() {
    fontName = u"Open Sans Semibold";
    ApplyLanguage();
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
    if (homePage_ != nullptr)
        homePage_->ShowConnection(row, mouseNotOpened);
    for (int id = kFirstActionButton; id <= kLastActionButton; ++id)
        if (MControl* control = GetControl(id))
            control->SetVisible(row.actionButtonsShown);
    ShowUnsentMarker();
    if (row.bluetoothMessage)
        ShowBluetoothMessage();
}

// The explanation stands until the next refresh clears it: the user cannot
// act on the mouse before the connection changes.
void DeviceMainDlg::ShowBluetoothMessage() {
    SetMessage(LookUpText(kBluetoothMessageText), messageRect, static_cast<int>(16 * windowScale),
               kMessageStays);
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
    PostChange([this, refresh] {
        UpdateStoreNotice(*this, *devices_.store); // the task before it wrote the store
        pageRefreshes_.push_back(refresh);
    });
}

void DeviceMainDlg::SetBatteryInfo(int32_t level, int32_t state) {
    PostChange([this, level, state] {
        if (auto* battery = GetControl<BatteryCtrl>(kBattery)) {
            // Any other state is a mouse that reports no battery.
            if (state == kBatteryDischarging || state == kBatteryCharging)
                battery->SetValue(level);
            else
                battery->ClearValue();
            battery->SetCharging(state == kBatteryCharging);
        }
        if (tray_ != nullptr)
            tray_->SetBattery(level, state);
    });
}

void DeviceMainDlg::SetVersionLabel(int index, std::u16string_view text) {
    PostChange([this, index, title = std::u16string(text)] {
        if (settingsPage_ != nullptr)
            settingsPage_->SetVersionLabel(index, title);
    });
}

// The light mode, the active DPI level and the report rate as the mouse
// reports them; the performance page shows them once it is built.
void DeviceMainDlg::SelectLightMode(int32_t mode) {
    PostChange([this, mode] { performancePage_->SelectLightMode(mode); });
}

void DeviceMainDlg::SelectDpiLevel(int32_t level) {
    PostChange([this, level] { performancePage_->SelectDpiLevel(level); });
}

void DeviceMainDlg::CheckReportRate(int32_t rateCode) {
    PostChange([this, rateCode] { performancePage_->CheckReportRate(rateCode); });
}

// The store work runs here on the worker; the current profile is set before
// returning because the read that follows addresses it.
void DeviceMainDlg::RefreshProfileList() {
    const ProfileChoices choices =
        devices_.store->RefreshProfileList([](int32_t id) { return LookUpText(id); });
    currentProfile.store(choices.current);
    PostChange([this, choices] {
        FillProfileCombo(choices);
        UpdateStoreNotice(*this, *devices_.store);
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
    UpdateTrayMenu();
}

void DeviceMainDlg::RefreshKeyPage() {
    PostChange([this] {
        if (keyPage_ != nullptr)
            keyPage_->Refresh();
        pageRefreshes_.push_back(PageRefresh::KeyPage);
    });
}

void DeviceMainDlg::RefreshMacroList() {
    PostChange([this] {
        if (macroPage_ != nullptr)
            macroPage_->RefreshMacroList();
        pageRefreshes_.push_back(PageRefresh::MacroList);
    });
}

void DeviceMainDlg::RefreshPerformancePage() {
    PostChange([this] {
        pageRefreshes_.push_back(PageRefresh::PerformancePage);
        performancePage_->Refresh();
        ShowUnsentMarker(); // the profile may have changed
    });
}

void DeviceMainDlg::RefreshPointerSettings() {
    PostChange([this] {
        pageRefreshes_.push_back(PageRefresh::PointerSettings);
        if (settingsPage_ != nullptr)
            settingsPage_->RestorePointerDefaults();
    });
}

void DeviceMainDlg::HideMacroEditing() {
    PostChange([this] {
        if (macroPage_ != nullptr)
            macroPage_->HideEditing();
        pageRefreshes_.push_back(PageRefresh::MacroEditingHidden);
    });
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

// Only a write that went through whole puts the profile's changes on the
// mouse; after any other the marker stays.
void DeviceMainDlg::PostWriteDone(int32_t lParam, const DeviceResult& outcome) {
    PostChange([this, lParam, outcome] {
        MarkWhatTheMouseLacks(outcome, false);
        writeOutcome_ = outcome;
        OnWindowMessage(kMsgTaskDone, 0, lParam);
    });
}

void DeviceMainDlg::FactoryResetDone(const DeviceResult& outcome) {
    PostChange([this, outcome] { MarkWhatTheMouseLacks(outcome, true); });
}

// The marker says what another write would send: what the mouse answered
// is on it, except the fields it holds otherwise; what no write can send
// (a macro without room, a function no button code carries) the outcome
// box explains instead.
void DeviceMainDlg::MarkWhatTheMouseLacks(const DeviceResult& outcome, bool everyProfile) {
    if (outcome.unanswered != 0)
        return;
    if (everyProfile)
        unsent_.AllWritten();
    else
        unsent_.Written(currentProfile.load());
    for (const NotKept& field : outcome.notKept)
        unsent_.Mark(field.profile);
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
    if (auto* label = GetControl<MText>(kVersionText))
        label->SetTitle(catalogue.version);
    if (settingsPage_ != nullptr)
        settingsPage_->SetSoftwareVersion(catalogue.version);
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

// Where no typing into other windows is possible (Wayland without X11, no
// display), the first emoji request says so once, on screen and in the log.
void DeviceMainDlg::WatchTextOutput() {
    if (auto* unavailable = dynamic_cast<UnavailableTextOutput*>(devices_.text))
        unavailable->SetFirstUseNotice([this] {
            std::fprintf(stderr,
                         "tq2280vx: emoji typing needs an X11 session; nothing was typed\n");
            PostChange([this] { ShowTransientMessage(LookUpText(kTextEmojiNeedsX11)); });
        });
    if (auto* x11Only = dynamic_cast<X11OnlyTextOutput*>(devices_.text))
        x11Only->SetFirstUseNotice([this] {
            std::fprintf(stderr, "tq2280vx: in this Wayland session emoji typing reaches only "
                                 "programs that run under X11\n");
            PostChange([this] { ShowTransientMessage(LookUpText(kTextEmojiX11ProgramsOnly)); });
        });
}

void DeviceMainDlg::SetSimulatedPlugHandler(std::function<void(bool)> handler) {
    simulatedPlug_ = std::move(handler);
}

// ---- Profile combo box ----------------------------------------------------------------

void DeviceMainDlg::BuildProfileCombo() {
    if (auto* caption = MakeText(*this, kProfileCaption, {}, 14, nullptr)) {
        caption->SetAlignment(kAlignRight);
        caption->SetTextColor(kInfoColor);
    }
    Create<MComboBox>(kProfileCombo, {});
}

void DeviceMainDlg::OnProfileSelected() {
    auto* combo = GetControl<MComboBox>(kProfileCombo);
    if (combo == nullptr || combo->GetCurData() < 1)
        return;
    currentProfile.store(static_cast<int32_t>(combo->GetCurData()));
    (void)devices_.store->SetActiveProfile(currentProfile.load());
    UpdateStoreNotice(*this, *devices_.store);
    QueueTask(DeviceTask::ProfileSwitched);
    UpdateTrayMenu();
}

// With the tray icon shown Close leaves the program running there, so the
// battery icon and emoji typing stay; the tray menu's Exit ends it.
void DeviceMainDlg::OnCloseButton() {
    if (tray_ == nullptr || !tray_->IsShown()) {
        Manager::ExitProcess(0);
        return;
    }
    ShowWindow(kShowHide);
    if (!toldStillInTray_) {
        toldStillInTray_ = true;
        tray_->TellStillRunning();
    }
}

// The tray's profile items switch as the combo box does, and only while the
// combo box takes a choice.
void DeviceMainDlg::ChooseProfileFromTray(int32_t profile) {
    auto* combo = GetControl<MComboBox>(kProfileCombo);
    if (combo == nullptr || !combo->IsEnabled() || !combo->SelectData(profile)) {
        UpdateTrayMenu(); // the check mark goes back to the current one
        return;
    }
    OnProfileSelected();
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
    // What the mouse took came from a store that did not keep the changes.
    const std::u16string storeProblem = StoreProblemText(devices_.store->Status());
    UpdateStoreNotice(*this, *devices_.store);
    // Each cause alone when it is the only one: the connection is blamed
    // only for exchanges the mouse did not answer.
    std::u16string message;
    const auto add = [&message](const std::u16string& line) {
        if (!line.empty())
            message += (message.empty() ? u"" : u"\n") + line;
    };
    if (outcome.unanswered > 0)
        add(LookUpText(apply ? kTextWriteIncomplete : kTextDefaultsIncomplete));
    if (!outcome.macrosLeftOut.empty())
        add(FormatText(LookUpText(kTextMacrosLeftOut),
                       {static_cast<int64_t>(outcome.macrosLeftOut.size())}));
    if (!outcome.buttonsDefaulted.empty())
        add(Format(LookUpText(kTextButtonsDefaulted), ButtonListText(outcome.buttonsDefaulted)));
    add(NotKeptLines(outcome.notKept));
    add(storeProblem);
    if (message.empty()) {
        tq::ShowMessageBox(LookUpText(apply ? 210 : 212), this, LookUpText(title), kMessageBoxOk);
        return;
    }
    if (tray_ != nullptr)
        tray_->WriteFailed(LookUpText(title), message);
    tq::ShowMessageBox(message, this, LookUpText(title), kMessageBoxOk);
}

// ---- Notifications ---------------------------------------------------------------

MControl* DeviceMainDlg::PageLayout(int page) const {
    return GetControl(LayoutOfPage(page));
}

void DeviceMainDlg::OnTabChange(int position) {
    auto* tabs = GetControl<MTabCtrl>(kTabControl);
    if (tabs == nullptr)
        return;
    const int page = tabs->GetItemID(position);
    if (page < 0)
        return;
    const int previous = currentPage;
    currentPage = page;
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

void DeviceMainDlg::OnMaximizeButton() {
    OnMaximize();
    if (auto* button = GetControl<CImageButton>(kMaximizeButton))
        button->SetImage(IsZoomed() ? u"sysbtn_restore.png" : u"sysbtn_maximize.png", 4);
}

intptr_t DeviceMainDlg::OnMessage(int id, int code, intptr_t param) {
    if (id == kTabControl) {
        OnTabChange(static_cast<int>(param));
        return 0;
    }
    for (const HostedPage& hosted : pages_)
        if (hosted.page->OnNotify(id, code, param))
            return 0;
    if (code != kNotifyClick)
        return 0;
    switch (id) {
    case kProfileCombo:
        OnProfileSelected();
        break;
    case kCloseButton:
        OnCloseButton();
        break;
    case kMinimizeButton:
        OnMinimize();
        break;
    case kMaximizeButton:
        OnMaximizeButton();
        break;
    case kLinkButton:
        // Opens an empty file name: nothing to open on this system.
        break;
    default:
        break;
    }
    return 0;
}

// The shown page reloads what may have changed outside meanwhile.
int DeviceMainDlg::OnNcActivate(bool active) {
    for (const HostedPage& hosted : pages_)
        if (hosted.tab == currentPage)
            hosted.page->OnActivate(active);
    return 0;
}

// ---- Window messages -------------------------------------------------------------

void DeviceMainDlg::ComeForward() {
    BringToFront();
}

void DeviceMainDlg::FillTrayMenu(MenuWnd& menu, bool withShowItem) {
    menu.Create(this);
    if (withShowItem)
        menu.AddMenu(kCommandShow, LookUpText(kTextTrayShow));
    menu.AddMenu(kCommandExit, LookUpText(12));
}

// The icon's own menu, which the desktop shows as its own: the window, the
// profiles as the combo box lists them (the current one checked), the exit.
void DeviceMainDlg::UpdateTrayMenu() {
    if (tray_ == nullptr)
        return;
    std::vector<TraySurface::MenuItem> items;
    items.push_back({LookUpText(kTextTrayShow), [this] { ComeForward(); }});
    if (auto* combo = GetControl<MComboBox>(kProfileCombo))
        for (int i = 0; i < combo->GetCount(); ++i) {
            const auto profile = static_cast<int32_t>(combo->GetItemData(i));
            items.push_back({combo->GetItemText(i),
                             [this, profile] { ChooseProfileFromTray(profile); }, true,
                             profile == currentProfile.load(), i == 0});
        }
    items.push_back({LookUpText(12), [this] { OnWindowMessage(kMsgCommand, kCommandExit, 0); },
                     false, false, true});
    tray_->SetMenu(std::move(items));
}

void DeviceMainDlg::ShowTrayMenu(bool withShowItem) {
    // One popup at a time, and none over another modal loop: each would
    // nest one more loop (requests come from outside, without bound).
    if (OtherModalLoopRunning())
        return;
    MenuWnd menu;
    FillTrayMenu(menu, withShowItem);
    // At the pointer, as a notification icon's menu opens; the window's
    // centre where the platform does not tell where the pointer is.
    const MRect r = GetWindowRect();
    const MPoint at =
        CursorPosition().value_or(MPoint{r.left + r.Width() / 2, r.top + r.Height() / 2});
    const int chosen = menu.TrackPopup(at);
    if (chosen == static_cast<int>(kCommandExit))
        OnWindowMessage(kMsgCommand, kCommandExit, 0);
    else if (chosen == static_cast<int>(kCommandShow))
        ComeForward();
}

// The icon's clicks do what a notification-area icon's messages to the
// window do; it is there unless the settings page turned it off.
void DeviceMainDlg::MakeTrayIcon() {
    std::unique_ptr<TraySurface> surface =
        devices_.tray != nullptr ? std::move(devices_.tray) : CreateSystemTraySurface();
    TrayIcon::Actions actions;
    actions.click = [this] { OnWindowMessage(kMsgTrayCallback, 0, kTrayLeftDown); };
    actions.menu = [this] { ShowTrayMenu(true); };
    tray_ = std::make_unique<TrayIcon>(std::move(surface), std::move(actions));
    UpdateTrayMenu();
    tray_->SetEnabled(SettingsPage::TrayIconWanted());
}

intptr_t DeviceMainDlg::OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = 0;
    for (const HostedPage& hosted : pages_)
        if (hosted.page->OnWindowMessage(message, wParam, lParam, result))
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
            ShowTrayMenu();
        return 0;
    case kMsgExternalExit:
        if (lParam == kExternalExitCode)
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

// ---- What the pages ask of the window ------------------------------------------

int DeviceMainDlg::ShowMessageBox(std::u16string_view message, std::u16string_view title,
                                  int kind) {
    return tq::ShowMessageBox(message, this, title, kind);
}

void DeviceMainDlg::ShowTransientMessage(std::u16string_view text) {
    SetMessage(text, messageRect, static_cast<int>(16 * windowScale));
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
    worker_ = std::make_unique<DeviceWorker>(*devices_.link, *devices_.store, *this, *devices_.text,
                                             *devices_.clock, modeList, *this);
    RegisterForDeviceNotifications();
    WatchTextOutput();
    MakeTrayIcon();
    // The one refresh on this thread: the window opens knowing the mouse.
    if (auto* battery = GetControl<BatteryCtrl>(kBattery)) {
        battery->ClearValue();
        battery->SetCharging(false);
    }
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
