// The macro page's editor against a real store: the list actions, the event
// list's menus and the step and move editors.
#include "MacroPageFixture.h"

#include "buttons/ButtonFunction.h"
#include "macros/MacroFile.h"
#include "macros/MacroModel.h"
#include "platform/Text.h"
#include "ui/FileDialog.h"
#include <fstream>

namespace tq::test {
namespace {

using namespace macro_ids;

const std::vector<MacroEvent> kThreeSteps = {
    {0, 0, MacroStep::KeyDown, 0, 66, 7, u"↓  B"},
    {0, 0, MacroStep::Pause, 1, 40, 8, u" -   40 ms"},
    {0, 0, MacroStep::KeyUp, 2, 66, 9, u"↑  B"},
};

// Folders and files inside the fixture's temp folder, removed with it.
std::filesystem::path Subfolder(const TempDataFolder& folder, const char* name) {
    std::filesystem::path path = std::filesystem::path(ToUtf8(folder.Folder())) / name;
    std::filesystem::create_directories(path);
    return path;
}

std::filesystem::path Write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(MacroPageTest, NewOnAnEmptyListMakesCustom1SelectedAndEmpty) {
    Click(kNewButton);
    ASSERT_EQ(List().GetCount(), 1);
    EXPECT_EQ(List().GetItemText(0), u"Custom 1");
    EXPECT_EQ(List().GetCurSel(), 0);
    EXPECT_EQ(Steps().GetItemCount(), 0);
    MacroDefinition macro;
    ASSERT_TRUE(store.GetMacro(SelectedId(), macro));
    EXPECT_EQ(macro.name, u"Custom 1");
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kMeasuredRadio)->GetCheck());
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kRepeatRadio)->GetCheck());
}

TEST_F(MacroPageTest, NewAndCopyRefuseThe33rd) {
    for (int i = 0; i < 32; ++i)
        Click(kNewButton);
    EXPECT_EQ(List().GetItemText(31), u"Custom 32");
    Click(kNewButton);
    ChooseMenuItem(kItemCopy, Menu::Macro);
    EXPECT_EQ(List().GetCount(), 32);
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"You can have at most 32 macros.", u"New macro"},
                                         {u"You can have at most 32 macros.", u"Copy"}}));
}

TEST_F(MacroPageTest, CopyAppendsTheCopyWordAndTakesTheSteps) {
    const int32_t source = AddMacro(u"Fire", kThreeSteps);
    ChooseMenuItem(kItemCopy, Menu::Macro);
    ASSERT_EQ(List().GetCount(), 2);
    EXPECT_EQ(List().GetItemText(1), u"Fire Copy");
    EXPECT_EQ(List().GetCurSel(), 0); // selection unchanged
    const auto copy = static_cast<int32_t>(List().GetItemData(1));
    EXPECT_EQ(Stored(copy).size(), 3u);
    EXPECT_EQ(Stored(copy)[2].desc, u"↑  B");
    MacroDefinition macro;
    ASSERT_TRUE(store.GetMacro(source, macro));
    EXPECT_EQ(macro.name, u"Fire");
}

TEST_F(MacroPageTest, RenamingRestoresAnEmptyNameAndRetitlesTheCurrentProfilesButtons) {
    const int32_t id = AddMacro(u"Fire", {});
    for (int32_t profile : {1, 2}) {
        ButtonBinding binding;
        binding.profile = profile;
        binding.key_code = 4;
        binding.macro_type = FunctionType::Macro;
        binding.macro_value = id;
        binding.macro_desc = u"Fire";
        (void)store.SaveBinding(binding);
    }
    List().ModifyItemString(0, u"");
    page.OnNotify(kMacroList, Tessel::kNotifyEditEnd, 0);
    EXPECT_EQ(List().GetItemText(0), u"Fire");

    List().ModifyItemString(0, u"Burst");
    page.OnNotify(kMacroList, Tessel::kNotifyEditEnd, 0);
    MacroDefinition macro;
    ASSERT_TRUE(store.GetMacro(id, macro));
    EXPECT_EQ(macro.name, u"Burst");
    ButtonBinding one, two;
    ASSERT_TRUE(store.GetBinding(1, 4, one));
    ASSERT_TRUE(store.GetBinding(2, 4, two));
    EXPECT_EQ(one.macro_desc, u"Burst");
    EXPECT_EQ(two.macro_desc, u"Fire");
}

