// The main window: title bar, battery and connection state, the tab control
// and the pages it hosts. It routes each control's notifications to the
// page that made the control (ControlRoutes), answers the private window
// messages and shows what the device worker reports.
//
// Threads: every control handler runs on the user-interface thread. The
// worker runs on the thread of the WorkerBridge, which posts each change the
// worker asks for to this thread in the worker's order; the operations the
// bridge calls here run on this thread. The window joins the worker before
// anything the worker uses is destroyed.
//
// The pages are classes of their own (the home page here, the others in
// their folders), built into their tab layouts when first shown (PageTabs).
#pragma once
#include "app/ApplyFooter.h"
#include "app/ControlIds.h"
#include "app/ControlRoutes.h"
#include "app/InputReaders.h"
#include "app/MainFrame.h"
#include "app/MainWindowState.h"
#include "app/ProfileBar.h"
#include "app/ReadGapText.h"
#include "app/TrayIcon.h"
#include "app/TrayMenu.h"
#include "app/UnsentRecord.h"
#include "app/WaitDlg.h"
#include "app/WindowClose.h"
#include "app/WindowPages.h"
#include "app/WorkerBridge.h"
#include "app/WriteButtons.h"
#include "device/DeviceCommands.h"
#include "device/DeviceDiscovery.h"
#include "settings/UnsentChanges.h"
#include "store/DataStore.h"
#include "ui/MDialog.h"
#include "ui/Page.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;

namespace tq {

class DataStore;
class DeviceLink;
class HotPlugWatch;
class HidAccess;
class TextOutput;

// A panel started with the session may come up after this program: a start
// in the tray waits this long (ms) for a notification area before the
// window shows instead.
inline constexpr int kTrayHostGraceMs = 10000;

// What the window talks to. Null members take the process's own: the
// DeviceLink and DataStore instances, the system clock, a text output that
// cannot type. hid is the layer the DeviceLink is built on (it tells an
// arriving interface's collections and a mouse that cannot be opened).
struct MainWindowDevices {
    DeviceLink* link = nullptr;
    DataStore* store = nullptr;
    std::shared_ptr<HidAccess> hid;
    Clock* clock = nullptr;
    TextOutput* text = nullptr;
    // Tests drive the worker's passes themselves (RunWorkerPass).
    bool startWorker = true;
    // The udev monitor of hidraw nodes.
    bool watchHotPlug = true;
    // Where the notification-area icon goes; null: the desktop's system tray.
    std::unique_ptr<TraySurface> tray;
    // The desktop's pointer settings (the settings page changes them).
    PointerSettings* pointer = nullptr;
    // How long a start in the tray waits for a notification area to appear.
    int trayHostGraceMs = kTrayHostGraceMs;
    // Set when the store is being opened elsewhere (at start-up, on a thread
    // of its own): the window waits for that open, before it builds its
    // controls, instead of opening the store itself.
    std::function<void()> awaitStore = nullptr;
};

class DeviceMainDlg : public Tessel::MDialog, public PageHost {
public:
    static constexpr int kWidth = 1121;
    static constexpr int kHeight = 780;

    DeviceMainDlg();
    explicit DeviceMainDlg(MainWindowDevices devices);
    // Stops and joins the worker first.
    ~DeviceMainDlg() override;

