// The key page and the assignment dialog as a person uses them: clicks on
// the middle of a selector, a row of its open list, the capture field and
// the OK button, keys typed into the focused window and heard by the
// window's input reader; the result is read from the store, the page, the
// key table the mouse receives and the accessibility tree.
#include "buttons/KeyPage.h"

#include "buttons/KeyPageIds.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/QuietListener.h"
#include "device/sim/SimulatedMouse.h"
#include "i18n/Language.h"
#include "mouse/AssignmentText.h"
#include "mouse/ButtonFunction.h"
#include "mouse/ButtonTestSupport.h"
#include "mouse/KeyCodes.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "support/FakePageHost.h"
#include "support/Gestures.h"
#include "support/TestClock.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/EmojiControl.h"
#include "ui/MouseCtrl.h"
#include "ui/QtTestApp.h"
#include "ui/ValueControls.h"
#include "ui/detail/DialogWidget.h"

#include <QAccessible>
#include <QListWidget>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tq::test {
namespace {

using namespace Tessel;
namespace Dlg = KeyDialogId;

constexpr int kKey4Selector = 68;
const QString kDialogTitle = QStringLiteral("MouseKeyConfigDlg");

class KeyPageGestures : public StoreInTempFolder {
protected:
    void SetUp() override {
        EnsureApp();
        StoreInTempFolder::SetUp();
        (void)store.RefreshProfileList({});
        host = std::make_unique<FakePageHost>();
        ASSERT_TRUE(host->Open());
        host->hearWindow = true;
        page = std::make_unique<KeyPage>(*host, store);
        host->dialog.page = page.get();
        auto* layout = host->dialog.Create<MTabLayout>(46, {1, 110, 1120, 730});
        page->Build(*layout);
        page->Layout(1121, 730, 1.0f);
        page->Refresh();
        ASSERT_TRUE(gesture::Activate(*host->dialog.Widget()));
    }
    void TearDown() override {
        page.reset();
        host.reset();
        StoreInTempFolder::TearDown();
    }

    MComboBox& Selector(int id) { return *host->dialog.GetControl<MComboBox>(id); }
    void Bind(int32_t key, int32_t type, int32_t value, int32_t value2, std::u16string desc) {
        ButtonBinding b;
        b.profile = 1;
        b.key_code = key;
        b.macro_type = type;
        b.macro_value = value;
        b.macro_value2 = value2;
        b.macro_desc = std::move(desc);
        ASSERT_NE(store.SaveBinding(b), 0);
        page->ShowBindings();
    }
    std::optional<ButtonBinding> Stored(int32_t key) {
        ButtonBinding b;
        if (!store.GetBinding(1, key, b)) {
            return std::nullopt;
        }
        return b;
    }

    // The open list of a selector, once it shows.
    static QListWidget* OpenList() {
        QWidget* popup = QApplication::activePopupWidget();
        return popup != nullptr ? popup->findChild<QListWidget*>() : nullptr;
    }
    // When the list opens, a click on the middle of the row with text.
    static void ThenClickRow(const std::u16string& text) {
        gesture::When([] { return OpenList() != nullptr; },
                      [text] {
                          QListWidget* list = OpenList();
                          const auto rows =
                              list->findItems(QString::fromStdU16String(text), Qt::MatchExactly);
                          ASSERT_EQ(rows.size(), 1) << ToUtf8(text);
                          list->scrollToItem(rows[0]); // as the wheel would
                          gesture::ClickWidget(*list->viewport(),
                                               list->visualItemRect(rows[0]).center());
                      },
                      gesture::ClosePopup);
    }
    // Runs actions on the assignment dialog once it is shown and active.
    static void ThenInDialog(std::function<void(MouseKeyConfigDlg&)> actions) {
        gesture::When(
            [] {
                QWidget* shown = gesture::ShownWindow(kDialogTitle);
                return shown != nullptr && shown->isActiveWindow();
            },
            [actions] {
                auto* widget =
                    static_cast<Tessel::detail::DialogWidget*>(gesture::ShownWindow(kDialogTitle));
                auto* dialog = dynamic_cast<MouseKeyConfigDlg*>(widget->Owner());
                actions(*dialog);
                if (dialog->IsModalRunning())
                    dialog->DoCancel(); // a step that failed leaves it open
            },
            [] {
                gesture::ClosePopup();
                if (auto* widget = static_cast<Tessel::detail::DialogWidget*>(
                        gesture::ShownWindow(kDialogTitle)))
                    widget->Owner()->DoCancel();
            });
    }
    // Opens the dialog of key 4 from its selector with the pointer; false
    // when the actions did not run.
    [[nodiscard]] bool OpenKeyDialog(int32_t category,
                                     std::function<void(MouseKeyConfigDlg&)> actions) {
        bool ran = false;
        ThenClickRow(LookUpText(CategoryLabel(category)));
        ThenInDialog([&ran, actions](MouseKeyConfigDlg& d) {
            ran = true;
            actions(d);
        });
        gesture::Click(Selector(kKey4Selector));
        return ran;
    }
    static int32_t CategoryLabel(int32_t category) {
        switch (category) {
        case FunctionType::Key:
            return 160;
        case FunctionType::Macro:
            return 161;
        case FunctionType::Multimedia:
            return 163;
        case FunctionType::SystemShortcut:
            return 164;
        default:
            return KeyText::kEmojiCategory;
        }
    }
    // The key table the mouse receives for profile 1.
    std::vector<uint8_t> KeySlotSent(int slot) {
        auto mouse = std::make_shared<SimulatedMouse>(clock);
        mouse->Plug(SimInterface::Wired);
        DeviceLink link(mouse, clock);
        link.SetActiveType(101);
        link.Refresh({{SimulatedMouse::kVendorId, 0x000A, u"", 101, 0}});
        QuietListener window;
        DeviceCommands commands(link, store, window);
        mouse->ClearIoLog();
        commands.WriteKeyTables();
        for (const SimIoEvent& e : mouse->IoLog()) {
            if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65 && e.bytes[2] == 0x09 &&
                e.bytes[8] == 0) {
                const auto at = e.bytes.begin() + 9 + 4 * slot;
                return {at, at + 4};
            }
        }
        return {};
    }

