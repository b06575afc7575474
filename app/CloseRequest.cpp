#include "app/CloseRequest.h"

#include "app/MessageBox.h"
#include "device/WorkerWindow.h"

namespace tq {

void CloseRequest::Exit() {
    if (closing_)
        return; // the first request goes on: a write it waits for is not cut
    closing_ = true;
    window_.waitForWrites();
    if (!window_.anyPending()) {
        window_.exit();
        closing_ = false; // only reached where the exit returns (tests)
        return;
    }
    const int answer = window_.ask();
    if (answer == kAnswerLeave) {
        window_.exit();
        closing_ = false;
        return;
    }
    if (answer != 1) {
        closing_ = false;
        return;
    }
    // The outcome arrives after the wait dialog ends (ApplyDone).
    exitAfterApply_ = true;
    window_.apply();
}

bool CloseRequest::ApplyDone(const DeviceResult& outcome) {
    if (!exitAfterApply_)
        return false;
    exitAfterApply_ = false;
    closing_ = false;
    if (!AllWentThrough(outcome))
        return false;
    window_.exit();
    return true;
}

void CloseRequest::ApplyDropped() {
    exitAfterApply_ = false;
    closing_ = false;
}

} // namespace tq
