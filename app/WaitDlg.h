// The busy dialog shown over the main window while the worker carries out a
// long device task; the worker ends it, and nothing else does: no key and no
// close request.
#pragma once
#include "ui/MDialog.h"
#include <memory>
#include <vector>

namespace tq {

class WaitDlg : public Tessel::MDialog {
public:
    ~WaitDlg() override;
    bool OnInitDialog() override;
    void InitUI(const Tessel::MRect& client) override;
    void UISize(int, int, int, int) override {}
    intptr_t OnMessage(int, int, intptr_t) override { return 0; }
    bool OnKey(const Tessel::KeyPress&) override { return true; }
    void OnCloseRequest() override {}
    int OnDestroy() override { return 0; }
};

// The main window's one wait dialog at a time.
class WaitDialogHolder {
public:
    // Replaces any held dialog with a new one over owner and runs it until
    // End; returns the code that ended it (0 when it could not be created).
    // UI thread.
    int Show(Tessel::MWindow& owner);
    // Ends the held dialog; safe from any thread (runs on the UI thread).
    void End();
    WaitDlg* Held() const { return held_.get(); }

private:
    std::unique_ptr<WaitDlg> held_;
    // Replaced dialogs whose modal loop has not returned yet.
    std::vector<std::unique_ptr<WaitDlg>> retired_;
};

} // namespace tq