    TestClock clock;
    std::unique_ptr<FakePageHost> host;
    std::unique_ptr<KeyPage> page;
};

// Every function type the selectors offer is chosen with the pointer; those
// of the dialog open it in their own category.
TEST_F(KeyPageGestures, EveryOfferedFunctionIsReachedWithThePointer) {
    const struct {
        int32_t label;
        int32_t type;
        bool dialog;
    } offered[] = {
        {121, 1, false},  {123, 2, false},  {122, 3, false},  {124, 5, false},  {125, 6, false},
        {127, 7, false},  {128, 8, false},  {90, 9, false},   {150, 15, false}, {151, 16, false},
        {152, 17, false}, {153, 19, false}, {154, 20, false}, {155, 21, false}, {162, 24, false},
        {160, 22, true},  {161, 23, true},  {163, 25, true},  {164, 26, true},  {773, 27, true},
    };
    for (const auto& f : offered) {
        int32_t opened = 0;
        ThenClickRow(LookUpText(f.label));
        if (f.dialog) {
            ThenInDialog([&](MouseKeyConfigDlg& d) {
                opened = d.Category();
                gesture::Click(*d.GetControl(Dlg::kClose));
            });
        }
        gesture::Click(Selector(kKey4Selector));
        if (f.dialog) {
            EXPECT_EQ(opened, f.type) << f.label;
        } else {
            const auto b = Stored(4);
            ASSERT_TRUE(b) << f.label;
            EXPECT_EQ(b->macro_type, f.type) << f.label;
        }
    }
}

TEST_F(KeyPageGestures, AnEmojiIsAssignedFromTheWindow) {
    ASSERT_TRUE(OpenKeyDialog(FunctionType::Emoji, [](MouseKeyConfigDlg& d) {
        auto* emoji = d.GetControl<EmojiControl>(Dlg::kEmoji);
        const MRect third = emoji->CellRect(2);
        gesture::ClickAt(*emoji, {(third.left + third.right) / 2, (third.top + third.bottom) / 2});
        gesture::Click(*d.GetControl(Dlg::kOk));
    }));
    const auto b = Stored(4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_type, FunctionType::Emoji);
    EXPECT_EQ(b->macro_value, 3);
    EXPECT_EQ(KeySlotSent(4), (std::vector<uint8_t>{0x50, 0x03, 0x00, 0x00}));
}

