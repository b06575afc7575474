// The key page and the assignment dialog on the offscreen platform, against
// a real store file; what reaches the mouse is read from the simulated
// mouse's wire.
#include "buttons/KeyPage.h"

#include "buttons/KeyPageIds.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "device/DeviceCommands.h"
#include "device/DeviceLink.h"
#include "device/QuietListener.h"
#include "device/sim/SimulatedMouse.h"
#include "files/ProfileFile.h"
#include "i18n/Language.h"
#include "mouse/ButtonTestSupport.h"
#include "mouse/EmojiTable.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "support/FakePageHost.h"
#include "support/TempFolder.h"
#include "support/TestClock.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/EmojiControl.h"
#include "ui/FileDialog.h"
#include "ui/MouseCtrl.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

namespace tq::test {
namespace {

using namespace Tessel;
namespace Dlg = KeyDialogId;

// The selector list positions of some functions.
constexpr int kItemForward = 3;
// Positions count from 0 in a selector's list of 20. Choosing 14, 15, 17 or 18 opens the dialog in
// category 22, 23, 25 or 26, so the category is the position plus 8.
constexpr int kItemKey = 14;
constexpr int kItemMacro = 15;
constexpr int kItemMultimedia = 17;
constexpr int kItemShortcut = 18;

// Each test works on a store, host and page made anew. Input comes in as notifications, as calls
// on the controls or through the host's Press, not with the pointer, and the results are read from
// the controls, the store and what the fake host has recorded.
class KeyPageTest : public StoreInTempFolder {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget, so this precedes the host and
        // its dialog.
        EnsureApp();
        StoreInTempFolder::SetUp();
        (void)store.RefreshProfileList({});
        host = std::make_unique<FakePageHost>();
        ASSERT_TRUE(host->Open());
        page = std::make_unique<KeyPage>(*host, store);
        // The dialog gets a plain pointer while the fixture keeps ownership, so the page has to
        // live as long as notifications can reach it.
        host->dialog.page = page.get();
        auto* layout = host->dialog.Create<MTabLayout>(46, {1, 110, 1120, 730});
        page->Build(*layout);
        page->Layout(1121, 730, 1.0f);
        // Build and Layout only set up the controls; the tests rely on this refresh to have the
        // stored profile shown before they start.
        page->Refresh();
    }
    void TearDown() override {
        // The actions are static and outlive a test. Left over from a dialog that never opened,
        // they would run in a later test with references to locals that are gone.
        MouseKeyConfigDlg::SetNextUserActions(nullptr);
        // The page was built on the host and on controls inside the host's dialog, so it goes
        // first.
        page.reset();
        host.reset();
        StoreInTempFolder::TearDown();
    }

    MComboBox& Selector(int id) { return *host->dialog.GetControl<MComboBox>(id); }
    MouseCtrl& Mouse() { return *host->dialog.GetControl<MouseCtrl>(KeyPageId::kMouseCallouts); }
    // Chooses an item of a selector with the dialog's user acting first.
    void Choose(int selector, int item, std::function<void(MouseKeyConfigDlg&)> actions = {}) {
        // The actions have to be in place before the choice, because the dialog opens and closes
        // within Choose: once it returns, a test can read the store. For items stored without a
        // dialog the actions stay empty.
        MouseKeyConfigDlg::SetNextUserActions(std::move(actions));
        Selector(selector).Choose(item);
    }
    // Writes to the store behind the page's back. A test that looks at the controls afterwards
    // calls ShowBindings or Refresh first; a dialog opened later reads the store itself. A result
    // of 0 from SaveBinding means nothing was saved.
    void Bind(int32_t key, int32_t type, int32_t value, int32_t value2, std::u16string desc) {
        ButtonBinding b;
        b.profile = 1;
        b.key_code = key;
        b.macro_type = type;
        b.macro_value = value;
        b.macro_value2 = value2;
        b.macro_desc = std::move(desc);
        ASSERT_NE(store.SaveBinding(b), 0);
    }
    // Reads the store, not the page. An empty result means profile 1 holds no binding for the key,
    // which is how a button that keeps its default looks.
    std::optional<ButtonBinding> Stored(int32_t key) {
        ButtonBinding b;
        if (!store.GetBinding(1, key, b)) {
            return std::nullopt;
        }
        return b;
    }
    // Sends the click notification straight to the dialog, so neither focus nor pointer position
    // plays a part.
    static void Click(MouseKeyConfigDlg& d, int id) { d.DispatchNotify(id, kNotifyClick, 0); }

