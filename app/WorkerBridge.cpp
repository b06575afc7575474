#include "app/WorkerBridge.h"

#include "app/DeviceMainDlg.h"
#include "i18n/Language.h"
#include "store/DataStore.h"
#include "ui/Manager.h"

namespace tq {

WorkerBridge::WorkerBridge(DeviceMainDlg& window, MainWindowState& state, Parts parts)
    : CThreadBasic(parts.clock), window_(window), state_(state), store_(parts.store),
      worker_(parts.link, parts.store, *this, parts.text, parts.clock, std::move(parts.modeList),
              *this) {}

WorkerBridge::~WorkerBridge() {
    StopWorker();
    Join(); // before the worker the pass uses goes
    *alive_ = false;
}

void WorkerBridge::run() {
    RunPass();
    worker_.WaitForWork();
}

// A task's store writes may have failed (a full disk): the notice says so
// once the task is over. Poll passes write only what the mouse reported.
void WorkerBridge::RunPass() {
    const uint64_t before = worker_.TasksTaken();
    worker_.RunOnePass();
    if (worker_.TasksTaken() != before)
        Post([this] { window_.ShowStoreState(); });
}

void WorkerBridge::StopWorker() {
    // Our stop request also wakes the worker's waits and makes a running
    // task skip the device operations it has left.
    if (!Stop())
        Join(); // a long exchange ladder: wait for the pass to return
}

void WorkerBridge::Post(std::function<void()> change) {
    Tessel::Manager::PostToUI([alive = alive_, change = std::move(change)] {
        if (*alive)
            change();
    });
}

void WorkerBridge::SetBatteryInfo(int32_t level, int32_t state) {
    Post([this, level, state] { window_.ShowBattery(level, state); });
}

void WorkerBridge::SetVersionLabel(int index, std::u16string_view text) {
    Post([this, index, title = std::u16string(text)] { window_.ShowVersion(index, title); });
}

void WorkerBridge::SelectLightMode(int32_t mode) {
    Post([this, mode] { window_.ShowMouseValue(MouseValue::LightMode, mode); });
}

void WorkerBridge::SelectDpiLevel(int32_t level) {
    Post([this, level] { window_.ShowMouseValue(MouseValue::DpiLevel, level); });
}

void WorkerBridge::CheckReportRate(int32_t rateCode) {
    Post([this, rateCode] { window_.ShowMouseValue(MouseValue::ReportRate, rateCode); });
}

// The store work runs here on the worker; the current profile is set before
// returning because the read that follows addresses it.
void WorkerBridge::RefreshProfileList() {
    const ProfileChoices choices =
        store_.RefreshProfileList([](int32_t id) { return LookUpText(id); });
    state_.currentProfile.store(choices.current);
    Post([this, choices] { window_.ShowProfiles(choices); });
}

// The pages show the current profile and read it again for a change to any
// profile: the one a change came with may be the one a switch is about to
// show, and rows that did not change are shown as they were.
void WorkerBridge::BindingsChanged(int32_t /*profile*/) {
    Post([this] { window_.ShowBindingsChanged(); });
}

void WorkerBridge::SettingsChanged(int32_t /*profile*/) {
    Post([this] { window_.ShowSettingsChanged(); });
}

void WorkerBridge::MacrosChanged() {
    Post([this] { window_.ShowMacrosChanged(); });
}

void WorkerBridge::DefaultsWritten() {
    Post([this] { window_.ShowDefaultsWritten(); });
}

void WorkerBridge::FactoryResetApplied() {
    Post([this] { window_.ShowFactoryResetApplied(); });
}

void WorkerBridge::ApplyDeviceState(const DeviceState& state) {
    state_.devicePresent.store(state.devicePresent);
    Post([this, state] { window_.ApplyConnectionDisplay(state); });
}

// Called by the worker while it closes a task: that task's number tells
// whether it is the one the held dialog waits for (or a later one).
void WorkerBridge::EndWaitDialog() {
    Post([this, task = worker_.TasksTaken()] { window_.EndWaitFor(task); });
}

// A click's task dropped for want of a mouse has no closing steps to end
// its dialog; the same rule ends it here.
void WorkerBridge::TaskDropped(DeviceTask task) {
    EndWaitDialog();
    if (task == DeviceTask::ApplyAll)
        Post([this] { window_.ApplyDropped(); });
}

// Posted after the write's own closing steps, so its outcome arrived first.
void WorkerBridge::WriteTaskEnded(uint64_t number) {
    Post([this, number] { window_.EndWriteWait(number); });
}

void WorkerBridge::StoreReadFromMouse(int32_t profile) {
    Post([this, profile] { window_.ShowStoreReadFromMouse(profile); });
}

void WorkerBridge::ReadIncomplete(const DeviceResult& read) {
    Post([this, read, profile = CurrentProfile()] { window_.ShowReadIncomplete(read, profile); });
}

void WorkerBridge::ImageStale() {
    Post([this] { window_.ShowImageStale(); });
}

void WorkerBridge::PostWriteDone(int32_t lParam, const DeviceResult& outcome) {
    Post([this, lParam, outcome] { window_.ShowWriteDone(lParam, outcome); });
}

void WorkerBridge::FactoryResetDone(const DeviceResult& outcome) {
    Post([this, outcome] { window_.FactoryResetWritten(outcome); });
}

} // namespace tq
