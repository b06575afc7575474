#include "app/DeviceMainDlg.h"

#include "app/AfterFirstFrame.h"
#include "app/ConnectionDisplay.h"
#include "app/DeviceDatabase.h"
#include "app/HotPlugWatch.h"
#include "app/MessageBox.h"
#include "app/StoreNotice.h"
#include "app/SystemTextOutput.h"
#include "app/WriteOutcome.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "platform/AppSettings.h"
#include "platform/Folders.h"
#include "platform/PointerSettingsPlugin.h"
#include "platform/Text.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/TextControls.h"
#include "ui/detail/DialogWidget.h"
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <filesystem>

namespace tq {

using namespace Tessel;

namespace {

std::atomic<DeviceMainDlg*> g_mainWindow{nullptr};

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
      trayMenu_(*this, {[this] { ComeForward(); },
                        [this] { OnWindowMessage(kMsgCommand, kCommandExit, 0); },
                        [this](int32_t profile) { ChooseProfileFromTray(profile); }}) {
    if (devices_.text == nullptr) {
        ownText_ = CreateSystemTextOutput();
        devices_.text = ownText_.get();
    }
    if (devices_.pointer == nullptr) {
        ownPointer_ = CreatePluginPointerSettings();
        devices_.pointer = ownPointer_.get();
    }
}

DeviceMainDlg::~DeviceMainDlg() {
    bridge_.reset(); // stops and joins the worker
    *alive_ = false;
    hotPlug_.reset();
    DeviceMainDlg* self = this;
    g_mainWindow.compare_exchange_strong(self, nullptr);
}

// ---- Building -----------------------------------------------------------------

void DeviceMainDlg::InitUI(const MRect& client) {
    // Nothing reads the store while another thread may still be opening it.
    if (devices_.awaitStore)
        devices_.awaitStore();
    state_.fontName = u"Open Sans Semibold";
    frame_.Build(client, state_.fontName);
    footer_.Build();
    // The profile choice over the pages belongs to the window.
    profileBar_.Build();
    RouteFrameControls();
    MakePages();
    ApplyLanguage();
    ApplyConnectionDisplay(DeviceState{});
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
    routes_.Handle(kCloseButton, onClick([this] { OnCloseButton(); }));
    routes_.Handle(kMinimizeButton, onClick([this] { OnMinimize(); }));
    routes_.Handle(kMaximizeButton, onClick([this] { OnMaximizeButton(); }));
    routes_.Handle(kFooterApply,
                   [this](int code, intptr_t) { (void)footer_.OnNotify(kFooterApply, code); });
}

// Every page object is made now, cheaply; a tab's controls are built when
// the tab is first shown. The home page is shown at start.
void DeviceMainDlg::MakePages() {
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
    pages_ = std::make_unique<WindowPages>(
        WindowPages::Parts{*this, routes_, *devices_.store, *devices_.clock, *devices_.pointer,
                           unsent_, std::move(target), [this] { OnLanguageChanged(); },
                           [this](bool shown) {
                               if (tray_ != nullptr)
                                   tray_->SetEnabled(shown);
                           },
                           [this](PageRefresh refresh) { RefreshPage(refresh); }});
    pages_->Tabs().SetBuiltHandler([this](int tab) { OnPageBuilt(tab); });
    unsent_.SetListener([this] {
        ShowUnsentMarker();
        pages_->ShowUnsent();
        unsentRecord_.Save(unsent_);
    });
    pages_->Tabs().Build(kPageHome);
    KeepFrameLastInTabOrder();
}

// The window's share of the key page: the marker and the action buttons as
// the connection says, and the left-button lock over its selector of button 1.
void DeviceMainDlg::OnPageBuilt(int tab) {
    KeepFrameLastInTabOrder();
    if (tab != kPageKeys)
        return;
    if (MControl* layout = GetControl(LayoutOfPage(kPageKeys)))
        writeButtons_.BuildMarker(*layout);
    writeButtons_.Layout(state_.windowScale);
    writeButtons_.Apply();
    pages_->LeftLock()->ApplySelector();
}

// Tab runs through the page first; the footer's Apply and the title bar's
// buttons come last, also after a page built later.
void DeviceMainDlg::KeepFrameLastInTabOrder() {
    MoveToTabEnd({kFooterApply, kMinimizeButton, kMaximizeButton, kCloseButton});
}

void DeviceMainDlg::ShowUnsentMarker() {
    const bool pending = unsent_.IsPending(state_.currentProfile.load());
    writeButtons_.ShowPending(pending);
    footer_.Show(pending, state_.deviceReady,
                 devices_.store->Status().problem != StoreProblem::None,
                 ReadGapText(readGaps_, *devices_.store));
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
    frame_.Layout(right, bottom);
    footer_.Layout(right, bottom);
    profileBar_.Layout(right);
    pages_->Tabs().Layout(right, bottom, state_.windowScale);
    writeButtons_.Layout(state_.windowScale);

    state_.messageRect = {(width - 350) / 2, 200, (width - 350) / 2 + 350, 280};
    if (state_.connectionMode == kModeBluetooth)
        ShowBluetoothMessage();
}

// ---- Language ------------------------------------------------------------------

void DeviceMainDlg::ApplyLanguage() {
    // Qt's own dialogs (the colour dialog) follow the language as well.
    Manager::SetToolkitLanguage(LocaleNameOf(CurrentLanguageId()));
    frame_.ApplyLanguage(state_.statusTextId);
    UpdateStoreNotice(*this, *devices_.store);
    profileBar_.ApplyLanguage();
    pages_->Tabs().ApplyLanguage();
    footer_.ApplyLanguage();
    ShowUnsentMarker();
    if (tray_ != nullptr)
        tray_->ApplyLanguage();
    UpdateTrayMenu();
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
    frame_.ShowConnection(row.statusText, StateMarkFor(state.devicePresent, state.connectionMode));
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
    pages_->Home().ShowConnection(row, state_.mouseNotOpened);
    writeButtons_.Show(row.actionButtonsShown);
    ShowUnsentMarker();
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
    frame_.ShowBattery(level, state);
    if (tray_ != nullptr)
        tray_->SetBattery(level, state);
}

void DeviceMainDlg::ShowProfiles(const ProfileChoices& choices) {
    profileBar_.Fill(choices);
    UpdateTrayMenu();
    UpdateStoreNotice(*this, *devices_.store);
    if (refreshObserver_)
        refreshObserver_(PageRefresh::ProfileList);
}

void DeviceMainDlg::RefreshPage(PageRefresh refresh) {
    pages_->Refresh(refresh);
    if (refresh == PageRefresh::PerformancePage)
        ShowUnsentMarker(); // the profile may have changed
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
    // Only the apply uploads the macro image; the restore of defaults does not.
    MarkWhatTheMouseLacks(unsent_, outcome, state_.currentProfile.load(), kind == kWriteDoneApply);
    // A write answered whole sent every key table and this profile's block:
    // what the last read could not read is the store's now on the mouse too.
    if (outcome.unanswered == 0) {
        readGaps_.keyProfiles.clear();
        if (readGaps_.settingsProfile == state_.currentProfile.load())
            readGaps_.settingsProfile = 0;
        readGaps_.imageStale = readGaps_.imageStale && kind != kWriteDoneApply;
    }
    if (outcome.imageStale)
        ShowImageStale();
    ShowUnsentMarker();
    UpdateStoreNotice(*this, *devices_.store);
    if (kind == kWriteDoneApply && close_.ApplyDone(outcome))
        return; // written whole: the program ended
    const WriteOutcome said =
        DescribeWriteOutcome(kind, outcome, StoreProblemText(devices_.store->Status()));
    if (!said.complete && tray_ != nullptr)
        tray_->WriteFailed(said.title, said.message);
    tq::ShowMessageBox(said.message, this, said.title, kMessageBoxOk);
}

void DeviceMainDlg::FactoryResetWritten(const DeviceResult& outcome) {
    MarkWhatTheMouseLacks(unsent_, outcome, std::nullopt);
}

void DeviceMainDlg::ShowStoreState() {
    UpdateStoreNotice(*this, *devices_.store);
}

// After a start that restored what the last run left unwritten, the first
// read says which profiles' changes it replaced.
void DeviceMainDlg::ShowReadIncomplete(const DeviceResult& read, int32_t profile) {
    readGaps_.keyProfiles.clear();
    for (const int32_t unread : read.keysUnread)
        if (unread >= 1 && unread <= kMouseProfiles)
            readGaps_.keyProfiles.push_back(unread);
    readGaps_.settingsProfile = read.settingsUnread ? profile : 0;
    ShowUnsentMarker();
}

void DeviceMainDlg::ShowImageStale() {
    readGaps_.imageStale = true;
    unsent_.MarkImage(); // the next apply uploads it again
    ShowUnsentMarker();
}

void DeviceMainDlg::ShowStoreReadFromMouse(int32_t profile) {
    readGaps_.keyProfiles.clear();
    readGaps_.settingsProfile = 0;
    ShowUnsentMarker();
    const std::vector<int32_t> replaced = unsentRecord_.TakeReport(unsent_.ReadFromMouse(profile));
    if (!replaced.empty())
        tq::ShowMessageBox(ReplacedAtStartText(replaced, *devices_.store), this,
                           LookUpText(kTextCloseUnsentTitle), kMessageBoxOk);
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
    pages_->ShowSoftwareVersion(catalogue.version);
}

void DeviceMainDlg::SetSimulatedPlugHandler(std::function<void(bool)> handler) {
    simulatedPlug_ = std::move(handler);
}

void DeviceMainDlg::OnProfileSelected() {
    const std::optional<int32_t> chosen = profileBar_.Chosen();
    if (!chosen)
        return;
    // A refused switch keeps the old profile; the store notice says why.
    const bool switched = profileBar_.StoreChosen(*chosen);
    UpdateStoreNotice(*this, *devices_.store);
    if (!switched)
        return;
    state_.currentProfile.store(*chosen);
    QueueTask(DeviceTask::ProfileSwitched);
    UpdateTrayMenu();
}

// With the tray icon shown Close leaves the program running there, so the
// battery icon and emoji typing stay; the tray menu's Exit ends it.
void DeviceMainDlg::OnCloseButton() {
    if (tray_ == nullptr || !tray_->IsShown()) {
        close_.Exit();
        return;
    }
    ShowWindow(kShowHide);
    if (!std::exchange(toldStillInTray_, true))
        tray_->TellStillRunning();
}

// The tray's profile items switch as the combo box does, and only while the
// combo box takes a choice.
void DeviceMainDlg::ChooseProfileFromTray(int32_t profile) {
    if (profileBar_.Choose(profile))
        OnProfileSelected();
    else
        UpdateTrayMenu(); // the check mark goes back to the current one
}

void DeviceMainDlg::UpdateTrayMenu() {
    trayMenu_.Update(tray_.get(), state_.currentProfile.load());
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
    pages_->Tabs().Build(page);
    frame_.ShowLayoutOf(page, previous);
    footer_.SetPageHasApply(page == kPageKeys);
    if (page != previous)
        pages_->Tabs().Shown(page);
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
    pages_->Tabs().Activate(state_.currentPage, active);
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
    actions.hostChanged = [this](bool exists) { OnTrayHostChanged(exists); };
    tray_ = std::make_unique<TrayIcon>(std::move(surface), std::move(actions));
    UpdateTrayMenu();
    tray_->SetEnabled(SettingsPage::TrayIconWanted());
    pages_->ShowTrayHost(tray_->HostExists());
}

void DeviceMainDlg::StartInTray() {
    if (tray_->IsShown())
        return;
    if (!tray_->IsEnabled()) {
        ComeForward();
        return;
    }
    // A host that comes in time shows the icon and the window stays hidden;
    // one that comes and goes already brought the window back.
    QTimer::singleShot(devices_.trayHostGraceMs, Widget(), [this] {
        if (!tray_->IsShown() && !IsWindowVisible())
            ComeForward();
    });
}

// A window hidden to an icon the desktop no longer shows would leave
// nothing on screen: it comes back.
void DeviceMainDlg::OnTrayHostChanged(bool exists) {
    pages_->ShowTrayHost(exists);
    if (!tray_->IsShown() && !IsWindowVisible())
        ComeForward();
}

intptr_t DeviceMainDlg::OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = 0;
    if (pages_->Tabs().OnWindowMessage(message, wParam, lParam, result))
        return result;
    switch (message) {
    case kMsgCommand:
        if (wParam == kCommandExit)
            close_.Exit();
        return 0;
    case kMsgTrayCallback:
        if (lParam == kTrayLeftDown || lParam == kTrayLeftDoubleClick)
            ComeForward();
        else if (lParam == kTrayRightUp)
            trayMenu_.Show(false);
        return 0;
    case kMsgExternalExit:
        if (lParam == kExternalExitCode)
            close_.Exit();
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

bool DeviceMainDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    // The icon is the task bar's, not part of what the window shows, and
    // decoding it is a noticeable share of start-up: it comes after the
    // first frame.
    RunAfterFirstFrame(*Widget(), [this] { SetIcon(u"logo\\logo.png"); });
    LoadCatalogue();
    (void)AppSettings().StoreDeviceType(kActiveDeviceType);
    {
        DeviceLink& link = *devices_.link;
        auto hold = link.Hold();
        link.SetActiveType(kActiveDeviceType);
        link.ClearCachedHandle();
    }
    if (!devices_.awaitStore)
        (void)OpenStoreOfActiveType(*devices_.store, state_.mouseList);
    UpdateStoreNotice(*this, *devices_.store);
    bridge_ = std::make_unique<WorkerBridge>(*this, state_,
                                             WorkerBridge::Parts{*devices_.link, *devices_.store,
                                                                 *devices_.text, *devices_.clock,
                                                                 state_.modeList});
    if (devices_.watchHotPlug)
        hotPlug_ = std::make_unique<HotPlugWatch>(
            [this](const DeviceChangeEvent& event) { OnDeviceChange(event); });
    // Where typing reaches no program or only some, the first emoji says so.
    WatchTextOutput(devices_.text, [this](int32_t text) {
        PostChange([this, text] { ShowTransientMessage(LookUpText(text)); });
    });
    // A recording whose display connection is lost goes on with this
    // window's own events; the reader logs it and the window shows it.
    input_.SetConnectionLostNotice(
        [this] { ShowTransientMessage(LookUpText(macro_ids::kTextWindowOnly)); });
    MakeTrayIcon();
    // The one refresh on this thread: the window opens knowing the mouse.
    frame_.ShowBattery(0, kBatteryUnknown);
    const DeviceState state = RefreshDeviceState(state_.modeList, *devices_.link);
    state_.devicePresent.store(state.devicePresent);
    ApplyConnectionDisplay(state);
    // What the last run left unwritten, before the initial read replaces it.
    (void)unsentRecord_.Restore(unsent_);
    QueueTask(DeviceTask::InitialRead);
    if (devices_.startWorker && !bridge_->IsRunning())
        (void)bridge_->Start();
    EnableWndDrag(true);
    // No animation tick: OnTimer is empty and nothing here animates, so a
    // 10 ms timer would only wake the process.
    return true;
}

} // namespace tq
