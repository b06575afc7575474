// The main window: title bar, battery and connection state, the tab control
// and the pages it hosts. It routes control notifications, answers the private window messages, and
// is the device worker's thread object: its passes run the worker's tasks.
//
// Threads: every control handler runs on the user-interface thread. The
// worker calls the WorkerWindow operations on its own thread; each control
// change they cause is posted to the user-interface thread in the order the
// worker made it, and the worker never touches a widget. The window joins
// the worker before anything the worker uses is destroyed.
//
// The pages are classes of their own (the home page here, the others in
// their folders); the window builds them into their tab layouts, offers them
// every notification and forwards the worker's refreshes to them. Every
// refresh is also recorded (PageRefreshLog) in the order it arrived.
#pragma once
#include "app/ControlIds.h"
#include "app/DeviceMainDef.h"
#include "app/HomePage.h"
#include "app/InputReaders.h"
#include "app/TrayIcon.h"
#include "app/WaitDlg.h"
#include "buttons/KeyPage.h"
#include "device/DeviceCommands.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceWorker.h"
#include "device/ThreadBasic.h"
#include "device/WorkerWindow.h"
#include "macros/MacroPage.h"
#include "settings/DeviceSection.h"
#include "settings/FactoryReset.h"
#include "settings/LeftButtonLock.h"
#include "settings/PerformancePage.h"
#include "settings/SettingsPage.h"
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

namespace Tessel {
class MenuWnd;
}

namespace tq {

// Texts of our own: the message box when the mouse did not take every
// setting, and the note that emoji cannot be typed on this desktop.
inline constexpr int kTextWriteIncomplete = 701;
inline constexpr int kTextDefaultsIncomplete = 702;
inline constexpr int kTextMacrosLeftOut = 703;
inline constexpr int kTextButtonsDefaulted = 704;
inline constexpr int kTextEmojiX11ProgramsOnly = 860;
inline constexpr int kTextEmojiNeedsX11 = 861;

class DataStore;
class DeviceLink;
class HidAccess;
class TextOutput;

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
};

// Page refreshes the worker asks for, in the order it asked (the pages that
// are not built yet only record them).
enum class PageRefresh {
    ProfileList,
    KeyPage,
    MacroList,
    PerformancePage,
    PointerSettings,
    MacroEditingHidden
};