    std::unique_ptr<FakePageHost> host;
    std::unique_ptr<KeyPage> page;
};

TEST_F(KeyPageTest, SelectorsStartWithEachKeysDefault) {
    // In the order of kRows, as list positions. The second and third are crossed: selector 64
    // starts on right click at position 2, selector 66 on middle click at position 1.
    const int defaults[] = {0, 2, 1, 3, 4, 5, 6, 7};
    for (size_t i = 0; i < KeyPageId::kRows.size(); ++i) {
        MComboBox& selector = Selector(KeyPageId::kRows[i].selector);
        EXPECT_EQ(selector.GetCount(), 20);
        EXPECT_EQ(selector.GetCurSel(), defaults[i]) << i;
    }
    EXPECT_FALSE(Selector(62).IsEnabled()) << "the left button is locked in a new profile";
    EXPECT_EQ(Mouse().GetCount(), 6);
    EXPECT_EQ(Mouse().GetSelectItem(), 0);
    EXPECT_EQ(Mouse().GetItemCaption(5), u"Button 8");
    EXPECT_EQ(Mouse().GetCalloutText(5), LookUpText(90)) << "callout of key 6 shows index 7";
}

// Every control a user acts on, on the page and in the dialog of each
// category, has a name a screen reader can read.
TEST_F(KeyPageTest, EveryControlActedOnHasAName) {
    // Returns the IDs rather than a yes or no, so that a failed comparison with the empty list
    // prints which controls lack a name.
    const auto unnamed = [](MDialog& dialog) {
        std::vector<int> ids;
        for (MControl* control : dialog.Controls()) {
            // A hidden control (the category holder) is neither a Tab stop
            // nor read.
            if (control->IsVisible() && control->TakesFocus() &&
                control->AccessibleName().empty()) {
                ids.push_back(control->GetID());
            }
        }
        return ids;
    };
    EXPECT_EQ(unnamed(host->dialog), std::vector<int>{});
    EXPECT_EQ(Selector(76).AccessibleName(), u"Button 8") << "as its label and callout say";
    // The categories that have a dialog. 24 is left out because its function is stored straight
    // from the selector.
    for (const int32_t category : {22, 23, 25, 26, 27}) {
        MouseKeyConfigDlg dialog(*host, store, 1, 4, category);
        // Runs inside Open below, so the reference to category is still good. No button is
        // clicked, hence the result of Open is of no interest.
        MouseKeyConfigDlg::SetNextUserActions(
            [&](MouseKeyConfigDlg& d) { EXPECT_EQ(unnamed(d), std::vector<int>{}) << category; });
        (void)dialog.Open();
    }
}

TEST_F(KeyPageTest, ForwardOnKey4) {
    Choose(68, kItemForward);
    const auto b = Stored(4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_type, 5);
    EXPECT_EQ(b->macro_value, 1);
    // The description holds the label's number as text, not the word itself. The callout looks it
    // up, so the stored binding does not depend on the language.
    EXPECT_EQ(b->macro_desc, u"124");
    EXPECT_EQ(Mouse().GetItemText(3), LookUpText(124));
    EXPECT_EQ(page->SelectedKey(), 4);
}

TEST_F(KeyPageTest, StoredShiftAShowsAndSurvivesTheDialog) {
    // Type 22 is a key: 4 is the usage of A and 2 the modifier bit of Shift. The two travel in
    // separate fields and only the description joins them.
    Bind(4, 22, 4, 2, u"Shift + A");
    page->ShowBindings();
    EXPECT_EQ(Selector(68).GetTitle(), u"Shift + A");
    EXPECT_EQ(Mouse().GetItemText(3), u"Shift + A");
    // Expectations inside the actions prove nothing if the dialog never opens. This flag turns
    // true only when they ran and the boxes were right.
    bool checked = false;
    Choose(68, kItemKey, [&](MouseKeyConfigDlg& d) {
        // The field shows the bare key, as the modifiers have boxes of their own. OK then joins
        // both again, giving the same 4 and 2 as before.
        EXPECT_EQ(d.GetControl<MEdit>(Dlg::kCapture)->GetTitle(), u"A");
        checked = d.GetControl<CCheckButton>(Dlg::kShift)->GetCheck() &&
                  !d.GetControl<CCheckButton>(Dlg::kCtrl)->GetCheck();
        Click(d, Dlg::kOk);
    });
    EXPECT_TRUE(checked);
    const auto b = Stored(4);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_value, 4);
    EXPECT_EQ(b->macro_value2, 2);
    EXPECT_EQ(Selector(68).GetTitle(), u"Shift + A");
}

