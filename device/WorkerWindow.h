// What the device worker needs of the main window beyond what the device
// commands and the status poll use (DeviceWindow). The main window implements
// it; tests use a recording double.
//
// Every operation is called on the worker thread. Control changes must be
// posted to the user-interface thread, each in the order the worker calls
// them (one queue for all of them, DeviceWindow's included), so the page
// refreshes after a task arrive in the order the task table gives. The
// worker never waits for a posted change to be applied.
#pragma once

#include "device/DeviceCommands.h"
#include "device/DeviceDiscovery.h"
#include "device/DeviceWindow.h"

namespace tq {

// True when a write task reached the mouse whole: every exchange answered
// and every macro in the image.
[[nodiscard]] inline bool AllWentThrough(const DeviceResult& outcome) {
    return outcome.unanswered == 0 && outcome.macrosLeftOut.empty() &&
           outcome.buttonsDefaulted.empty() && outcome.notKept.empty();
}

class WorkerWindow : public DeviceWindow {
public:
    // Device present: set when the last device refresh found a device of the
    // active type. Read by the worker before every task and every poll, and
    // written by both threads (the window's own refresh at start-up,
    // ApplyDeviceState on the worker): keep it atomic.
    [[nodiscard]] virtual bool DevicePresent() const = 0;

    // A device refresh made on the worker (tasks 2 and 3). The worker has
    // reset the battery control (level 0, state 2) just before refreshing.
    // Set device present before returning: the worker reads it right after.
    // Device ready, the current device type and the active mode list (used
    // only on the user-interface thread) may travel with the display row,
    // which is posted in ConnectionDisplay's order.
    virtual void ApplyDeviceState(const DeviceState& state) = 0;

    // Ends the wait dialog a handler opened and recorded, if there is one
    // (posted: the dialog's own handler destroys it).
    virtual void EndWaitDialog() = 0;
    // A code taken while no device is present is dropped, closing steps and
    // all: a wait dialog opened for it must still end.
    virtual void TaskDropped(int32_t task) = 0;

    // Message 1714 (kMsgWriteDone) with lParam kWriteDoneApply after task 6
    // or kWriteDoneDefaults after task 15, together with what the task
    // achieved: the exchanges it made, how many went unanswered and the
    // macros left out of the image. When AllWentThrough(outcome) the window
    // shows the usual box (texts 115 and 210, or 112 and 212); otherwise it
    // tells the user that the mouse did not take every setting.
    virtual void PostWriteDone(int32_t lParam, const DeviceResult& outcome) = 0;

    // Task 16 ended (not cut short by a stop), with what it achieved: the
    // window learns whether the rebuilt defaults reached the mouse whole.
    virtual void FactoryResetDone(const DeviceResult& outcome) { (void)outcome; }

    // The Windows pointer settings section of the settings page, from the
    // system (tasks 15 and 16).
    virtual void RefreshPointerSettings() = 0;
    // Hides the macro page's editing controls (task 16).
    virtual void HideMacroEditing() = 0;
};

} // namespace tq
