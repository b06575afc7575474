// The application's windows without a pointer: the message box and the wait
// dialog from the keyboard, the main window's Tab order and page keys, and
// every control of every page as a screen reader finds it.
#include "app/MainWindowFixture.h"
#include "app/MessageBox.h"
#include "app/OpenMessageBox.h"
#include "app/WaitDlg.h"
#include "i18n/Language.h"
#include "platform/Text.h"
#include "settings/PerformanceIds.h"
#include "settings/PointerIds.h"
#include "settings/SettingsIds.h"
#include "support/Gestures.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/WindowIds.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

namespace tq {
namespace {

using test::AppHome;
using test::MainWindowTest;
using test::OpenMessageBox;

// Activates a window, so that the focus and the keys reach it.
void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(test::WaitUntil([window] { return window->isActiveWindow(); }));
}

void Keys(const std::vector<Qt::Key>& keys) {
    for (Qt::Key key : keys) {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                                 : QApplication::activeWindow();
        QTest::keyClick(target, key);
    }
}

class KeyboardDialogs : public AppHome {};

TEST_F(KeyboardDialogs, MessageBoxAnswersReturnAndEsc) {
    const struct {
        int kind;
        std::vector<Qt::Key> keys;
        int result;
    } cases[] = {
        {kMessageBoxOk, {Qt::Key_Return}, 1},
        {kMessageBoxOk, {Qt::Key_Escape}, 1}, // its only answer
        {kMessageBoxOkCancel, {Qt::Key_Return}, 1},
        {kMessageBoxOkCancel, {Qt::Key_Escape}, 2},
        {kMessageBoxOkCancel, {Qt::Key_Tab, Qt::Key_Return}, 2}, // the focused button
        {kMessageBoxOkCancel, {Qt::Key_Tab, Qt::Key_Space}, 2},
    };
    for (const auto& c : cases) {
        Tessel::Manager::PostToUI([&c] {
            CUIMessageBox* box = OpenMessageBox();
            ASSERT_NE(box, nullptr);
            Activate(box->Widget());
            EXPECT_TRUE(box->GetControl(kMessageBoxLeftButton)->HasFocus());
            Keys(c.keys);
        });
        EXPECT_EQ(ShowMessageBox(u"message", nullptr, u"title", c.kind), c.result) << c.kind;
    }
}

// A screen reader reads the box's title and the wait dialog's purpose, not
// their class names.
TEST_F(KeyboardDialogs, DialogsAreNamedByWhatTheyShow) {
    QString boxName;
    Tessel::Manager::PostToUI([&boxName] {
        CUIMessageBox* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        boxName = QAccessible::queryAccessibleInterface(box->Widget())->text(QAccessible::Name);
        box->DoCancel();
    });
    (void)ShowMessageBox(u"message", nullptr, u"A title", kMessageBoxOk);
    EXPECT_EQ(boxName, QStringLiteral("A title"));

    CUIMessageBox owner(u"", u"", -1);
    ASSERT_TRUE(owner.Create(nullptr, u"owner", 0, 0, {0, 0, 400, 300}));
    WaitDialogHolder wait;
    QString waitName;
    Tessel::Manager::PostToUI([&] {
        waitName =
            QAccessible::queryAccessibleInterface(wait.Held()->Widget())->text(QAccessible::Name);
        wait.End();
    });
    (void)wait.Show(owner);
    EXPECT_EQ(waitName.toStdU16String(), LookUpText(741));
}

TEST_F(KeyboardDialogs, OnlyItsTaskEndsTheWaitDialog) {
    CUIMessageBox owner(u"", u"", -1);
    ASSERT_TRUE(owner.Create(nullptr, u"owner", 0, 0, {0, 0, 400, 300}));
    WaitDialogHolder wait;
    bool stillRunning = false;
    Tessel::Manager::PostToUI([&] {
        WaitDlg* dialog = wait.Held();
        ASSERT_NE(dialog, nullptr);
        Activate(dialog->Widget());
        Keys({Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space});
        dialog->Widget()->close(); // the system's close, Alt+F4
        QTest::qWait(5);
        stillRunning = dialog->IsModalRunning();
        wait.End();
    });
    EXPECT_EQ(wait.Show(owner), Tessel::kDoOK);
    EXPECT_TRUE(stillRunning);
}

class KeyboardWindow : public MainWindowTest {
protected:
    // A wired mouse, so that the pages can be chosen.
    void Show() {
        mouse->Plug(SimInterface::Wired);
        Open();
        window->ShowWindow(Tessel::kShowNormal);
        Activate(window->Widget());
    }
    int FocusedId() const {
        for (Tessel::MControl* control : window->Controls())
            if (control->HasFocus())
                return control->GetID();
        return 0;
    }
    Tessel::MTabCtrl* Tabs() const { return Control<Tessel::MTabCtrl>(kTabControl); }
    std::u16string TitleOf(int id) const {
        auto* text = Control<Tessel::MControlFont>(id);
        return text != nullptr ? text->GetTitle() : u"<none>";
    }
};

TEST_F(KeyboardWindow, TabWalksTheSettingsPageInOrder) {
    Show();
    Tabs()->Choose(4);
    Tabs()->SetFocus();
    std::vector<int> order;
    for (int i = 0; i < 18; ++i) {
        Keys({Qt::Key_Tab});
        order.push_back(FocusedId());
    }
    // Profile list, the general panel top down (language, start with the
    // desktop, the mouse settings button, the tray icon's switch), the
    // pointer section's left column (speed, precision, double-click) and its
    // wheel (its two radios one stop), the left-button lock and the factory
    // reset, then the title bar (maximize is hidden) and round to the tabs.
    EXPECT_EQ(order, (std::vector<int>{kProfileCombo, kLanguageCombo, kAutostartSwitch,
                                       kMouseSettingsButton, kTrayIconSwitch, kSpeedSlider,
                                       kPrecisionCheck, kDoubleClickSlider, kWheelLinesRadio,
                                       kWheelLinesEdit, kWheelSlider, perf::kLeftLock,
                                       perf::kFactoryReset, kMinimizeButton, kCloseButton,
                                       kTabControl, kProfileCombo, kLanguageCombo}));
}

// The focus starts on the shown page and stays on the pages through
// Ctrl+Tab, never on the title bar's buttons (Space there would end the
// program).
TEST_F(KeyboardWindow, FocusStartsOnThePageAndStaysThereAfterCtrlTab) {
    Show();
    // On the page's first stop; a page without any leaves it on the tabs.
    const auto onShownPage = [this] {
        Tessel::MControl* page = Tabs()->GetItemPage(Tabs()->GetSelectItem());
        const auto inPage = [page](Tessel::MControl* control) {
            for (Tessel::MControl* up = control; up != nullptr; up = up->GetParent())
                if (up == page)
                    return true;
            return false;
        };
        bool hasStop = false;
        for (Tessel::MControl* control : window->Controls())
            hasStop = hasStop ||
                      (inPage(control) && control->TakesFocus() && control->Widget()->isVisible());
        for (Tessel::MControl* control : window->Controls())
            if (control->HasFocus())
                return inPage(control) || (!hasStop && control == Tabs());
        return false;
    };
    EXPECT_TRUE(onShownPage()) << FocusedId();
    const int first = Tabs()->GetSelectItem();
    for (int page = 1; page <= Tabs()->GetCount(); ++page) {
        test::gesture::Key(Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(Tabs()->GetSelectItem(), (first + page) % Tabs()->GetCount());
        EXPECT_TRUE(onShownPage()) << page << ": " << FocusedId();
    }
}

// The key page's buttons in their order on the screen, left to right.
TEST_F(KeyboardWindow, TabFollowsTheKeyPagesButtonRow) {
    Show();
    Tabs()->Choose(1);
    Control(kResponseTime)->SetFocus(); // above the row
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        test::gesture::Key(Qt::Key_Tab);
        order.push_back(FocusedId());
    }
    EXPECT_EQ(order, (std::vector<int>{90, 91, 92, 89, 88}));
}

// The lift-off radios are one stop: Tab reaches the checked one, the arrows
// move and check inside the group, and Tab leaves it.
TEST_F(KeyboardWindow, ARadioGroupIsOneTabStop) {
    Show();
    Tabs()->Choose(2);
    Control(perf::kLiftHelp)->SetFocus(); // just before the radios
    test::gesture::Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedId(), 130); // 1.0 mm, checked
    test::gesture::Key(Qt::Key_Tab);
    const int after = FocusedId();
    EXPECT_NE(after, 131);
    test::gesture::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), 130);
    test::gesture::Key(Qt::Key_Down);
    EXPECT_EQ(FocusedId(), 131);
    EXPECT_TRUE(Control<Tessel::CRadioButton>(perf::kLift2mm)->GetCheck());
    test::gesture::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), 129);
    test::gesture::Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedId(), 131);
    test::gesture::Key(Qt::Key_Tab);
    EXPECT_EQ(FocusedId(), after);
}

