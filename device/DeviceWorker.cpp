/*
 * Carries a task code from the queue to the mouse and its result back to the window. Append
 * numbers each code under queueMutex_, TakeTask moves the front one into running_, and RunTask
 * picks the sequence for it. Calls on commands_ go through Device, which checks for a stop first
 * and merges the result into outcome_. The sequences return false once a stop has cut them short,
 * so && chains skip what is left, and Close then decides whether anything beyond the end of the
 * wait dialog is reported.
 */
#include "device/DeviceWorker.h"

#include "device/DeviceDiscovery.h"
#include "device/DeviceLink.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>
#include <utility>

namespace tq {

DeviceWorker::DeviceWorker(DeviceLink& link, DataStore& store, WorkerWindow& window,
                           TextOutput& text, Clock& clock, std::vector<DeviceInfo> modeList,
                           CThreadBasic& host)
    : link_(link), store_(store), window_(window), clock_(clock), modeList_(std::move(modeList)),
      commands_(link, store, window),
      // The poll runs on the worker itself: its task needs no wake.
      poll_(link, store, window, text, [this](DeviceTask task) { (void)Append(task); }),
      host_(host) {
    host_.SetStopHook([this] { Wake(); });
}

// The hook holds this, so it must be gone from the host before the worker's members are destroyed.
DeviceWorker::~DeviceWorker() {
    host_.SetStopHook({});
}

uint64_t DeviceWorker::Append(DeviceTask task) {
    uint64_t number = 0;
    {
        // Numbers follow from position: the entry at index i has number taken_ + i + 1, because
        // codes leave only at the front and taken_ grows under the same lock. With 4 taken and a
        // DeviceArrived waiting at index 1, a second DeviceArrived gets 4 + 1 + 1 = 6 and the
        // queue stays as it was.
        std::lock_guard guard(queueMutex_);
        const bool notification =
            task == DeviceTask::DeviceArrived || task == DeviceTask::DeviceRemoved;
        const auto waiting = std::find(queue_.begin(), queue_.end(), task);
        if (notification && waiting != queue_.end())
            return taken_ + static_cast<uint64_t>(waiting - queue_.begin()) + 1;
        queue_.push_back(task);
        number = ++queued_;
    }
    queueChanged_.notify_all();
    return number;
}

// The code is appended before the wakes, so a pass that they start early already finds it.
uint64_t DeviceWorker::Queue(DeviceTask task) {
    const uint64_t number = Append(task);
    link_.WakeReads();
    host_.Wake();
    return number;
}

// The stop request is not guarded by queueMutex_. Taking the mutex once means that a thread in
// WaitForWork either has not yet checked its condition or is already waiting; without it the
// notification could fall between the two and be lost.
void DeviceWorker::Wake() {
    {
        std::lock_guard guard(queueMutex_); // a waiter between its check and its wait
    }
    queueChanged_.notify_all();
    link_.WakeReads();
}

// The condition runs with queueMutex_ held, so DevicePresent and the host's stop check must not
// call back into the queue. With a device present it is true at once, which keeps the status poll
// going.
void DeviceWorker::WaitForWork() {
    std::unique_lock lock(queueMutex_);
    queueChanged_.wait(lock,
                       [this] { return !queue_.empty() || Stopping() || window_.DevicePresent(); });
}

std::vector<DeviceTask> DeviceWorker::QueuedTasks() const {
    std::lock_guard guard(queueMutex_);
    return {queue_.begin(), queue_.end()};
}

std::optional<DeviceTask> DeviceWorker::TakeTask() {
    std::lock_guard guard(queueMutex_);
    if (queue_.empty())
        return std::nullopt;
    const DeviceTask task = queue_.front();
    queue_.pop_front();
    ++taken_;
    running_ = task;
    return task;
}

namespace {

bool WritesToTheMouse(DeviceTask task) {
    switch (task) {
    case DeviceTask::ApplyAll:
    case DeviceTask::SendLightMode:
    case DeviceTask::SendDpiLevel:
    case DeviceTask::WriteDefaults:
    case DeviceTask::FactoryReset:
        return true;
    default:
        return false;
    }
}

} // namespace

uint64_t DeviceWorker::LastWriteNumber() const {
    std::lock_guard guard(queueMutex_);
    const uint64_t taken = taken_;
    // Searched from the back, as the last write has the highest number. With 4 taken and ReadAll,
    // ApplyAll, ReadAll queued, the match is at i = 2 and the result is 6. The running task's
    // number is taken_ itself, lower than any queued one, so it counts only when no queued task
    // writes.
    for (size_t i = queue_.size(); i > 0; --i)
        if (WritesToTheMouse(queue_[i - 1]))
            return taken + i;
    return WritesToTheMouse(running_) ? taken : 0;
}

// Linux timers are fine-grained already: a pass has no timer resolution to
// request and release.
void DeviceWorker::RunOnePass() {
    const std::optional<DeviceTask> task = TakeTask();
    if (task) {
        RunTask(*task);
        // Still this task's number, since only a pass raises taken_ and the next has not begun.
        // running_ is cleared before WriteTaskEnded, so a window that then asks LastWriteNumber no
        // longer gets the write that just ended.
        const uint64_t number = taken_;
        {
            std::lock_guard guard(queueMutex_);
            running_ = DeviceTask::None;
        }
        if (WritesToTheMouse(*task))
            window_.WriteTaskEnded(number);
        // The hook is called with hookMutex_ held, so it must not call SetTaskEndHook itself.
        std::lock_guard guard(hookMutex_);
        if (taskEndHook_)
            taskEndHook_();
    } else if (window_.DevicePresent()) {
        (void)poll_.Poll();
    }
}

void DeviceWorker::SetTaskEndHook(std::function<void()> hook) {
    std::lock_guard guard(hookMutex_);
    taskEndHook_ = std::move(hook);
}

void DeviceWorker::RunTask(DeviceTask task) {
    outcome_ = {};
    // Arrival and removal refresh the device state whether or not a device
    // was present; every other task needs one and is dropped without.
    if (task == DeviceTask::DeviceArrived) {
        (void)Arrived();
        return;
    }
    if (task == DeviceTask::DeviceRemoved) {
        (void)Removed();
        return;
    }
    // A dropped task skips Close, so TaskDropped is the window's only word from RunTask; for a
    // writing task RunOnePass still sends WriteTaskEnded.
    if (!window_.DevicePresent()) {
        window_.TaskDropped(task);
        return;
    }

    switch (task) {
    case DeviceTask::InitialRead:
        (void)InitialRead();
        break;
    case DeviceTask::ProfileSwitched:
        window_.RefreshProfileList();
        ReportAllChanged();
        Close(true);
        break;
    case DeviceTask::ApplyAll:
        // A failed upload does not hold back WriteAll; only a stop does. Both results are merged
        // in outcome_, which Close posts.
        Close(Device([&] { return commands_.MacroUpload(); }) &&
                  Device([&] { return commands_.WriteAll(); }),
              kWriteDoneApply);
        break;
    case DeviceTask::ReadAll:
        Close(ReadBack());
        break;
    case DeviceTask::SendLightMode:
        Close(Device([&] { return commands_.WriteLightMode(); }));
        break;
    case DeviceTask::SendDpiLevel:
        Close(Device([&] { return commands_.WriteDpiLevel(); }));
        break;
    case DeviceTask::WriteDefaults:
        Close(WriteDefaults(), kWriteDoneDefaults);
        break;
    case DeviceTask::FactoryReset:
        (void)RestoreDevice();
        break;
    case DeviceTask::None:
    case DeviceTask::DeviceArrived:
    case DeviceTask::DeviceRemoved:
    default:
        break; // not a task of ours
    }
}

bool DeviceWorker::Stopping() const {
    return host_.StopRequested();
}

// True means that the operation ran, not that it succeeded: failures are found only in outcome_.
template <class Operation> bool DeviceWorker::Device(Operation operation) {
    if (Stopping())
        return false;
    Add(operation());
    return true;
}

void DeviceWorker::Add(const DeviceResult& result) {
    AddResult(outcome_, result);
}

bool DeviceWorker::InitialRead() {
    if (initialRead_)
        return true;
    if (!ReadAllSequence() || !VersionDisplay(true))
        return false;
    initialRead_ = true;
    return true;
}

bool DeviceWorker::Arrived() {
    clock_.SleepMs(kArrivalWaitMs); // let every interface of the mouse appear
    // RefreshState does not go through Device, so a stop asked during the wait has to be caught
    // here.
    if (Stopping())
        return false;
    RefreshState();
    return ReadAllSequence() && VersionDisplay(true) && InitialRead();
}

bool DeviceWorker::Removed() {
    if (Stopping())
        return false;
    RefreshState();
    return ReadAllSequence() && VersionDisplay(false);
}

void DeviceWorker::RefreshState() {
    window_.SetBatteryInfo(0, 2);
    window_.ApplyDeviceState(RefreshDeviceState(modeList_, link_));
}

bool DeviceWorker::ReadAllSequence() {
    window_.RefreshProfileList();
    if (!ReadFromMouse())
        return false;
    ReportAllChanged();
    return true;
}

// ReadAll: the device read without the profile combo box, and its own order
// of changes.
bool DeviceWorker::ReadBack() {
    if (!ReadFromMouse())
        return false;
    window_.BindingsChanged(kEveryProfile);
    window_.SettingsChanged(window_.CurrentProfile());
    window_.MacrosChanged();
    return true;
}

// Only a read answered whole replaced what the store held: the window then
// knows the store and the mouse agree; otherwise it learns what it shows
// of this computer's store only.
bool DeviceWorker::ReadFromMouse() {
    // Kept apart from outcome_ because the choice below depends on this read alone. An incomplete
    // read still returns true, so the callers go on to report the changes.
    DeviceResult read;
    if (!Device([&] { return read = commands_.DeviceRead(); }))
        return false;
    if (ReadWhole(read) && !read.storeFailed)
        window_.StoreReadFromMouse(window_.CurrentProfile());
    else
        window_.ReadIncomplete(read);
    if (read.imageStale)
        window_.ImageStale();
    return true;
}

// A read of the mouse replaced every profile's bindings and the current
// profile's settings; after a switch of profile, what the window shows of
// a profile is another profile's. Either way all of it changed.
void DeviceWorker::ReportAllChanged() {
    window_.BindingsChanged(kEveryProfile);
    window_.MacrosChanged();
    window_.SettingsChanged(window_.CurrentProfile());
}

bool DeviceWorker::VersionDisplay(bool withVersionCommand) {
    return Device([&] { return commands_.VersionDisplay(withVersionCommand); });
}

bool DeviceWorker::WriteDefaults() {
    if (!Device([&] { return commands_.WriteAll(); }))
        return false;
    window_.DefaultsWritten();
    // A refused value is only noted in outcome_; the light mode is still sent, and Close posts the
    // flag with the write-done report.
    if (store_.SetConfig(window_.CurrentProfile(), ConfigKey::light_mode, 0) !=
        ConfigCheck::Accepted)
        outcome_.storeFailed = true;
    return Device([&] { return commands_.WriteLightMode(); });
}

// Reports through FactoryResetDone instead of Close, so there is no closing pause and no
// write-done message.
bool DeviceWorker::RestoreDevice() {
    if (!Device([&] { return commands_.RestoreDefaults(); }))
        return false;
    window_.FactoryResetApplied();
    window_.DefaultsWritten();
    window_.FactoryResetDone(outcome_);
    return true;
}

void DeviceWorker::Close(bool completed, int32_t writeDone) {
    // Comes before the check so that a task cut short by a stop does not leave the dialog open.
    window_.EndWaitDialog();
    if (!completed)
        return;
    clock_.SleepMs(kClosingPauseMs);
    if (writeDone != 0)
        window_.PostWriteDone(writeDone, outcome_);
}

} // namespace tq
