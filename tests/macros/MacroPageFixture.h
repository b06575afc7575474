// The macro page in an offscreen dialog of the window's size, over a real
// store in a temp folder, with a host that records its message boxes, hands
// the page's input sink to the test and keeps virtual time.
#pragma once

#include "device/DeviceFixture.h"
#include "macros/MacroIds.h"
#include "macros/MacroPage.h"
#include "platform/Clock.h"
#include "store/DataStore.h"
#include "support/FakePageHost.h"
#include "support/TestClock.h"
#include "ui/ButtonControls.h"
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/MacroList.h"
#include "ui/MenuWnd.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq::test {

class MacroPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApp();
        host.systemWide = true; // as on X11
        OpenFreshStore(store, folder);
        ASSERT_TRUE(dialog.Create(nullptr, u"macros", Tessel::kStylePopup, 0, {0, 0, 1121, 780}));
        tabs = dialog.Create<Tessel::MTabCtrl>(kTabControl, {20, 40, 380, 100});
        container = dialog.Create<Tessel::MTabLayout>(48, {1, 110, 1120, 730});
        BuildPage();
        dialog.ShowWindow(Tessel::kShowNormal);
    }
    void TearDown() override { dialog.page = nullptr; }
    void BuildPage() {
        page.Build(*container);
        page.Layout(1121, 780, 1.0f);
        dialog.page = &page;
        page.ApplyLanguage();
    }

    template <class T = Tessel::MControl> T* Get(int id) { return dialog.GetControl<T>(id); }
    Tessel::MacroList& List() { return *Get<Tessel::MacroList>(macro_ids::kMacroList); }
    Tessel::CRecordList& Steps() { return *Get<Tessel::CRecordList>(macro_ids::kEventList); }
    void Click(int id) { Get<Tessel::MButton>(id)->Click(); }
    void ChooseStep(int position) { Steps().Choose(position); }
    void EndEdit(int id, std::u16string_view text) {
        auto* edit = Get<Tessel::MEdit>(id);
        edit->EditStarted(); // an edit reports its end only after a start
        edit->SetTitle(text);
        edit->EditEnded();
    }
    enum class Menu { Macro, Event, Insert };
    // The menu item chosen through the menu and its posted message.
    void ChooseMenuItem(int item, Menu menu) {
        Tessel::MenuWnd::SetNextAnswer(item);
        if (menu == Menu::Insert)
            Click(macro_ids::kInsertButton);
        else
            page.OnNotify(menu == Menu::Macro ? macro_ids::kMacroList : macro_ids::kEventList,
                          Tessel::kNotifyContextMenu, 0);
        QCoreApplication::processEvents();
    }

    std::vector<std::u16string> StepTexts() {
        std::vector<std::u16string> texts;
        for (const Tessel::RecordItem& item : Steps().GetRecordItems())
            texts.push_back(item.text);
        return texts;
    }
    std::vector<MacroEvent> Stored(int32_t macro_id) {
        std::vector<MacroEvent> events;
        (void)store.ListMacroEvents(macro_id, events);
        return events;
    }
    int32_t SelectedId() { return static_cast<int32_t>(List().GetItemData(List().GetCurSel())); }
    // A macro with steps, shown on a fresh list.
    int32_t AddMacro(std::u16string name, const std::vector<MacroEvent>& steps) {
        MacroDefinition macro{0, std::move(name), 0, 1, 1, 0};
        const int32_t id = store.AddMacroWithEvents(macro, steps);
        page.RefreshMacroList();
        return id;
    }
    void Feed(InputKind kind, bool up, int32_t code, std::u16string name) {
        ASSERT_NE(host.sink, nullptr);
        host.sink->OnInput({kind, up, code, std::move(name)});
    }

    TempDataFolder folder;
    DataStore store;
    TestClock clock{50000};
    FakePageHost host;
    PageDialog& dialog = host.dialog;
    MacroPage page{host, store, clock};
    Tessel::MTabCtrl* tabs = nullptr;
    Tessel::MTabLayout* container = nullptr;
};

} // namespace tq::test