TEST_F(KeyPageTest, KeyCaptureTakesKeysNotModifiers) {
    bool registered = false;
    Choose(70, kItemKey, [&](MouseKeyConfigDlg& d) {
        // Beginning to edit makes the dialog the host's key sink. Until then Press has no listener
        // here.
        d.DispatchNotify(Dlg::kCapture, kNotifyEditBegin, 0);
        registered = host->sink == &d;
        host->Press(162, u"LCtrl"); // alone: nothing
        EXPECT_EQ(d.CapturedKey(), 0);
        EXPECT_EQ(d.GetControl<MEdit>(Dlg::kCapture)->GetTitle(), u"");
        host->Press(108, u"REnter");
        // A modifier pressed after the key neither replaces it nor is added to it: the stored
        // modifiers below are 1, the Ctrl box alone, with nothing from the right Alt.
        host->Press(165, u"RAlt");
        d.DispatchNotify(Dlg::kCapture, kNotifyEditEnd, 0);
        EXPECT_EQ(host->sink, nullptr) << "editing ended releases the reader";
        host->Press(65, u"A"); // heard by nobody now
        d.GetControl<CCheckButton>(Dlg::kCtrl)->Click();
        Click(d, Dlg::kOk);
    });
    EXPECT_TRUE(registered);
    const auto b = Stored(5);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_type, 22);
    // The code heard and the usage stored are different numbers: Press gave 108 and the store
    // holds 88. In the same way 65 becomes 4 for A, and 112 becomes 58 for F1.
    EXPECT_EQ(b->macro_value, 88);
    EXPECT_EQ(b->macro_value2, 1);
    EXPECT_EQ(b->macro_desc, u"Ctrl + REnter");
}

TEST_F(KeyPageTest, LeftCtrlAloneAndOkChangeNothingStored) {
    Choose(70, kItemKey, [&](MouseKeyConfigDlg& d) {
        // No kNotifyEditEnd follows in this test, so it is the closing of the dialog that has to
        // let go of the reader.
        d.DispatchNotify(Dlg::kCapture, kNotifyEditBegin, 0);
        host->Press(162, u"LCtrl");
        Click(d, Dlg::kOk);
    });
    EXPECT_FALSE(Stored(5)) << "no key and no modifier: the button keeps its default";
    EXPECT_EQ(host->sink, nullptr) << "closing the dialog releases the reader";
}