    intptr_t OnWindowMessage(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    bool OnInitDialog() override;
    void InitUI(const Tessel::MRect& client) override;
    void UISize(int left, int top, int right, int bottom) override;
    intptr_t OnMessage(int id, int code, intptr_t param) override;
    int OnNcActivate(bool active) override;
    void OnTimer(int) override {}
    // The window's close is a window manager's close too.
    void OnCloseRequest() override { OnCloseButton(); }

    // Re-titles every control from the current language file.
    void ApplyLanguage();
    // Shown normally, raised and focused (a second start, the tray icon).
    void ComeForward();
    // The start with -hide: the window stays hidden while the icon is shown.
    // Without a notification area it waits trayHostGraceMs for one, then
    // shows; with the icon turned off it shows at once.
    void StartInTray();
    // The notification-area icon, once OnInitDialog made it, and its menu.
    TrayIcon* Tray() const { return tray_.get(); }
    TrayMenu& TrayPopup() { return trayMenu_; }

    int CurrentPage() const { return state_.currentPage; }
    float WindowScale() const override { return state_.windowScale; }
    const Tessel::MRect& MessageRect() const { return state_.messageRect; }
    const std::vector<DeviceInfo>& ModeList() const { return state_.modeList; }

    // Device state as the connection display sets it; -1: no connection,
    // otherwise the connection mode (0 wired, 1/3 receiver, 2 Bluetooth).
    bool IsDeviceReady() const override { return state_.deviceReady; }
    int32_t ConnectionMode() const override { return state_.connectionMode; }
    void SetDeviceState(bool ready, int connectionMode);
    bool DevicePresent() const { return state_.devicePresent.load(); }
    int32_t CurrentProfile() const override { return state_.currentProfile.load(); }

    // The busy dialog over this window; ended from any thread.
    int ShowWaitDialog() { return wait_.Show(*this); }
    WaitDlg* HeldWaitDialog() const { return wait_.Held(); }

    // Appends a task to the worker's queue (any thread).
    void QueueTask(DeviceTask task) override;
    // One worker pass on the calling thread (tests without the thread).
    void RunWorkerPass();
    // The worker, once OnInitDialog made it.
    DeviceWorker* Worker() const { return bridge_ != nullptr ? &bridge_->Worker() : nullptr; }
    // The worker's thread and what the worker calls, posting to this window
    // (tests call it as the worker would), once OnInitDialog made it.
    WorkerBridge* Bridge() const { return bridge_.get(); }
    // A device notification (udev or the simulated mouse), on the
    // user-interface thread: queues an arrival or a removal when it concerns
    // the mouse.
    void OnDeviceChange(const DeviceChangeEvent& event);
    // The same from any thread, run on the user-interface thread while the
    // window exists (the simulated mouse's plug and unplug).
    void PostDeviceChange(const DeviceChangeEvent& event);
    // The connection display of a refresh, on the user-interface thread.
    void ApplyConnectionDisplay(const DeviceState& state);
    // Stops the worker and waits for its pass to end; the window stays.
    void StopWorker();
    // Called with kMsgSimulatedPlug (the --simulate mode installs it).
    void SetSimulatedPlugHandler(std::function<void(bool plug)> handler);
    // Hears every page refresh as it is carried out (tests and benches).
    void SetRefreshObserver(std::function<void(PageRefresh)> observer);

    // The macro page (built once its tab is first shown).
    MacroPage* Macros() const { return pages_ != nullptr ? pages_->Macros() : nullptr; }
    // Profiles whose stored settings no completed write has sent (UI thread).
    const UnsentChanges& Unsent() const { return unsent_; }
    // The left-button lock, whose state the key page's selector of button 1
    // follows.
    LeftButtonLock* LeftLock() const { return pages_ != nullptr ? pages_->LeftLock() : nullptr; }
    // Whether a tab's pages are built yet.
    bool PageBuilt(int tab) const { return pages_ != nullptr && pages_->IsBuilt(tab); }
    // Shows a page (a tab item identifier) as choosing its tab does, even
    // while the tabs are disabled (screenshots, tests).
    void ShowPage(int page);

    // PageHost, on the user-interface thread.
    Tessel::MDialog& Dialog() override { return *this; }
    void RunTaskWithWait(DeviceTask task) override;
    int ShowMessageBox(std::u16string_view message, std::u16string_view title, int kind) override;
    void ShowTransientMessage(std::u16string_view text) override;
    bool RegisterInput(RawInputSink& sink) override { return input_.Register(sink); }
    void ReleaseInput() override { input_.Release(); }
    bool InputIsSystemWide() const override { return input_.IsSystemWide(); }
    void MarkUnsent(int32_t profile) override { unsent_.Mark(profile); }
    void MarkUnsentKeys() override { unsent_.MarkKeys(); }
    void MarkUnsentImage() override { unsent_.MarkImage(); }
    void MacroBindingsChanged() override { RefreshPage(PageRefresh::KeyPage); }

protected:
    void OnWindowDestroyed() override;
    void OnControlCreated(Tessel::MControl& control) override;
    void OnDuplicateControl(int id) override;

private:
    // What the worker's posted changes do, on the user-interface thread.
    friend class WorkerBridge;
    void ShowBattery(int32_t level, int32_t state);
    void ShowVersion(int index, const std::u16string& text) { pages_->ShowVersion(index, text); }
    // The light mode, the active DPI level and the report rate as the mouse
    // reports them, for the performance page.
    void ShowMouseValue(MouseValue value, int32_t number) { pages_->ShowMouseValue(value, number); }
    void ShowProfiles(const ProfileChoices& choices);
    // What the worker changed in the store, on the pages that show it.
    void ShowBindingsChanged() { RefreshPage(PageRefresh::KeyPage); }
    void ShowSettingsChanged() { RefreshPage(PageRefresh::PerformancePage); }
    void ShowMacrosChanged() { RefreshPage(PageRefresh::MacroList); }
    // The desktop's pointer settings follow the defaults the mouse took.
    void ShowDefaultsWritten() { RefreshPage(PageRefresh::PointerSettings); }
    // After a factory reset no macro is being edited.
    void ShowFactoryResetApplied() { RefreshPage(PageRefresh::MacroEditingHidden); }
    void RefreshPage(PageRefresh refresh);
    void EndWaitFor(uint64_t task);
    void ShowWriteDone(int32_t kind, const DeviceResult& outcome);
    void FactoryResetWritten(const DeviceResult& outcome);
    void ShowStoreState();
    void ApplyDropped() { close_.ApplyDropped(); }
    void EndWriteWait(uint64_t number) { close_.WriteEnded(number); }
    void ShowStoreReadFromMouse(int32_t profile);
    // A read left parts the window shows as the store held them; profile:
    // the current one when it ran.
    void ShowReadIncomplete(const DeviceResult& read, int32_t profile);
    // The mouse's macro image may not be what the store describes.
    void ShowImageStale();

    template <class Change> void PostChange(Change change);
    void LoadCatalogue();
    void OnProfileSelected();
    void OnCloseButton();
    void ChooseProfileFromTray(int32_t profile);
    void UpdateTrayMenu();

    void MakePages();
    void RouteFrameControls();
    void OnPageBuilt(int tab);
    void OnTabChange(int position);
    void OnMaximizeButton();
    void OnLanguageChanged();
    void ShowBluetoothMessage();
    void MakeTrayIcon();
    void OnTrayHostChanged(bool exists);
    void ShowUnsentMarker();
    void KeepFrameLastInTabOrder();

    MainWindowDevices devices_;
    MainWindowState state_;
    std::unique_ptr<TextOutput> ownText_;
    std::unique_ptr<PointerSettings> ownPointer_;
    std::unique_ptr<HotPlugWatch> hotPlug_;
    std::function<void(bool)> simulatedPlug_;
    std::function<void(PageRefresh)> refreshObserver_;
    // Read by posted changes on the user-interface thread: cleared when the
    // window goes, so a change still queued then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The queue number of the task the held wait dialog waits for (UI
    // thread): the closing steps of tasks queued before it leave it open.
    uint64_t waitTask_ = 0;
    WaitDialogHolder wait_;
    bool toldStillInTray_ = false; // once per run

    ControlRoutes routes_;
    MainFrame frame_{*this};
    ProfileBar profileBar_;
    WriteButtons writeButtons_{*this};
    TrayMenu trayMenu_;
    UnsentChanges unsent_;
    UnsentRecord unsentRecord_;
    ReadGaps readGaps_; // of the last read from the mouse
    ApplyFooter footer_{*this, [this] { RunTaskWithWait(DeviceTask::ApplyAll); }};
    WindowClose close_{
        {*this, unsent_, wait_,
         [this] { return bridge_ != nullptr ? bridge_->Worker().LastWriteNumber() : 0; },
         [this] { RunTaskWithWait(DeviceTask::ApplyAll); }}};
    std::unique_ptr<WindowPages> pages_; // made by InitUI
    std::unique_ptr<TrayIcon> tray_;
    // The window's one input reader (key capture, macro recording).
    WindowInputReader input_;
    // Made by OnInitDialog; destroyed first, joining the worker's thread.
    std::unique_ptr<WorkerBridge> bridge_;
};

// The one main window of the process, once it exists.
DeviceMainDlg* MainWindow();
void PublishMainWindow(DeviceMainDlg* window);

} // namespace tq
