// The main window's side of the device worker: the thread that runs the
// worker's passes, and the WorkerWindow the worker calls on that thread.
// Every call that changes what the window shows is posted to the
// user-interface thread, in the order the worker made it, and carried out
// there by the window (DeviceMainDlg); nothing here touches a control.
// After every pass that ran a task the store notice is refreshed, so a
// store write the worker could not make is shown.
//
// Lifetime: the window makes the bridge once it knows the catalogue's modes
// and destroys it before anything the worker uses; the bridge stops and
// joins its thread before the worker goes. Posted calls still queued when the
// window goes do nothing.
#pragma once

#include "app/MainWindowState.h"
#include "device/DeviceWorker.h"
#include "device/ThreadBasic.h"
#include "device/WorkerWindow.h"

#include <functional>
#include <memory>

namespace tq {

class DataStore;
class DeviceLink;
class DeviceMainDlg;
class TextOutput;

class WorkerBridge final : public CThreadBasic, public WorkerWindow {
public:
    struct Parts {
        DeviceLink& link;
        DataStore& store;
        TextOutput& text;
        Clock& clock;
        std::vector<DeviceInfo> modeList;
    };
    WorkerBridge(DeviceMainDlg& window, MainWindowState& state, Parts parts);
    ~WorkerBridge() override;

    DeviceWorker& Worker() { return worker_; }
    // One pass on the calling thread (tests without the thread), without the
    // idle wait that follows a pass on the thread.
    void RunPass();
    // Stops the thread and waits for its pass to end.
    void StopWorker();
    // Runs change on the user-interface thread while the window exists.
    void Post(std::function<void()> change);

    // WorkerWindow, on the worker thread.
    int32_t CurrentProfile() const override { return state_.currentProfile.load(); }
    void SetBatteryInfo(int32_t level, int32_t state) override;
    void SetVersionLabel(int index, std::u16string_view text) override;
    void SelectLightMode(int32_t mode) override;
    void SelectDpiLevel(int32_t level) override;
    void CheckReportRate(int32_t rateCode) override;
    void RefreshProfileList() override;
    void BindingsChanged(int32_t profile) override;
    void SettingsChanged(int32_t profile) override;
    void MacrosChanged() override;
    bool DevicePresent() const override { return state_.devicePresent.load(); }
    void ApplyDeviceState(const DeviceState& state) override;
    void EndWaitDialog() override;
    void TaskDropped(DeviceTask task) override;
    void PostWriteDone(int32_t lParam, const DeviceResult& outcome) override;
    void DefaultsWritten() override;
    void FactoryResetApplied() override;
    void FactoryResetDone(const DeviceResult& outcome) override;
    void WriteTaskEnded(uint64_t number) override;
    void StoreReadFromMouse(int32_t profile) override;
    void ReadIncomplete(const DeviceResult& read) override;
    void ImageStale() override;

protected:
    void run() override;

private:
    DeviceMainDlg& window_;
    MainWindowState& state_;
    DataStore& store_;
    // Read by posted changes on the user-interface thread: cleared when the
    // bridge goes, so a change still queued then does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    DeviceWorker worker_;
};

} // namespace tq