TEST_F(KeyPageTest, BindingOfKey6ShowsOnSelector76AndCallout7) {
    Bind(6, 24, 1, 0, u"162");
    Bind(9, 24, 1, 0, u"162"); // no selector: changes nothing
    page->ShowBindings();
    EXPECT_EQ(Selector(76).GetTitle(), LookUpText(162));
    // Two ways of counting meet here: item texts are indexed by button, where key 6 has index 7,
    // while callouts are counted by their place from 0 to 5, where it has the last. Key 4 has item
    // index 3.
    EXPECT_EQ(Mouse().GetItemText(7), LookUpText(162));
    EXPECT_EQ(Mouse().GetCalloutText(5), LookUpText(162));
    // Selector 74 belongs to key 8. It still shows its default, so the binding of key 6 went to
    // its own selector and not to the neighbour.
    EXPECT_EQ(Selector(74).GetTitle(), LookUpText(128));
}

TEST_F(KeyPageTest, RestoreDefaults) {
    Bind(2, 24, 1, 0, u"162");
    // A value other than the default of 800, so that reading 800 at the end proves a restore.
    store.SetConfigText(1, ConfigKey::dpi_group0_value, u"1500");
    // One answer for the first click, which must leave everything alone. None is set for the
    // second click, which goes ahead and restores.
    host->answers = {2};
    page->OnNotify(KeyPageId::kRestoreDefaults, kNotifyClick, 0);
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, WithPointerDefaultsNote(LookUpText(200)));
    EXPECT_NE(host->messages[0].text.find(u"pointer speed"), std::u16string::npos);
    EXPECT_EQ(host->messages[0].title, LookUpText(201));
    EXPECT_EQ(host->messages[0].kind, 4);
    EXPECT_TRUE(Stored(2)) << "answered 2: nothing changes";
    EXPECT_TRUE(host->waited.empty());

    bool refreshed = false;
    page->SetDefaultsRestoredHandler([&] { refreshed = true; });
    (void)store.SetConfigText(1, ConfigKey::button_respondtime, u"15");
    (void)store.SetConfigText(1, ConfigKey::leftbtn_lock, u"0");
    // Brings the changed response time and the lifted lock onto the page. Without it the selector
    // would still be locked from the start, and finding it locked after the restore would prove
    // nothing.
    page->Refresh();
    ASSERT_TRUE(Selector(62).IsEnabled());
    page->OnNotify(KeyPageId::kRestoreDefaults, kNotifyClick, 0);
    EXPECT_FALSE(Stored(2));
    // The test calls no Refresh after the click: the page itself has to show the restored values.
    EXPECT_EQ(host->dialog.GetControl<MControlFont>(kResponseTime)->GetTitle(), u"8");
    EXPECT_FALSE(Selector(62).IsEnabled()) << "the default lock is on again";
    EXPECT_EQ(Selector(64).GetTitle(), LookUpText(122)) << "key 2 back to right click";
    std::u16string value;
    ASSERT_TRUE(store.ConfigText(1, ConfigKey::dpi_group0_value, value));
    EXPECT_EQ(value, u"800");
    ASSERT_TRUE(store.ConfigText(1, ConfigKey::report_rate, value));
    EXPECT_EQ(value, u"4");
    EXPECT_TRUE(refreshed);
    // The only task of both clicks: the refused one started none, and the restore sends the
    // defaults to the mouse as a task the page waits for.
    EXPECT_EQ(host->waited, std::vector<DeviceTask>{DeviceTask::WriteDefaults});
    EXPECT_EQ(page->SelectedKey(), 0);
}

// The page does no device work itself; it hands the host a task to wait for, and the list keeps
// the order of the clicks.
TEST_F(KeyPageTest, WriteAndReadButtonsRunTheirTasks) {
    page->OnNotify(kWriteButton, kNotifyClick, 0);
    page->OnNotify(kReadButton, kNotifyClick, 0);
    EXPECT_EQ(host->waited, (std::vector<DeviceTask>{DeviceTask::ApplyAll, DeviceTask::ReadAll}));
}