class DeviceMainDlg : public Tessel::MDialog,
                      public CThreadBasic,
                      public DeviceMainDef,
                      public WorkerWindow,
                      public PageHost {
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

    // Re-titles every control from the current language file.
    void ApplyLanguage();
    // Shown normally, raised and focused (a second start, the tray icon).
    void ComeForward();
    // The popup of message 1690 with 517; the tray icon's adds the item
    // that shows the window.
    void ShowTrayMenu(bool withShowItem = false);
    void UpdateTrayMenu();
    void OnCloseButton();
    void MarkWhatTheMouseLacks(const DeviceResult& outcome, bool everyProfile);
    // The window's close is a window manager's close too.
    void OnCloseRequest() override { OnCloseButton(); }
    void ChooseProfileFromTray(int32_t profile);
    void FillTrayMenu(Tessel::MenuWnd& menu, bool withShowItem);
    // The notification-area icon, once OnInitDialog made it.
    TrayIcon* Tray() const { return tray_.get(); }

    int CurrentPage() const { return currentPage; }
    float WindowScale() const override { return windowScale; }
    const Tessel::MRect& MessageRect() const { return messageRect; }

    // Device state as the connection display sets it; -1: no connection,
    // otherwise the connection mode (0 wired, 1/3 receiver, 2 Bluetooth).
    bool IsDeviceReady() const override { return deviceReady; }
    int32_t ConnectionMode() const override { return connectionMode; }
    void SetDeviceState(bool ready, int connectionMode);

    // The busy dialog over this window; ended from any thread.
    int ShowWaitDialog() { return wait_.Show(*this); }
    WaitDlg* HeldWaitDialog() const { return wait_.Held(); }

    // Appends a DeviceTask code to the worker's queue (any thread).
    void QueueTask(int32_t code) override;
    // One worker pass on the calling thread (tests without the thread),
    // without the idle wait that follows a pass on the thread.
    void RunWorkerPass() {
        if (worker_ != nullptr)
            worker_->RunOnePass();
    }
    // The worker, once OnInitDialog made it.
    DeviceWorker* Worker() const { return worker_.get(); }
    // A device notification (udev or the simulated mouse), on the
    // user-interface thread: queues task 2 or 3 when it concerns the mouse.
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

    // The macro page, once InitUI built it.
    MacroPage* Macros() const { return macroPage_.get(); }
    // Profiles whose stored settings no completed write has sent (UI thread).
    const UnsentChanges& Unsent() const { return unsent_; }
    // The left-button lock, whose state the key page's selector of button 1
    // follows.
    LeftButtonLock* LeftLock() const { return leftLock_.get(); }

    const std::vector<PageRefresh>& PageRefreshLog() const { return pageRefreshes_; }
    void ClearPageRefreshLog() { pageRefreshes_.clear(); }

    // WorkerWindow, called on the worker thread.
    int32_t CurrentProfile() const override { return currentProfile.load(); }
    void SetBatteryInfo(int32_t level, int32_t state) override;
    void SetVersionLabel(int index, std::u16string_view text) override;
    void SetCurrentLightMode(int32_t mode) override { currentLightMode.store(mode); }
    void SelectLightMode(int32_t mode) override;
    void SelectDpiLevel(int32_t level) override;
    void CheckReportRate(int32_t rateCode) override;
    void RefreshProfileList() override;
    void RefreshKeyPage() override;
    void RefreshMacroList() override;
    void RefreshPerformancePage() override;
    void MacrosLeftOut(const std::vector<int32_t>& macroIds) override;
    bool DevicePresent() const override { return devicePresent.load(); }
    void ApplyDeviceState(const DeviceState& state) override;
    void EndWaitDialog() override;
    void TaskDropped(int32_t task) override;
    void PostWriteDone(int32_t lParam, const DeviceResult& outcome) override;
    void RefreshPointerSettings() override;
    void HideMacroEditing() override;
    void FactoryResetDone(const DeviceResult& outcome) override;

    // PageHost, on the user-interface thread.
    Tessel::MDialog& Dialog() override { return *this; }
    void RunTaskWithWait(int32_t code) override { RunWithWaitDialog(code); }
    int ShowMessageBox(std::u16string_view message, std::u16string_view title, int kind) override;
    void ShowTransientMessage(std::u16string_view text) override;
    bool RegisterInput(RawInputSink& sink) override;
    void ReleaseInput() override;
    bool InputIsSystemWide() const override;

protected:
    void run() override;
    void OnWindowDestroyed() override;

private:
    template <class Change> void PostChange(Change change);
    void Record(PageRefresh refresh);
    void LoadCatalogue();
    void OpenDeviceDatabase();
    void RegisterForDeviceNotifications();
    void BuildProfileCombo();
    void FillProfileCombo(const ProfileChoices& choices);
    void OnProfileSelected();
    void RunWithWaitDialog(int32_t task);
    void ShowWriteDone(intptr_t lParam);

    void BuildMainFrame(const Tessel::MRect& client);
    void BuildPages();
    void AddPage(int page, Page& built);
    void LayoutMainFrame(int right, int bottom);
    void OnTabChange(int position);
    void OnMaximizeButton();
    void OnLanguageChanged();
    void ShowBluetoothMessage();
    void MakeTrayIcon();
    void RetitleProfileCombo();
    void BuildUnsentMarker();
    void ShowUnsentMarker();
    void LayoutUnsentMarker();
    void WatchTextOutput();
    Tessel::MControl* PageLayout(int page) const;

    MainWindowDevices devices_;
    std::unique_ptr<TextOutput> ownText_;
    std::unique_ptr<PointerSettings> ownPointer_;
    std::unique_ptr<DeviceWorker> worker_;
    std::unique_ptr<HotPlugMonitor> hotPlug_;
    std::unique_ptr<QObject> hotPlugWatch_; // the notifier on the udev socket
    std::function<void(bool)> simulatedPlug_;
    // Read by posted changes on the user-interface thread: cleared when the
    // window goes, so a change still queued then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The queue number of the task the held wait dialog waits for (UI
    // thread): the closing steps of tasks queued before it leave it open.
    uint64_t waitTask_ = 0;
    DeviceResult writeOutcome_; // of the last write task, user-interface thread
    std::vector<PageRefresh> pageRefreshes_;
    WaitDialogHolder wait_;

    // The pages, each built into its tab layout; pages_ in building order.
    std::unique_ptr<HomePage> homePage_;
    UnsentChanges unsent_;
    std::unique_ptr<LeftButtonLock> leftLock_;
    std::unique_ptr<FactoryReset> factoryReset_;
    std::unique_ptr<PerformancePage> performancePage_;
    std::unique_ptr<KeyPage> keyPage_;
    std::unique_ptr<MacroPage> macroPage_;
    std::unique_ptr<SettingsPage> settingsPage_;
    std::unique_ptr<TrayIcon> tray_;
    bool toldStillInTray_ = false; // once per run
    std::unique_ptr<DeviceSection> deviceSection_;
    struct HostedPage {
        int tab;
        Page* page;
    };
    std::vector<HostedPage> pages_;
    // The window's one input reader (key capture, macro recording).
    WindowInputReader input_;
};

// The one main window of the process, once it exists.
DeviceMainDlg* MainWindow();
void PublishMainWindow(DeviceMainDlg* window);

} // namespace tq