// "Slow" and "Fast" stand beside the sliders and "Open" is the button's
// title: none says what the control changes.
TEST_F(KeyboardWindow, SettingsControlsAreNamedForWhatTheyChange) {
    Show();
    Tabs()->Choose(4);
    const struct {
        int control;
        int textId;
    } cases[] = {{kSpeedSlider, 631},    {kDoubleClickSlider, 639},   {kWheelSlider, 638},
                 {kWheelLinesEdit, 638}, {kMouseSettingsButton, 658}, {kAutostartSwitch, 654},
                 {kLanguageCombo, 657},  {kProfileCombo, 101}};
    for (const auto& c : cases) {
        ASSERT_FALSE(LookUpText(c.textId).empty());
        EXPECT_EQ(ToUtf8(Control(c.control)->AccessibleName()), ToUtf8(LookUpText(c.textId)))
            << c.control;
    }
}

// Keys reach the desktop as the pointer does: a slider step commits, Space
// toggles the box, and the lines field is clamped when the focus leaves.
TEST_F(KeyboardWindow, ThePointerSectionWorksFromTheKeyboard) {
    Show();
    Tabs()->Choose(4);
    Control(kSpeedSlider)->SetFocus();
    Keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_End});
    EXPECT_EQ(pointer.speed, 12);
    EXPECT_EQ(TitleOf(kSpeedLabel), u"12"); // the speed label
    EXPECT_FALSE(pointer.precision);
    EXPECT_EQ(pointer.doubleClick, 200);

    Control(kWheelLinesEdit)->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "35");
    Keys({Qt::Key_Tab});
    EXPECT_EQ(TitleOf(kWheelLinesEdit), u"20");
    EXPECT_EQ(pointer.wheelLines, 20);
}