// A click on the field, left Ctrl alone, OK: no key was captured, so the
// key and its name stay as they were, on the page, in the store and on the
// wire alike.
TEST_F(KeyPageGestures, WithNoKeyCapturedShownStoredAndSentAgree) {
    Bind(4, FunctionType::Key, 0x3E, 3, MakeKeyText(3, u"F5"));
    const std::u16string text = MakeKeyText(3, u"F5");
    ASSERT_TRUE(OpenKeyDialog(FunctionType::Key, [](MouseKeyConfigDlg& d) {
        gesture::Click(*d.GetControl(Dlg::kCapture));
        gesture::Key(Qt::Key_Control);
        gesture::Click(*d.GetControl(Dlg::kOk));
    }));
    const auto b = Stored(4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_value, 0x3E);
    EXPECT_EQ(b->macro_value2, 3);
    EXPECT_EQ(b->macro_desc, text);
    EXPECT_EQ(Selector(kKey4Selector).GetTitle(), text);
    EXPECT_EQ(KeySlotSent(4), (std::vector<uint8_t>{0x10, 0x03, 0x3E, 0x00}));
}

// The capture rule: while the field shows its capture state every key is
// captured; once one is, Tab and Shift+Tab move on, Return ends the capture
// keeping the key, and any other key replaces it. A click on the field or
// Space starts a new capture.
TEST_F(KeyPageGestures, TheLastKeyPressedWhileCapturingCounts) {
    enum Step { kClickField, kF5, kF6, kTab, kBacktab, kEsc, kReturn, kSpace, kCtrl };
    const struct {
        const char* name;
        std::vector<Step> steps;
        int32_t usage;
        int focused; // the control the focus is on afterwards
    } cases[] = {
        {"the second key replaces the first", {kClickField, kF5, kF6, kReturn}, 63, Dlg::kCapture},
        {"Tab is captured first, then moves on", {kClickField, kTab, kTab}, 43, Dlg::kShift},
        {"Esc is a key like any", {kClickField, kEsc, kBacktab}, 41, Dlg::kClose},
        {"Return is captured first", {kClickField, kReturn, kReturn}, 40, Dlg::kCapture},
        {"a click restarts the capture",
         {kClickField, kF5, kClickField, kF6, kTab},
         63,
         Dlg::kShift},
        {"Space restarts it and is not captured",
         {kClickField, kF5, kReturn, kSpace, kF6, kTab},
         63,
         Dlg::kShift},
        {"a modifier alone captures nothing", {kClickField, kCtrl, kF5, kTab}, 62, Dlg::kShift},
        // Reached by the keyboard the field starts a capture with the key
        // pressed on it; before that Tab and Shift+Tab move on.
        {"a key on the focused field is captured", {kF6, kTab}, 63, Dlg::kShift},
        {"Tab and Shift+Tab move on before a capture",
         {kTab, kBacktab, kF5, kTab},
         62,
         Dlg::kShift},
    };
    for (const auto& c : cases) {
        int focused = 0;
        std::u16string shown;
        ASSERT_TRUE(OpenKeyDialog(FunctionType::Key, [&](MouseKeyConfigDlg& d) {
            for (const Step step : c.steps) {
                switch (step) {
                case kClickField:
                    gesture::Click(*d.GetControl(Dlg::kCapture));
                    break;
                case kF5:
                    gesture::Key(Qt::Key_F5);
                    break;
                case kF6:
                    gesture::Key(Qt::Key_F6);
                    break;
                case kTab:
                    gesture::Key(Qt::Key_Tab);
                    break;
                case kBacktab:
                    gesture::Key(Qt::Key_Backtab, Qt::ShiftModifier);
                    break;
                case kEsc:
                    gesture::Key(Qt::Key_Escape);
                    break;
                case kReturn:
                    gesture::Key(Qt::Key_Return);
                    break;
                case kSpace:
                    gesture::Key(Qt::Key_Space);
                    break;
                case kCtrl:
                    gesture::Key(Qt::Key_Control);
                    break;
                }
            }
            for (const int id : {Dlg::kCapture, Dlg::kShift, Dlg::kClose})
                if (d.GetControl(id)->HasFocus())
                    focused = id;
            shown = d.GetControl<MEdit>(Dlg::kCapture)->GetTitle();
            gesture::Click(*d.GetControl(Dlg::kOk));
        }));
        const auto b = Stored(4);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(b->macro_value, c.usage) << c.name;
        EXPECT_EQ(b->macro_desc, std::u16string(KeyName(c.usage))) << c.name;
        EXPECT_EQ(shown, std::u16string(KeyName(c.usage))) << c.name;
        EXPECT_EQ(focused, c.focused) << c.name;
    }
}

