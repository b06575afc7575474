// What the device worker needs of the main window beyond what the device
// commands and the status poll use (DeviceListener). The window's
// WorkerBridge implements it; tests use a recording double.
//
// Every operation is called on the worker thread. Control changes must be
// posted to the user-interface thread, each in the order the worker calls
// them (one queue for all of them, DeviceListener's included), so the changes
// a task reports arrive in the order the worker reports them. The
// worker never waits for a posted change to be applied.
#pragma once

#include "device/DeviceCommands.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceListener.h"
#include "platform/DeviceTask.h"

namespace tq {

// Which write-everything task a write-done report closes.
inline constexpr int32_t kWriteDoneApply = 1;    // DeviceTask::ApplyAll
inline constexpr int32_t kWriteDoneDefaults = 2; // DeviceTask::WriteDefaults

// True when a write task reached the mouse whole: every exchange answered,
// every read-back checked, every macro in the image.
[[nodiscard]] inline bool AllWentThrough(const DeviceResult& outcome) {
    return outcome.unanswered == 0 && outcome.unchecked == 0 && outcome.macrosLeftOut.empty() &&
           outcome.buttonsDefaulted.empty() && outcome.notKept.empty();
}

class WorkerWindow : public DeviceListener {
public:
    // Device present: set when the last device refresh found a device of the
    // active type. Read by the worker before every task and every poll, and
    // written by both threads (the window's own refresh at start-up,
    // ApplyDeviceState on the worker): keep it atomic.
    [[nodiscard]] virtual bool DevicePresent() const = 0;

    // A device refresh made on the worker (arrival, removal). The worker has
    // reset the battery (level 0, state 2) just before refreshing.
    // Set device present before returning: the worker reads it right after.
    // Device ready, the connection mode and the active mode list (used only
    // on the user-interface thread) travel posted.
    virtual void ApplyDeviceState(const DeviceState& state) = 0;

    // Ends the wait dialog a handler opened and recorded, if there is one
    // (posted: the dialog's own handler destroys it).
    virtual void EndWaitDialog() = 0;
    // A code taken while no device is present is dropped, closing steps and
    // all: a wait dialog opened for it must still end.
    virtual void TaskDropped(DeviceTask task) = 0;

    // The write-done report, kWriteDoneApply after DeviceTask::ApplyAll or
    // kWriteDoneDefaults after DeviceTask::WriteDefaults, together with what the task
    // achieved: the exchanges it made, how many went unanswered and the
    // macros left out of the image. When AllWentThrough(outcome) the window
    // shows the usual box (texts 115 and 210, or 112 and 212); otherwise it
    // tells the user that the mouse did not take every setting.
    virtual void PostWriteDone(int32_t lParam, const DeviceResult& outcome) = 0;

    // The factory reset ended (not cut short by a stop), with what it achieved: the
    // window learns whether the rebuilt defaults reached the mouse whole.
    virtual void FactoryResetDone(const DeviceResult& outcome) { (void)outcome; }

    // A task that writes to the mouse returned; number is its queue number
    // (DeviceWorker::Queue). Called after every other call of the task.
    virtual void WriteTaskEnded(uint64_t number) { (void)number; }

    // A read of the mouse replaced the store's key tables and the settings
    // block of profile with what the mouse holds (ReadWhole).
    virtual void StoreReadFromMouse(int32_t profile) { (void)profile; }
    // A read of the mouse left parts the window shows as the store held
    // them (read.keysUnread, read.settingsUnread): the window must not say
    // the mouse holds them.
    virtual void ReadIncomplete(const DeviceResult& read) { (void)read; }
    // The record of the image last uploaded no longer agreed with the
    // stored macros (DeviceResult::imageStale): the next apply uploads the
    // image again, and until then the mouse may not hold what the store says.
    virtual void ImageStale() {}

    // The defaults were written to the mouse (restoring defaults, a factory
    // reset): the desktop's pointer settings go back to theirs too.
    virtual void DefaultsWritten() = 0;
    // A factory reset replaced the store and the mouse with the defaults:
    // nothing that was being edited is left to edit.
    virtual void FactoryResetApplied() = 0;
};

} // namespace tq