TEST_F(KeyPageTest, MacroCategoryListsStoredMacrosLocalized) {
    // AddMacro returns the macro's ID. The list carries it as the data of its row, and that ID,
    // not the row's position, ends up in macro_value.
    const int32_t first = store.AddMacro(u"Fire");
    const int32_t second = store.AddMacro(u"Custom 3");
    std::vector<std::u16string> texts;
    Choose(64, kItemMacro, [&](MouseKeyConfigDlg& d) {
        auto* list = d.GetControl<MComboBox>(Dlg::kValueList);
        for (int i = 0; i < list->GetCount(); ++i) {
            texts.push_back(list->GetItemText(i));
        }
        EXPECT_EQ(list->GetCurData(), first);
        EXPECT_FALSE(d.GetControl(Dlg::kCapture)->IsVisible());
        EXPECT_EQ(d.GetControl<MText>(Dlg::kTitle)->GetTitle(), LookUpText(161));
        list->Choose(1);
        Click(d, Dlg::kOk);
    });
    // A name of the form "Custom 3" is shown with its word in the current language and its number
    // kept; a name like "Fire" is shown as stored.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Fire", LookUpText(351) + u" 3"}));
    const auto b = Stored(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_type, 23);
    EXPECT_EQ(b->macro_value, second);
}

TEST_F(KeyPageTest, ValueListsOfMultimediaAndShortcuts) {
    struct Case {
        int item;
        int32_t type;
        int count;
        int32_t firstValue;
        int choose;
        int32_t storedValue;
    };
    // The stored value is the data of the row, not its position. Multimedia starts at 2, and
    // position 6 holds 8; among the shortcuts position 0 holds 1 but position 4 holds 4, so the
    // value cannot be worked out from the position.
    const Case cases[] = {{kItemMultimedia, 25, 7, 2, 6, 8}, {kItemShortcut, 26, 12, 1, 4, 4}};
    // Both cases use key 3, so the second also shows that a new function replaces the stored one.
    for (const Case& c : cases) {
        Choose(66, c.item, [&](MouseKeyConfigDlg& d) {
            auto* list = d.GetControl<MComboBox>(Dlg::kValueList);
            EXPECT_EQ(list->GetCount(), c.count);
            EXPECT_EQ(list->GetCurData(), c.firstValue);
            list->Choose(c.choose);
            Click(d, Dlg::kOk);
        });
        const auto b = Stored(3);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->macro_type, c.type);
        EXPECT_EQ(b->macro_value, c.storedValue);
    }
}

TEST_F(KeyPageTest, EmojiCategorySelectsTheStoredEmoji) {
    // Emoji numbers start at 1 and the control's items at 0: the stored 26 has to select item 25,
    // and choosing item 0 stores 1.
    Bind(2, 27, 26, 0, u"流汗");
    int selected = -1;
    std::u16string title;
    MouseKeyConfigDlg dialog(*host, store, 1, 2, 27);
    MouseKeyConfigDlg::SetNextUserActions([&](MouseKeyConfigDlg& d) {
        auto* emoji = d.GetControl<EmojiControl>(Dlg::kEmoji);
        selected = emoji->GetSelectItem();
        title = d.GetControl<MText>(Dlg::kTitle)->GetTitle();
        EXPECT_EQ(emoji->GetCount(), 109);
        EXPECT_EQ(d.GetClientRect().Width(), 600);
        EXPECT_EQ(d.GetClientRect().Height(), 650);
        emoji->SetSelectItem(0);
        Click(d, Dlg::kOk);
    });
    EXPECT_EQ(dialog.Open(), kDoOK);
    EXPECT_EQ(selected, 25);
    EXPECT_EQ(title, u"Emoji");
    const auto b = Stored(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_value, 1);
    // The name changes together with the number; the old one must not stay behind with the new
    // value.
    EXPECT_EQ(b->macro_desc, u"微笑");
}