TEST_F(MacroPageTest, DeleteShowsTheMacroBeforeWholeSoItsStepsSurviveTheNextChange) {
    const int32_t first = AddMacro(u"First", kThreeSteps);
    AddMacro(u"Second", {});
    List().Choose(1);
    ChooseMenuItem(kItemDelete, Menu::Macro);
    ASSERT_EQ(List().GetCount(), 1);
    EXPECT_EQ(List().GetCurSel(), 0);
    EXPECT_EQ(Steps().GetItemCount(), 3);
    ChooseMenuItem(kInsertPause, Menu::Insert);
    EXPECT_EQ(Stored(first).size(), 4u);
    // The first item has none before it: nothing selected, nothing shown.
    ChooseMenuItem(kItemDelete, Menu::Macro);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_EQ(Steps().GetItemCount(), 0);
}

TEST_F(MacroPageTest, InsertPutsPairsAfterAndPausesBeforeTheSelectedStep) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    ChooseStep(2);
    clock.Advance(1);
    ChooseMenuItem(kInsertKey, Menu::Insert);
    EXPECT_EQ(StepTexts(),
              (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B", u"↓  A", u"↑  A"}));
    ChooseStep(2);
    clock.Advance(1);
    ChooseMenuItem(kInsertPause, Menu::Insert);
    EXPECT_EQ(StepTexts()[2], u" -   10 ms");
    EXPECT_EQ(StepTexts()[3], u"↑  B");
    ChooseMenuItem(kInsertMove, Menu::Insert);
    const auto stored = Stored(id);
    ASSERT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored[3].desc, u"→  1, ↓  1");
    EXPECT_EQ(stored[3].value, 257);
    EXPECT_EQ(stored[5].delay_time, stored[6].delay_time); // the pair shares its stamp
    EXPECT_EQ(stored[5].delay_time, 50001);
}

TEST_F(MacroPageTest, InsertRefusesAt200Records) {
    AddMacro(u"m", std::vector<MacroEvent>(200, {0, 0, MacroStep::Pause, 0, 5, 1, u" -   5 ms"}));
    Tessel::MenuWnd::SetNextAnswer(kInsertKey);
    Click(kInsertButton);
    Tessel::MenuWnd::SetNextAnswer(0);
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"A macro can hold at most 200 steps.", u"Insert"}}));
    EXPECT_EQ(Steps().GetItemCount(), 200);
}

TEST_F(MacroPageTest, DeletingOneRecordOfAnInsertedPairRemovesBoth) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    ChooseMenuItem(kInsertButtonClick, Menu::Insert);
    ASSERT_EQ(StepTexts()[3], u"↓  LB");
    ChooseStep(3);
    Click(kDeleteStepButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B"}));
    EXPECT_EQ(Stored(id).size(), 3u);
}

TEST_F(MacroPageTest, EventMenuAndButtonsMoveTheSelectedStep) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    ChooseStep(2);
    ChooseMenuItem(kItemTop, Menu::Event);
    EXPECT_EQ(StepTexts()[0], u"↑  B");
    Click(kDownButton);
    EXPECT_EQ(Steps().GetCurSel(), 1);
    ChooseMenuItem(kItemBottom, Menu::Event);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B"}));
    Click(kUpButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u"↑  B", u" -   40 ms"}));
    const auto stored = Stored(id);
    EXPECT_EQ(stored[1].desc, u"↑  B");
    EXPECT_EQ(stored[1].record_index, 1);
}

