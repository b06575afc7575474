// How the window ends the program (Close without a tray icon, the tray's
// Exit, the instance socket's exit): the close question over changes the
// mouse does not have (CloseRequest), the wait for the writes queued or
// under way when it was asked, and the outcome of an apply chosen there.
//
// User-interface thread only.
#pragma once
#include "app/CloseRequest.h"
#include "app/WaitDlg.h"
#include "device/DeviceCommands.h"
#include "settings/UnsentChanges.h"
#include "ui/MDialog.h"
#include <cstdint>
#include <functional>

namespace tq {

class WindowClose {
public:
    struct Parts {
        Tessel::MDialog& window;
        const UnsentChanges& unsent;
        WaitDialogHolder& wait;
        // The queue number of the last write queued or running; 0: none.
        std::function<uint64_t()> lastWrite;
        // The apply under the wait dialog.
        std::function<void()> apply;
    };
    explicit WindowClose(Parts parts);

    void Exit() { close_.Exit(); }
    // The outcome of an apply; true when it ended the program.
    bool ApplyDone(const DeviceResult& outcome) { return close_.ApplyDone(outcome); }
    // An apply dropped for want of a mouse wrote nothing: a close that
    // waits for it keeps the window and says so.
    void ApplyDropped();
    // A write task ended (its queue number): the wait for it ends.
    void WriteEnded(uint64_t number);

private:
    CloseRequest::Window Steps();
    void WaitForWrites();

    Parts parts_;
    CloseRequest close_;
    uint64_t waitedFor_ = 0; // the write an exit waits for; 0: none
};

} // namespace tq