TEST_F(KeyPageTest, CloseSavesNothing) {
    Bind(3, 25, 2, 0, u"179");
    Choose(66, kItemShortcut, [&](MouseKeyConfigDlg& d) {
        EXPECT_EQ(d.GetClientRect().Width(), 400);
        EXPECT_EQ(d.GetClientRect().Height(), 260);
        // Changes the value before closing, so that there is something to discard. By then the
        // selector has moved to the shortcut item as well, though the store still holds type 25.
        d.GetControl<MComboBox>(Dlg::kValueList)->Choose(3);
        Click(d, Dlg::kClose);
    });
    const auto b = Stored(3);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->macro_type, 25);
    EXPECT_EQ(b->macro_value, 2);
    EXPECT_EQ(Selector(66).GetTitle(), LookUpText(179))
        << "the page shows the stored binding again";
}

class ProfileFilesOnThePage : public KeyPageTest {
protected:
    // Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty
    // string, so the test makes sure both files were written before it compares them.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(ProfileFilesOnThePage, ImportAndExportThroughTheFileDialogs) {
    Bind(4, 24, 1, 0, u"162");
    const TempFolder files("tq-keypage");
    const std::filesystem::path file = files.path() / "profile.xml";
    // Answers the next file dialog only, so a path is set again before each click. An empty path
    // stands for cancelling.
    SetNextFileDialogAnswer(file.u16string());
    page->OnNotify(KeyPageId::kExport, kNotifyClick, 0);
    EXPECT_TRUE(host->messages.empty());
    ASSERT_TRUE(std::filesystem::exists(file));
    // The command-line export calls the same function: the same bytes.
    const std::filesystem::path plain = file.string() + "-plain";
    ASSERT_TRUE(ExportProfile(store, 1, plain));
    const std::string written = ReadBytes(file);
    EXPECT_EQ(written, ReadBytes(plain));
    EXPECT_NE(written.find("<profileinfo name=\"" + ToUtf8(LookUpText(800)) + "\">"),
              std::string::npos);

    (void)store.DeleteProfileBindings(1);
    // The bindings are gone from the store at this point, so finding key 4 afterwards shows that
    // it came from the file.
    SetNextFileDialogAnswer(file.u16string());
    page->OnNotify(KeyPageId::kImport, kNotifyClick, 0);
    EXPECT_TRUE(host->messages.empty()) << "a successful import stays silent";
    EXPECT_EQ(host->queued, std::vector<DeviceTask>{DeviceTask::ProfileSwitched});
    EXPECT_TRUE(Stored(4));

    // Well-formed XML with the wrong root element. The temporary stream closes at the end of this
    // statement, so the text is on disk before the import reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<macro/>";
    SetNextFileDialogAnswer(file.u16string());
    page->OnNotify(KeyPageId::kImport, kNotifyClick, 0);
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, LookUpText(770));
    // Still the one task from the successful import: a refused file must not make the mouse follow
    // a profile switch.
    EXPECT_EQ(host->queued.size(), 1u);

    // The path runs through a regular file as if it were a folder, so it cannot be created,
    // whatever rights the user has.
    SetNextFileDialogAnswer((file / "no" / "such.xml").u16string());
    page->OnNotify(KeyPageId::kExport, kNotifyClick, 0);
    ASSERT_EQ(host->messages.size(), 2u);
    EXPECT_EQ(host->messages[1].text, LookUpText(771));

    SetNextFileDialogAnswer(u""); // cancelled: nothing at all
    page->OnNotify(KeyPageId::kImport, kNotifyClick, 0);
    EXPECT_EQ(host->messages.size(), 2u);
}