TEST_F(MacroPageTest, PausesAreLimitedTo1To15000) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    const struct {
        const char16_t* typed;
        int32_t stored;
    } cases[] = {{u"20000", 15000}, {u"0", 1}, {u"x", 1}, {u"250", 250}};
    for (const auto& c : cases) {
        ChooseStep(1);
        EXPECT_TRUE(Get(kValueEdit)->IsVisible());
        EndEdit(kValueEdit, c.typed);
        EXPECT_EQ(Get<Tessel::MEdit>(kValueEdit)->GetEditText(), Format(u"%d", c.stored));
        EXPECT_EQ(Stored(id)[1].value, c.stored);
        EXPECT_EQ(Stored(id)[1].desc, PauseStepText(c.stored));
        ChooseStep(0);
    }
}

TEST_F(MacroPageTest, MoveEditorStoresTheBitLayout) {
    const int32_t id = AddMacro(u"m", {{0, 0, MacroStep::MoveXY, 0, 257, 3, u"→  1, ↓  1"}});
    ChooseStep(0);
    EXPECT_TRUE(Get(kXEdit)->IsVisible());
    EXPECT_FALSE(Get(kKindCombo)->IsVisible());
    EXPECT_EQ(Get<Tessel::MEdit>(kXEdit)->GetEditText(), u"1");
    Get<Tessel::CRadioButton>(kLeftRadio)->Click();
    Get<Tessel::CRadioButton>(kDownRadio)->Click();
    Get<Tessel::MEdit>(kYEdit)->SetTitle(u"3");
    EndEdit(kXEdit, u"20");
    EXPECT_EQ(Get<Tessel::MEdit>(kXEdit)->GetEditText(), u"15");
    const auto stored = Stored(id);
    EXPECT_EQ(stored[0].value, 0x038F);
    EXPECT_EQ(stored[0].desc, u"←  15,↓  3");
    ChooseStep(0); // shown again from the stored value
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kLeftRadio)->GetCheck());
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kDownRadio)->GetCheck());
}

TEST_F(MacroPageTest, StepEditorShowsOneKindPerStep) {
    AddMacro(u"m", {{0, 0, MacroStep::KeyDown, 0, 160, 1, u"↓  LShift"},
                    {0, 0, MacroStep::ButtonDown, 1, 2, 2, u"↓  RB"},
                    {0, 0, MacroStep::MoveLeft, 2, 5, 3, u"←  5"}});
    auto* kinds = Get<Tessel::MComboBox>(kKindCombo);
    ChooseStep(0);
    EXPECT_EQ(kinds->GetCount(), 1);
    EXPECT_EQ(kinds->GetCurData(), kKindKey);
    EXPECT_EQ(Get<Tessel::MEdit>(kValueEdit)->GetEditText(), u"LShift");
    EXPECT_EQ(Get(kValueEdit)->GetTooltip(), u"Click here, then press a key");
    ChooseStep(1);
    EXPECT_EQ(kinds->GetCurData(), kKindMouse);
    EXPECT_FALSE(Get(kValueEdit)->IsVisible());
    EXPECT_TRUE(Get(kButtonCombo)->IsVisible());
    EXPECT_EQ(Get<Tessel::MComboBox>(kButtonCombo)->GetCurData(), 3);
    ChooseStep(2);
    EXPECT_EQ(kinds->GetCurData(), MacroStep::MoveLeft);
    EXPECT_EQ(Get<Tessel::MEdit>(kValueEdit)->GetEditText(), u"5");
}

