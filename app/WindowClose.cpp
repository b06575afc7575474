/*
 * Supplies CloseRequest with its steps as callbacks and carries out the wait for queued writes.
 * WaitForWrites notes a write's number and blocks in the wait dialog; WriteEnded, reached from
 * within that modal loop, compares numbers and closes it.
 */
#include "app/WindowClose.h"

#include "app/MessageBox.h"
#include "app/WriteOutcome.h"
#include "i18n/Language.h"
#include "ui/Manager.h"

namespace tq {

WindowClose::WindowClose(Parts parts) : parts_(std::move(parts)), close_(Steps()) {}

CloseRequest::Window WindowClose::Steps() {
    // The steps capture this, so the object must stay where it was made for as long as close_ may
    // call them.
    CloseRequest::Window steps;
    steps.anyPending = [this] { return parts_.unsent.AnyPending(); };
    steps.waitForWrites = [this] { WaitForWrites(); };
    steps.apply = [this] { parts_.apply(); };
    steps.ask = [this] {
        return ShowMessageBox(LookUpText(kTextCloseUnsentQuestion), &parts_.window,
                              LookUpText(kTextCloseUnsentTitle), kMessageBoxWriteLeaveCancel);
    };
    steps.exit = [] { Tessel::Manager::ExitProcess(0); };
    return steps;
}

// The exit ends the process without stopping the worker: a write under way
// or queued runs to its end first (each exchange ladder is bounded).
void WindowClose::WaitForWrites() {
    const uint64_t last = parts_.lastWrite();
    if (last == 0)
        return;
    // Set before Show, since WriteEnded closes nothing while this is 0.
    waitedFor_ = last;
    (void)parts_.wait.Show(parts_.window);
    waitedFor_ = 0;
}

void WindowClose::WriteEnded(uint64_t number) {
    WaitDlg* dialog = parts_.wait.Held();
    // While write 7 is awaited, the end of 6 leaves the dialog open and the end of 7 or 8 closes
    // it.
    if (waitedFor_ != 0 && number >= waitedFor_ && dialog != nullptr && dialog->IsModalRunning())
        dialog->DoOK();
}

void WindowClose::ApplyDropped() {
    if (!close_.WaitsForApply())
        return;
    close_.ApplyDropped();
    ShowMessageBox(LookUpText(kTextWriteIncomplete), &parts_.window, LookUpText(115),
                   kMessageBoxOk);
}

} // namespace tq
