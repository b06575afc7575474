/*
 * Runs a small modal box with an animated picture over an owner window. Show makes a fresh dialog,
 * centres it and blocks in its modal loop; End posts the closing to the UI thread, where it acts
 * on whichever dialog is held by then. A dialog displaced while its loop still runs waits in
 * retired_.
 */
#include "app/WaitDlg.h"

#include "i18n/Language.h"
#include "ui/Manager.h"
#include "ui/TextControls.h"

namespace tq {

WaitDlg::~WaitDlg() = default;

bool WaitDlg::OnInitDialog() {
    MDialog::OnInitDialog();
    SetBackColor(0x333333, 0x333333);
    SetTopMost(true);
    SetMTimer(10);
    EnableWndDrag(true);
    return true;
}

void WaitDlg::InitUI(const Tessel::MRect&) {
    SetLayeredWindow(true);
    SetBackMode(1, 14);
    if (auto* gif = Create<Tessel::CGifPicture>(30, {1, 1, 101, 101})) {
        gif->SetImage(u"loading.gif");
        gif->SetRunState(true, false);
        gif->AddMTimer();
        gif->SetAccessibleName(LookUpText(741));
    }
}

int WaitDialogHolder::Show(Tessel::MWindow& owner) {
    constexpr unsigned kStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                                Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;
    // A Show made from inside the running loop nests: the outer dialog is told to end with code 0,
    // but must stay alive because its ShowModal has yet to return.
    if (held_ != nullptr && held_->IsModalRunning()) {
        held_->EndDialog(0);
        retired_.push_back(std::move(held_));
    }
    held_ = std::make_unique<WaitDlg>();
    const Tessel::MRect r = owner.GetWindowRect();
    // An owner at left 100 and 1002 wide gives x = 100 + (1002 - 102) / 2 = 550.
    const int x = r.left + (r.Width() - 102) / 2;
    const int y = r.top + (r.Height() - 102) / 2;
    if (!held_->Create(&owner, u"WaitDlg", kStyle, Tessel::kStyleExToolWindow,
                       {x, y, x + 102, y + 102}))
        return 0;
    held_->SetAccessibleName(LookUpText(741)); // not its class name
    // A nested Show can replace held_ during ShowModal, so this pointer keeps to the call's own
    // dialog.
    WaitDlg* dialog = held_.get();
    const int code = dialog->ShowModal(5);
    dialog->ShowWindow(Tessel::kShowHide);
    // A dialog replaced while its loop ran is released only now.
    std::erase_if(retired_, [dialog](const auto& old) { return old.get() == dialog; });
    return code;
}

void WaitDialogHolder::End() {
    Tessel::Manager::PostToUI([this] {
        if (held_ != nullptr)
            held_->DoOK();
    });
}

} // namespace tq