// The key table of profile 1 as the apply writes it to the simulated mouse,
// read back from the wire (report ID dropped: slot j at bytes 8 + 4j).
std::vector<uint8_t> WrittenKeyTable(DataStore& store) {
    TestClock clock;
    auto mouse = std::make_shared<SimulatedMouse>(clock);
    mouse->Plug(SimInterface::Wired);
    DeviceLink link(mouse, clock);
    link.SetActiveType(101);
    link.Refresh({{SimulatedMouse::kVendorId, 0x000A, u"", 101, 0}});
    QuietListener window;
    DeviceCommands commands(link, store, window);
    // Drops what connecting has logged, leaving only the traffic of WriteKeyTables to search.
    mouse->ClearIoLog();
    commands.WriteKeyTables();
    for (const SimIoEvent& e : mouse->IoLog()) {
        // The size is tested first, which makes the bytes indexed after it certain to exist: 65 is
        // the report ID plus 64 bytes.
        if (e.kind == SimIoEvent::Kind::Write && e.bytes.size() == 65 && e.bytes[2] == 0x09 &&
            e.bytes[8] == 0) { // write key table, profile slot 0
            return {e.bytes.begin() + 1, e.bytes.end()};
        }
    }
    // Nothing matched. Callers check for an empty table before they take a slot from it.
    return {};
}

// Needs a full table, as it does not check the range. Slot 4, for example, is bytes 24 to 27.
std::vector<uint8_t> Slot(const std::vector<uint8_t>& table, int slot) {
    const auto at = table.begin() + 8 + 4 * slot;
    return {at, at + 4};
}

TEST_F(KeyPageTest, AssignmentReachesTheMouseWire) {
    Choose(68, kItemKey, [&](MouseKeyConfigDlg& d) {
        d.DispatchNotify(Dlg::kCapture, kNotifyEditBegin, 0);
        host->Press(65, u"A");
        d.GetControl<CCheckButton>(Dlg::kShift)->Click();
        Click(d, Dlg::kOk);
    });
    const std::vector<uint8_t> table = WrittenKeyTable(store);
    ASSERT_FALSE(table.empty());
    // Key 4 travels in slot 4: Shift (bit 2) with usage 4.
    EXPECT_EQ(Slot(table, 4), (std::vector<uint8_t>{0x10, 0x02, 0x04, 0x00}));
    // Nothing was stored for the left button, yet its slot is filled: the table carries the
    // default of a button without a binding.
    EXPECT_EQ(Slot(table, 0), (std::vector<uint8_t>{0x20, 0x01, 0x00, 0x00}));
}

// Every button reassigned from its selector (the dialog for the key and
// the multimedia function) reaches its slot of the key table.
TEST_F(KeyPageTest, EveryButtonReachesItsSlot) {
    (void)store.SetConfigText(1, ConfigKey::leftbtn_lock, u"0");
    // A new profile locks the left button and disables its selector; the page has to take up the
    // lifted lock before key 1 can be reassigned.
    page->Refresh();
    const auto volumeUp = [&](MouseKeyConfigDlg& d) {
        // Picks the row by its value, not its position. The value 6 goes out as 0xE9 in the slot.
        d.GetControl<MComboBox>(Dlg::kValueList)->SelectData(6);
        Click(d, Dlg::kOk);
    };
    const auto ctrlF1 = [&](MouseKeyConfigDlg& d) {
        d.DispatchNotify(Dlg::kCapture, kNotifyEditBegin, 0);
        host->Press(112, u"F1");
        d.GetControl<CCheckButton>(Dlg::kCtrl)->Click();
        Click(d, Dlg::kOk);
    };
    // The dialog member is empty for functions the selector stores directly.
    struct Case {
        int selector;
        int item;
        std::function<void(MouseKeyConfigDlg&)> dialog;
        int slot;
        std::vector<uint8_t> bytes;
    };
    // The slot is the key number minus 1, except that keys 4 and 5 trade places: key 4 travels in
    // slot 4 and key 5 in slot 3.
    const Case cases[] = {
        {62, 8, {}, 0, {0xF0, 0x01, 0x01, 0x00}},                     // key 1: DPI up
        {64, 1, {}, 1, {0x20, 0x04, 0x00, 0x00}},                     // key 2: middle click
        {66, kItemMultimedia, volumeUp, 2, {0x30, 0xE9, 0x00, 0x00}}, // key 3
        {68, kItemKey, ctrlF1, 4, {0x10, 0x01, 0x3A, 0x00}},          // key 4: Ctrl + F1
        {70, 5, {}, 3, {0x21, 0x38, 0x01, 0x00}},                     // key 5: wheel up
        {72, 0, {}, 6, {0x20, 0x01, 0x00, 0x00}},                     // key 7: left click
        {74, 10, {}, 7, {0xF0, 0x01, 0x03, 0x00}},                    // key 8: DPI cycle
        {76, 4, {}, 5, {0x20, 0x08, 0x00, 0x00}},                     // key 6: backward
    };
    // All assignments are made before the table is written once, so one that disturbs another
    // button's binding would show up below.
    for (const Case& c : cases) {
        Choose(c.selector, c.item, c.dialog);
    }
    const std::vector<uint8_t> table = WrittenKeyTable(store);
    ASSERT_FALSE(table.empty());
    for (const Case& c : cases) {
        EXPECT_EQ(Slot(table, c.slot), c.bytes) << "selector " << c.selector;
    }
}

