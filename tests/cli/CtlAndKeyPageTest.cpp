// tq2280vxctl's bind and the key page store the same row for the same
// choice: the page's selector and assignment dialog on the offscreen
// platform, the tool on the same store file.
#include "buttons/KeyPage.h"

#include "buttons/KeyPageIds.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "cli/CtlSession.h"
#include "platform/Folders.h"
#include "store/DataStore.h"
#include "support/FakePageHost.h"
#include "support/TempHome.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tq::test {
namespace {

using namespace Tessel;
namespace Dlg = KeyDialogId;

// Positions in the selectors' list.
constexpr int kItemDpiUp = 8;
constexpr int kItemKey = 14;
constexpr int kItemMacro = 15;
constexpr int kItemDisabled = 16;
constexpr int kItemMultimedia = 17;
constexpr int kItemShortcut = 18;

class CtlAndKeyPage : public TempHome {
protected:
    void SetUp() override {
        EnsureApp();
        TempHome::SetUp();
        ASSERT_EQ(Tool({"show"}).exitCode, kCtlDone); // makes the store
        ASSERT_TRUE(store.OpenStore(DataFolder(), u"TQ2280VX"));
        // Added before the page is built because the macro case relies on it: the tool finds the
        // macro by the name "fire", while the dialog is just confirmed with what it offers.
        ASSERT_GT(store.AddMacro(u"fire"), 0);
        host = std::make_unique<FakePageHost>();
        ASSERT_TRUE(host->Open());
        page = std::make_unique<KeyPage>(*host, store);
        host->dialog.page = page.get();
        auto* layout = host->dialog.Create<MTabLayout>(46, {1, 110, 1120, 730});
        page->Build(*layout);
        page->Layout(1121, 730, 1.0f);
        page->Refresh();
    }
    void TearDown() override {
        // The setter is static, so actions left from a failed case would outlive this fixture, and
        // some of them hold references to the test body's locals.
        MouseKeyConfigDlg::SetNextUserActions(nullptr);
        // The page goes first because it was constructed on *host and store; the store is closed
        // only after both are gone.
        page.reset();
        host.reset();
        (void)store.CloseStore();
        TempHome::TearDown();
    }

    static CtlRunResult Tool(const std::vector<std::string>& args) {
        // The empty environment passes no simulated mouse or clock, so the cases stick to commands
        // that work on the store and leave out apply.
        return RunCtl(ParseCtlArguments(args), {});
    }
    // The row of the key, removed again for the next choice.
    ButtonBinding Take(int32_t keyCode) {
        // Reads the row before wiping profile 1, so a second call for the same key succeeds only
        // if something stored a new row in between. The refresh follows because the rows were
        // deleted behind the page's back.
        ButtonBinding binding;
        EXPECT_TRUE(store.GetBinding(1, keyCode, binding)) << "key " << keyCode;
        (void)store.DeleteProfileBindings(1);
        page->Refresh();
        return binding;
    }

    DataStore store;
    std::unique_ptr<FakePageHost> host;
    std::unique_ptr<KeyPage> page;
};

TEST_F(CtlAndKeyPage, BindStoresWhatThePageStores) {
    const auto ok = [](MouseKeyConfigDlg& d) { d.DispatchNotify(Dlg::kOk, kNotifyClick, 0); };
    const auto value = [&](int32_t data) {
        // Copies data and ok, since the returned function runs after this call has ended.
        return [=](MouseKeyConfigDlg& d) {
            d.GetControl<MComboBox>(Dlg::kValueList)->SelectData(data);
            ok(d);
        };
    };
    // bind takes the button number as the window shows it, keyCode is the store's: button 8 is
    // looked up as key 6.
    const struct {
        int selector;
        int item;
        std::function<void(MouseKeyConfigDlg&)> actions;
        std::vector<std::string> bind;
        int32_t keyCode;
    } cases[] = {
        {68, kItemDpiUp, {}, {"bind", "4", "dpi-up"}, 4},
        {70, kItemDisabled, {}, {"bind", "5", "disabled"}, 5},
        {70, kItemMultimedia, value(6), {"bind", "5", "media", "volume-up"}, 5},
        {66, kItemShortcut, value(11), {"bind", "3", "shortcut", "copy"}, 3},
        {76, kItemMacro, ok, {"bind", "8", "macro", "fire"}, 6},
        {68,
         kItemKey,
         [&](MouseKeyConfigDlg& d) {
             d.DispatchNotify(Dlg::kCapture, kNotifyEditBegin, 0);
             host->Press(116, u"F5");
             d.DispatchNotify(Dlg::kCapture, kNotifyEditEnd, 0);
             // Shift is ticked before Ctrl while the tool is given ctrl+shift+f5; the rows must
             // still agree, down to the order of names in macro_desc.
             d.GetControl<CCheckButton>(Dlg::kShift)->Click();
             d.GetControl<CCheckButton>(Dlg::kCtrl)->Click();
             ok(d);
         },
         {"bind", "4", "key", "ctrl+shift+f5"},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bind));
        // Set before Choose, which may open the dialog at once; a case with {} supplies no
        // actions.
        MouseKeyConfigDlg::SetNextUserActions(c.actions);
        host->dialog.GetControl<MComboBox>(c.selector)->Choose(c.item);
        const ButtonBinding fromPage = Take(c.keyCode);
        const CtlRunResult run = Tool(c.bind);
        ASSERT_EQ(run.exitCode, kCtlDone) << run.err;
        const ButtonBinding fromTool = Take(c.keyCode);
        // Profile and key need no check here, as Take already looked the row up by them.
        EXPECT_EQ(fromTool.macro_type, fromPage.macro_type);
        EXPECT_EQ(fromTool.macro_value, fromPage.macro_value);
        EXPECT_EQ(fromTool.macro_value2, fromPage.macro_value2);
        EXPECT_EQ(fromTool.macro_desc, fromPage.macro_desc);
    }
}

} // namespace
} // namespace tq::test