TEST_F(KeyboardWindow, CtrlTabChangesThePage) {
    Show();
    Tabs()->Choose(0);
    Tabs()->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Tabs()->GetSelectItem(), 1);
    EXPECT_TRUE(Control(LayoutOfPage(kPageKeys))->Widget()->isVisible()); // the buttons page
    EXPECT_FALSE(Control(kHomeLayout)->Widget()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Tabs()->GetSelectItem(), 0);
    EXPECT_TRUE(Control(kHomeLayout)->Widget()->isVisible());
}

std::string Describe(QAccessibleInterface* face) {
    const QWidget* widget = qobject_cast<QWidget*>(face->object());
    std::string text = "role " + std::to_string(face->role());
    if (const auto* control = dynamic_cast<const Tessel::detail::ControlWidget*>(widget))
        text += " control " + std::to_string(control->Owner().GetID());
    return text;
}

// Every object a screen reader reaches on the page shown, depth first.
void Walk(QAccessibleInterface* face, std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        found.push_back(child);
        Walk(child, found);
    }
}

TEST_F(KeyboardWindow, EveryControlOfEveryPageHasARoleAndAName) {
    Show();
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window->Widget());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(QAccessible::Name), QString::fromUtf16(kAppTitle));
    for (int page = 0; page < Tabs()->GetCount(); ++page) {
        Tabs()->Choose(page);
        std::vector<QAccessibleInterface*> found;
        Walk(root, found);
        int actedOn = 0;
        for (QAccessibleInterface* face : found) {
            const QAccessible::Role role = face->role();
            EXPECT_NE(role, QAccessible::Client) << "page " << page << " " << Describe(face);
            EXPECT_NE(role, QAccessible::NoRole) << "page " << page << " " << Describe(face);
            if (role != QAccessible::Grouping) {
                EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
                    << "page " << page << " " << Describe(face);
            }
            actedOn += face->state().focusable;
        }
        // At least the title bar's two buttons, the tabs and the profiles.
        EXPECT_GE(actedOn, 4) << "page " << page;
    }
}

} // namespace
} // namespace tq