TEST_F(KeyPageTest, ResponseTimeBoxLimitsWhenEditingEnds) {
    auto* edit = host->dialog.GetControl<NumberEdit>(kResponseTime);
    EXPECT_EQ(edit->GetTitle(), u"8");
    edit->SetTitle(u"45");
    // The limit is applied when editing ends: 45 is brought down to 20, and both the box and the
    // store get the limited number.
    page->OnNotify(kResponseTime, kNotifyEditEnd, 0);
    EXPECT_EQ(edit->GetTitle(), u"20");
    std::u16string value;
    ASSERT_TRUE(store.ConfigText(1, ConfigKey::button_respondtime, value));
    EXPECT_EQ(value, u"20");
}

// Every emoji has a picture of its own in the system's colour emoji font.
TEST(EmojiPictures, EachNumberDrawsADistinctGlyphOfTheColourFont) {
    EnsureApp();
    const QString family = QString::fromUtf16(
        EmojiControl::kEmojiFont.data(), static_cast<qsizetype>(EmojiControl::kEmojiFont.size()));
    // Qt quietly substitutes another font for a missing family, and the glyph checks below would
    // then be about the wrong font.
    ASSERT_TRUE(QFontDatabase::families().contains(family))
        << "the colour emoji font is not installed (scripts/install-deps.sh)";
    const QFontMetrics metrics{QFont(family)};
    // Holds views, not copies, so it counts on the text behind EmojiGlyph staying in place from
    // one call to the next.
    std::set<std::u16string_view> seen;
    for (int n = 1; n <= kEmojiCount; ++n) {
        const std::u16string_view glyph = EmojiGlyph(n);
        ASSERT_FALSE(glyph.empty()) << n;
        EXPECT_TRUE(seen.insert(glyph).second) << n << " repeats another number's picture";
        const QString text = QString::fromUtf16(glyph.data(), static_cast<qsizetype>(glyph.size()));
        // toUcs4 joins surrogate pairs, so a character outside the 16-bit range is looked up
        // whole. Only the first code point is checked, and the assertion above guarantees there is
        // one.
        EXPECT_TRUE(metrics.inFontUcs4(text.toUcs4().front())) << n;
    }
    // Just outside both ends of the range 1 to 109: such numbers give an empty text.
    EXPECT_TRUE(EmojiGlyph(0).empty());
    EXPECT_TRUE(EmojiGlyph(110).empty());
}

} // namespace
} // namespace tq::test