// Return and Space press the focused button, Return elsewhere takes OK, Esc
// cancels, and a stored binding is reopened from its selector by keys.
TEST_F(KeyPageGestures, TheDialogWorksFromTheKeyboard) {
    Bind(4, FunctionType::Key, 4, 2, MakeKeyText(2, u"A"));
    const struct {
        const char* name;
        std::function<void(MouseKeyConfigDlg&)> keys;
        bool saved;
    } cases[] = {
        {"Return on OK",
         [](MouseKeyConfigDlg& d) {
             d.GetControl(Dlg::kOk)->SetFocus();
             gesture::Key(Qt::Key_Return);
         },
         true},
        {"Space on OK",
         [](MouseKeyConfigDlg& d) {
             d.GetControl(Dlg::kOk)->SetFocus();
             gesture::Key(Qt::Key_Space);
         },
         true},
        {"Return on a modifier box",
         [](MouseKeyConfigDlg& d) {
             d.GetControl(Dlg::kCtrl)->SetFocus();
             gesture::Key(Qt::Key_Return);
         },
         true},
        {"Return as the dialog opens", [](MouseKeyConfigDlg&) { gesture::Key(Qt::Key_Return); },
         true},
        {"Esc", [](MouseKeyConfigDlg&) { gesture::Key(Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        Bind(4, FunctionType::Key, 4, 2, u"unchanged");
        bool open = false;
        std::u16string name;
        ThenInDialog([&](MouseKeyConfigDlg& d) {
            open = true;
            name = QAccessible::queryAccessibleInterface(d.Widget())
                       ->text(QAccessible::Name)
                       .toStdU16String();
            d.GetControl<CCheckButton>(Dlg::kWin)->SetCheck(true);
            c.keys(d);
        });
        ASSERT_TRUE(gesture::Activate(*host->dialog.Widget()));
        // The selector shows the stored key; its list opens on the item
        // "Keyboard key", which Return chooses again.
        gesture::When([] { return OpenList() != nullptr; }, [] { gesture::Key(Qt::Key_Return); },
                      gesture::ClosePopup);
        Selector(kKey4Selector).SetFocus();
        gesture::Key(Qt::Key_Space);
        EXPECT_TRUE(open) << c.name;
        EXPECT_EQ(name, LookUpText(160)) << c.name;
        EXPECT_FALSE(gesture::ShownWindow(kDialogTitle)) << c.name;
        const auto b = Stored(4);
        ASSERT_TRUE(b) << c.name;
        EXPECT_EQ(b->macro_value2, c.saved ? 2 | 8 : 2) << c.name;
        EXPECT_EQ(b->macro_value, 4) << c.name;
    }
}

// A selector is read with what it shows as its value, its items as list
// items; the open list is a list whose focused row is the item the keys are
// on.
TEST_F(KeyPageGestures, SelectorsAndTheirOpenListSayTheirValue) {
    Bind(4, FunctionType::Key, 4, 2, MakeKeyText(2, u"A"));
    MComboBox& key2 = Selector(64);
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(key2.Widget());
    EXPECT_EQ(combo->text(QAccessible::Value).toStdU16String(), LookUpText(122));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Selector(kKey4Selector).Widget())
                  ->text(QAccessible::Value)
                  .toStdU16String(),
              MakeKeyText(2, u"A"));
    ASSERT_EQ(combo->childCount(), key2.GetCount());
    EXPECT_EQ(combo->child(2)->role(), QAccessible::ListItem);
    EXPECT_TRUE(combo->child(2)->state().selected);
    EXPECT_FALSE(combo->child(1)->state().selected);

    std::u16string focusedRow;
    QString scrollBarName;
    QAccessible::Role listRole = QAccessible::NoRole;
    gesture::When([] { return OpenList() != nullptr; },
                  [&] {
                      scrollBarName = OpenList()->verticalScrollBar()->accessibleName();
                      gesture::Key(Qt::Key_Down);
                      QAccessibleInterface* list =
                          QAccessible::queryAccessibleInterface(OpenList());
                      listRole = list->role();
                      if (QAccessibleInterface* row = list->focusChild()) {
                          focusedRow = row->text(QAccessible::Name).toStdU16String();
                          EXPECT_EQ(row->role(), QAccessible::ListItem);
                          EXPECT_TRUE(row->state().focused);
                      }
                      gesture::Key(Qt::Key_Escape);
                  },
                  gesture::ClosePopup);
    key2.SetFocus();
    gesture::Key(Qt::Key_Space);
    EXPECT_EQ(listRole, QAccessible::List);
    EXPECT_EQ(scrollBarName.toStdU16String(), key2.AccessibleName()); // named for what it scrolls
    EXPECT_EQ(focusedRow, LookUpText(124)) << "the row after Right click";
    EXPECT_EQ(key2.GetCurSel(), 2) << "Esc chose nothing";
}

} // namespace
} // namespace tq::test