// The step and move editors are hidden when the window's own walk over the
// page runs, so their fields are checked here with each editor shown.
TEST_F(MacroPageTest, EveryFieldOfBothEditorsHasAName) {
    AddMacro(u"m", {{0, 0, MacroStep::KeyDown, 0, 65, 1, u"↓  A"},
                    {0, 0, MacroStep::ButtonDown, 1, 1, 2, u"↓  LB"},
                    {0, 0, MacroStep::MoveXY, 2, 257, 3, u"→  1, ↓  1"}});
    for (int step : {0, 1, 2}) {
        ChooseStep(step);
        for (int id = kListPanel; id <= kYEdit; ++id) {
            Tessel::MControl* control = Get(id);
            if (control == nullptr || !control->IsVisible() ||
                !Tessel::IsActedOn(control->AccessibleRole()))
                continue;
            EXPECT_FALSE(control->AccessibleName().empty()) << "step " << step << " control " << id;
        }
    }
}

TEST_F(MacroPageTest, MouseButtonListRewritesBothRecordsOfThePair) {
    const int32_t id = AddMacro(u"m", {{0, 0, MacroStep::ButtonDown, 0, 1, 4, u"↓  LB"},
                                       {0, 0, MacroStep::ButtonUp, 1, 1, 4, u"↑  LB"}});
    ChooseStep(0);
    auto* buttons = Get<Tessel::MComboBox>(kButtonCombo);
    const struct {
        intptr_t item;
        std::u16string down, up;
        int32_t downValue, upValue;
    } cases[] = {{6, u"↓  Backward", u"↑  Backward", 8, 8},
                 {7, u"↑  Scroll Up", u"↑  Scroll Up", 1, 2},
                 {8, u"↓  Scroll Down", u"↓  Scroll Down", 1, 2},
                 {2, u"↓  MB", u"↑  MB", 4, 4}};
    for (const auto& c : cases) {
        for (int i = 0; i < buttons->GetCount(); ++i)
            if (buttons->GetItemData(i) == c.item)
                buttons->Choose(i);
        const auto stored = Stored(id);
        EXPECT_EQ(stored[0].desc, c.down) << c.item;
        EXPECT_EQ(stored[1].desc, c.up) << c.item;
        EXPECT_EQ(stored[0].value, c.downValue) << c.item;
        EXPECT_EQ(stored[1].value, c.upValue) << c.item;
    }
}

TEST_F(MacroPageTest, KeyCaptureRewritesThePairAndKeepsTheKeyWhenNoneWasPressed) {
    const int32_t id = AddMacro(u"m", {{0, 0, MacroStep::KeyDown, 0, 65, 4, u"↓  A"},
                                       {0, 0, MacroStep::KeyUp, 1, 65, 4, u"↑  A"}});
    ChooseStep(1);
    auto* value = Get<Tessel::MEdit>(kValueEdit);
    value->EditStarted();
    ASSERT_NE(host.sink, nullptr);
    Feed(InputKind::Mouse, false, 1, u"LB"); // ignored
    Feed(InputKind::Keyboard, false, 163, u"RCtrl");
    EXPECT_EQ(value->GetEditText(), u"RCtrl");
    value->EditEnded();
    EXPECT_EQ(host.sink, nullptr);
    auto stored = Stored(id);
    EXPECT_EQ(stored[0].desc, u"↓  RCtrl");
    EXPECT_EQ(stored[1].desc, u"↑  RCtrl");
    EXPECT_EQ(stored[1].value, 163);

    value->EditStarted();
    value->EditEnded();
    EXPECT_EQ(value->GetEditText(), u"RCtrl");
    EXPECT_EQ(Stored(id)[0].value, 163);
}

