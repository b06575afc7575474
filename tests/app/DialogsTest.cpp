// The message box and the wait dialog, run modally with real clicks.
#include "app/AppFixture.h"
#include "app/MessageBox.h"
#include "app/OpenMessageBox.h"
#include "app/WaitDlg.h"
#include "ui/ButtonControls.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QTest>
#include <chrono>
#include <thread>

namespace tq {
namespace {

using test::AppHome;
using test::OpenMessageBox;

// Clicks button `button` of the next message box once its loop runs; records
// which buttons it had.
void ClickWhenShown(int button, std::vector<int>& buttons) {
    // The caller blocks in the box's modal loop, so the click has to be queued before the box
    // opens and runs from inside that loop. The vector is captured by reference and must outlive
    // the loop.
    Tessel::Manager::PostToUI([button, &buttons] {
        CUIMessageBox* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        // Probing left before right fixes the order of the recorded ids, which the caller compares
        // as a whole vector.
        for (int id : {kMessageBoxLeftButton, kMessageBoxRightButton})
            if (box->GetControl<Tessel::MButton>(id) != nullptr)
                buttons.push_back(id);
        auto* target = box->GetControl<Tessel::MButton>(button);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target->Widget(), Qt::LeftButton);
    });
}

class Dialogs : public AppHome {};

TEST_F(Dialogs, MessageBoxResultsFollowTheButtonPressed) {
    constexpr int kLeft = kMessageBoxLeftButton;
    constexpr int kRight = kMessageBoxRightButton;
    const struct {
        int kind;
        int button;
        int result;
        std::vector<int> buttons;
    } cases[] = {{kMessageBoxOk, kLeft, 1, {kLeft}},
                 {kMessageBoxOkCancel, kLeft, 1, {kLeft, kRight}},
                 {kMessageBoxOkCancel, kRight, 2, {kLeft, kRight}}};
    for (const auto& c : cases) {
        // Fresh for each case, since ClickWhenShown only appends.
        std::vector<int> buttons;
        ClickWhenShown(c.button, buttons);
        EXPECT_EQ(ShowMessageBox(u"message", nullptr, u"title", c.kind), c.result);
        EXPECT_EQ(buttons, c.buttons);
    }
}

TEST_F(Dialogs, MessageBoxTakesItsButtonCaptionsFromTheLanguageFile) {
    CUIMessageBox box(u"t", u"m", kMessageBoxOkCancel);
    ASSERT_TRUE(
        box.Create(nullptr, u"MessageBox", 0, Tessel::kStyleExToolWindow, {0, 0, 430, 230}));
    EXPECT_EQ(box.GetControl<Tessel::MButton>(kMessageBoxLeftButton)->GetTitle(), LookUpText(23));
    EXPECT_EQ(box.GetControl<Tessel::MButton>(kMessageBoxRightButton)->GetTitle(), LookUpText(25));
    EXPECT_FALSE(LookUpText(25).empty());
    // The button is 100 wide and 36 high; in the 430 by 230 box it ends 95 short of the right edge
    // and 14 above the bottom.
    EXPECT_EQ(box.GetControl(kMessageBoxRightButton)->GetRect(),
              (Tessel::MRect{235, 180, 335, 216}));
}

TEST_F(Dialogs, AnotherThreadEndsTheWaitDialog) {
    // This box is never run modally; it only gives the wait dialog an owner with a known
    // rectangle.
    CUIMessageBox owner(u"", u"", -1);
    ASSERT_TRUE(owner.Create(nullptr, u"owner", 0, 0, {100, 100, 600, 500}));
    WaitDialogHolder wait;
    std::thread worker([&wait] {
        // Show blocks this thread, so the end must come from the worker; the pause gives the loop
        // time to start.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        wait.End();
    });
    EXPECT_EQ(wait.Show(owner), Tessel::kDoOK);
    worker.join();
    // The holder still keeps the dialog after its loop has ended, so its rectangle can be read
    // here.
    ASSERT_NE(wait.Held(), nullptr);
    // Centred on the owner: its middle is ((100 + 600) / 2, (100 + 500) / 2) = (350, 300), and a
    // 102 square around that spans 299 to 401 and 249 to 351.
    EXPECT_EQ(wait.Held()->GetWindowRect(), (Tessel::MRect{299, 249, 401, 351}));
}

TEST_F(Dialogs, ASecondWaitDialogReplacesTheHeldOne) {
    CUIMessageBox owner(u"", u"", -1);
    ASSERT_TRUE(owner.Create(nullptr, u"owner", 0, 0, {0, 0, 400, 300}));
    WaitDialogHolder wait;
    WaitDlg* first = nullptr;
    WaitDlg* second = nullptr;
    // Both closures are queued before the outer Show. The first one stays on the stack inside its
    // nested Show, whose loop then runs the second closure, and that End reaches the replacement.
    Tessel::Manager::PostToUI([&] {
        first = wait.Held();
        EXPECT_EQ(wait.Show(owner), Tessel::kDoOK); // nested: replaces the first
        second = wait.Held();
    });
    Tessel::Manager::PostToUI([&] { wait.End(); });
    EXPECT_EQ(wait.Show(owner), 0); // the replaced dialog ends with 0
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(wait.Held(), second);
}

} // namespace
} // namespace tq