TEST_F(MacroPageTest, SettingsAreStoredWithTheirLimits) {
    const int32_t id = AddMacro(u"m", {});
    Get<Tessel::CRadioButton>(kFixedRadio)->Click();
    EXPECT_TRUE(Get(kFixedEdit)->IsEnabled());
    EndEdit(kFixedEdit, u"abc");
    EXPECT_EQ(Get<Tessel::MEdit>(kFixedEdit)->GetEditText(), u"10");
    EndEdit(kFixedEdit, u"99999");
    EndEdit(kRepeatEdit, u"300");
    EXPECT_EQ(Get<Tessel::MEdit>(kRepeatEdit)->GetEditText(), u"255");
    MacroDefinition macro;
    ASSERT_TRUE(store.GetMacro(id, macro));
    EXPECT_EQ(macro.delay_type, 2);
    EXPECT_EQ(macro.delay_time, 15000);
    EXPECT_EQ(macro.play_type, 0);
    EXPECT_EQ(macro.play_times, 255);
    Get<Tessel::CRadioButton>(kUntilPressedAgainRadio)->Click();
    EXPECT_FALSE(Get(kRepeatEdit)->IsEnabled());
    ASSERT_TRUE(store.GetMacro(id, macro));
    EXPECT_EQ(macro.play_type, 2);
    EXPECT_EQ(macro.play_times, 1);
    page.RefreshMacroList(); // shown again as stored
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kFixedRadio)->GetCheck());
    EXPECT_EQ(Get<Tessel::MEdit>(kFixedEdit)->GetEditText(), u"15000");
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kUntilPressedAgainRadio)->GetCheck());
}

TEST_F(MacroPageTest, ExportWritesTheNameAsShownAndReportsAFailedSave) {
    AddMacro(u"自定义 3", kThreeSteps); // made under Chinese, shown in English
    ASSERT_EQ(List().GetItemText(0), u"Custom 3");
    const std::filesystem::path out = Subfolder(folder, "out");
    Tessel::SetNextFileDialogAnswer(u"");
    EXPECT_FALSE(page.ExportSelectedMacro());
    Tessel::SetNextFileDialogAnswer(out.u16string());
    clock.Advance(7);
    EXPECT_TRUE(page.ExportSelectedMacro());
    std::ifstream file(out / "Custom 3-50007.xml");
    const std::string text(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(text.find("macro_name=\"Custom 3\""), std::string::npos) << text;
    EXPECT_TRUE(host.messages.empty());
    // The command-line tool's call, without any widget, writes the same bytes.
    const std::filesystem::path cli = Subfolder(folder, "cli");
    std::filesystem::path written;
    ASSERT_EQ(ExportStoredMacro(store, SelectedId(), cli, clock, &written), MacroExport::Saved);
    EXPECT_EQ(written, cli / "Custom 3-50007.xml");
    std::ifstream again(written);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), text);
    Tessel::SetNextFileDialogAnswer((out / "missing").u16string());
    EXPECT_TRUE(page.ExportSelectedMacro());
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"The macro file could not be saved. Check that the "
                                          u"folder can be written to.",
                                          u"Export"}}));
}

TEST_F(MacroPageTest, ImportAddsTheMacroAndNamesAFileThatIsNone) {
    AddMacro(u"Fire", kThreeSteps);
    const std::filesystem::path in = Subfolder(folder, "in");
    const auto good = Write(in / "good.xml", "<macro><macroinfo macro_name=\"Burst\"/><macroitems>"
                                             "<item desc=\"x\" type=\"2\" value=\"65\"/>"
                                             "</macroitems></macro>");
    const auto bad = Write(in / "bad.xml", "<profile/>");
    Tessel::SetNextFileDialogAnswer(good.u16string());
    EXPECT_TRUE(page.ImportMacro());
    ASSERT_EQ(List().GetCount(), 2);
    EXPECT_EQ(List().GetItemText(1), u"Burst");
    EXPECT_EQ(List().GetCurSel(), 0);
    EXPECT_EQ(Stored(static_cast<int32_t>(List().GetItemData(1))).size(), 1u);
    Tessel::SetNextFileDialogAnswer(bad.u16string());
    EXPECT_TRUE(page.ImportMacro());
    Tessel::SetNextFileDialogAnswer((in / "none.xml").u16string());
    EXPECT_FALSE(page.ImportMacro());
    EXPECT_EQ(List().GetCount(), 2);
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"This file is not a macro file.", u"Import"}}));
}

} // namespace
} // namespace tq::test
