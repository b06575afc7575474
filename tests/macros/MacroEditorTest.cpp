// The macro page's editor against a real store: the list actions, the event
// list's menus and the step and move editors.
#include "MacroPageFixture.h"

#include "files/MacroFile.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroModel.h"
#include "platform/Text.h"
#include "ui/FileDialog.h"

#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/RowList.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <sqlite3.h>

#include <functional>

#include <fstream>

namespace tq::test {
namespace {

using namespace macro_ids;
using namespace Qt::StringLiterals;

// Key B (66) goes down, 40 ms pass, and the key goes up. The fields after the type are the
// record's index, its value, its time stamp and the text shown in the list. The press and its
// release carry different stamps (7 and 9), so tests that treat them as a pair cannot be relying
// on equal stamps.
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

// The stream is a temporary, closed at the end of its statement, so the file is complete before
// the path is handed to an import. Binary mode keeps the size exact, which the size limit test
// relies on.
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
    // A new macro starts with measured delays and a repeat count as its play mode; the page has to
    // show both without a click.
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kMeasuredRadio)->GetCheck());
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kRepeatRadio)->GetCheck());
}

// New and Copy share the limit of 32. Each refusal leaves the list as it was and adds one message,
// titled after the action that was refused.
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
    // The row's item data holds the macro's id, which is how the copy's stored steps are found
    // without selecting it.
    const auto copy = static_cast<int32_t>(List().GetItemData(1));
    EXPECT_EQ(Stored(copy).size(), 3u);
    EXPECT_EQ(Stored(copy)[2].desc, u"↑  B");
    MacroDefinition macro;
    ASSERT_TRUE(store.GetMacro(source, macro));
    EXPECT_EQ(macro.name, u"Fire");
}

// Both profiles bind key 4 to the same macro under the same text, so the profile is the one
// difference between the two bindings when the rename comes.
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
    // Changes the row's text and then reports the end of the edit, as in-place editing would. The
    // page reads the new name from the row, and an empty one is replaced by the stored name.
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
    // Profile 1 is the current one and takes the new name. Profile 2 keeps the old text, though
    // its button still plays the same macro.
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
    // The selection moving to the macro before must also load its steps. The next change writes
    // back the list as shown, so a row selected with an empty step list would lose its three
    // stored steps.
    EXPECT_EQ(Steps().GetItemCount(), 3);
    ChooseMenuItem(kInsertPause, Menu::Insert);
    // Three loaded steps and the inserted pause.
    EXPECT_EQ(Stored(first).size(), 4u);
    // The first item has none before it: nothing selected, nothing shown.
    ChooseMenuItem(kItemDelete, Menu::Macro);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_EQ(Steps().GetItemCount(), 0);
}

// The buttons that played a deleted macro go back to their defaults in the
// store, as they go to the mouse: the key page shows no name of a macro
// that is gone. Other macros' buttons stay.
TEST_F(MacroPageTest, DeletingAMacroGivesItsButtonsTheirDefaults) {
    const int32_t kept = AddMacro(u"Kept", {});
    const int32_t gone = AddMacro(u"Gone", {});
    // The deleted macro sits in two profiles and on two keys, and the kept one shares a profile
    // with one binding and a key with the other. Clearing by profile or by key instead of by macro
    // would therefore show up here.
    for (auto [profile, key, macro] : {std::tuple{1, 4, gone}, {2, 5, gone}, {2, 4, kept}}) {
        ButtonBinding binding;
        binding.profile = profile;
        binding.key_code = key;
        binding.macro_type = FunctionType::Macro;
        binding.macro_value = macro;
        binding.macro_desc = macro == gone ? u"Gone" : u"Kept";
        (void)store.SaveBinding(binding);
    }
    List().Choose(1);
    ChooseMenuItem(kItemDelete, Menu::Macro);
    ButtonBinding binding;
    // A button at its default has no stored binding, so the lookup itself fails.
    EXPECT_FALSE(store.GetBinding(1, 4, binding));
    EXPECT_FALSE(store.GetBinding(2, 5, binding));
    ASSERT_TRUE(store.GetBinding(2, 4, binding));
    EXPECT_EQ(binding.macro_value, kept);
    // Two bindings were removed, but the host is told once for the whole deletion.
    EXPECT_EQ(host.bindingsChanged, 1); // the key page is shown again
}

// A screen reader reads each row as its number and the step in words, with
// the time column, not the arrows the row draws.
TEST_F(MacroPageTest, StepRowsAreReadInWords) {
    (void)AddMacro(u"m", kThreeSteps);
    auto* rows = Steps().Widget()->findChild<Tessel::detail::RowList*>();
    ASSERT_NE(rows, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(list, nullptr);
    QStringList read;
    // The list may expose children that are not rows, so they are picked by role and not by
    // position.
    for (int i = 0; i < list->childCount(); ++i)
        if (list->child(i)->role() == QAccessible::ListItem)
            read << list->child(i)->text(QAccessible::Name);
    // The time is the sum of the pauses before the step. The pause itself starts at 0 ms, and the
    // release after it comes at 0 + 40 = 40 ms.
    EXPECT_EQ(read,
              (QStringList{u"1 Key B pressed, after 0 ms"_s, u"2 Pause of 40 ms, after 0 ms"_s,
                           u"3 Key B released, after 40 ms"_s}));
}

// Follows one macro through three inserts: a key pair goes after the selected release, then a
// pause goes before that release, then a move lands between the pause and the release. The final
// order is press B, pause, pause, move, release B, press A, release A, which makes 3 + 2 + 1 + 1 =
// 7 records.
TEST_F(MacroPageTest, InsertPutsPairsAfterAndPausesBeforeTheSelectedStep) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    ChooseStep(2);
    // The inserted records are stamped from this clock. Moving it on before each insert gives the
    // key pair and the later pause different stamps.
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
    // The horizontal step is in the low byte and the vertical one in the high byte: 1 + 1 * 256 =
    // 257.
    EXPECT_EQ(stored[3].value, 257);
    EXPECT_EQ(stored[5].delay_time, stored[6].delay_time); // the pair shares its stamp
    // The test clock stood at 50000 and had been advanced once when the key pair was inserted. The
    // second advance came later and belongs to the pause.
    EXPECT_EQ(stored[5].delay_time, 50001);
}

// Steps that only share a time stamp (an imported file without them reads
// every one as 0) are separate steps: an edit reaches a step and its own
// partner, no other.
TEST_F(MacroPageTest, StepsAreEditedByIdentityNotByTimeStamp) {
    // Two nested pairs around a pause, all with stamp 0. Finding a partner by stamp would reach
    // every row here, while matching the kind and key value pairs row 0 with row 4 and row 1 with
    // row 3.
    const int32_t id = AddMacro(u"m", {{0, 0, MacroStep::KeyDown, 0, 65, 0, u"↓  A"},
                                       {0, 0, MacroStep::KeyDown, 1, 66, 0, u"↓  B"},
                                       {0, 0, MacroStep::Pause, 2, 20, 0, u" -   20 ms"},
                                       {0, 0, MacroStep::KeyUp, 3, 66, 0, u"↑  B"},
                                       {0, 0, MacroStep::KeyUp, 4, 65, 0, u"↑  A"}});
    ChooseStep(0);
    auto* value = Get<Tessel::MEdit>(kValueEdit);
    // Starting the edit begins the key capture, the fed press supplies the new key, and ending the
    // edit stores it.
    value->EditStarted();
    Feed(InputKind::Keyboard, false, 116, u"F5");
    value->EditEnded();
    EXPECT_EQ(StepTexts(),
              (std::vector<std::u16string>{u"↓  F5", u"↓  B", u" -   20 ms", u"↑  B", u"↑  F5"}));
    EXPECT_EQ(Stored(id)[4].value, 116);
    ChooseStep(0);
    Click(kDeleteStepButton); // the press and its own release, nothing else
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   20 ms", u"↑  B"}));
    // Rows 0 and 4 are gone, so row 1 is now the pause. It has no partner and goes alone.
    ChooseStep(1);
    Click(kDeleteStepButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u"↑  B"}));
    ChooseStep(1); // a release takes its press along
    Click(kDeleteStepButton);
    EXPECT_TRUE(Stored(id).empty());
}

// A refused write leaves the stored steps whole; the page says so and
// shows what is stored.
TEST_F(MacroPageTest, AFailedStepSaveKeepsTheStoredStepsAndSaysSo) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    {
        // A second connection puts a trigger into the database file itself, so it also applies to
        // the store's own connection. From then on inserting a step record fails, while reading
        // still works.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.DatabasePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the page writes, so the trigger is what refuses the save and not a lock
        // held by this connection.
        sqlite3_close(db);
    }
    ChooseStep(1);
    ChooseMenuItem(kInsertKey, Menu::Insert);
    EXPECT_EQ(
        host.messages,
        (std::vector<ShownMessage>{
            {u"The steps could not be saved. The macro keeps the steps it had.", u"Macro steps"}}));
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B"}));
    // Checked in the store as well as in the list: a save that removes the old rows before
    // inserting the new ones must bring them back when an insert fails.
    const auto stored = Stored(id);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].desc, u" -   40 ms");
}

TEST_F(MacroPageTest, ATypedPauseRewritesOnlyItsStepAndTheMeterSeesOtherPrograms) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    const auto before = Stored(id);
    ChooseStep(1);
    EndEdit(kValueEdit, u"250");
    const auto after = Stored(id);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].desc, PauseStepText(250));
    // Unchanged record ids show that the row was updated in place. Deleting and inserting the
    // steps again would show the same texts under new ids.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(after[i].record_id, before[i].record_id) << i;

    // Another program adds a step: the next refresh measures it.
    const size_t bytes = page.Memory().bytes;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.DatabasePath().c_str(), &db), SQLITE_OK);
    // The row goes past the store, at index 3 behind the existing 0 to 2. It is a press without a
    // release, so the page can learn of it only by reading the database again.
    const std::string insert = "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, "
                               "value, delay_time) VALUES (" +
                               std::to_string(id) + ", 2, 3, 'x', 67, 10)";
    EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    page.RefreshMacroList();
    EXPECT_EQ(page.Memory().bytes, bytes + 8); // the press and the release added for it
}

TEST_F(MacroPageTest, InsertRefusesAt200Records) {
    // The macro is already at the limit, so even one more record would be too many, and a key
    // insert adds two.
    AddMacro(u"m", std::vector<MacroEvent>(200, {0, 0, MacroStep::Pause, 0, 5, 1, u" -   5 ms"}));
    Tessel::MenuWnd::SetNextAnswer(kInsertKey);
    Click(kInsertButton);
    // Sets the prepared answer back, so that one the refused click did not use cannot reach a menu
    // opened later.
    Tessel::MenuWnd::SetNextAnswer(0);
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"A macro can hold at most 200 steps.", u"Insert"}}));
    EXPECT_EQ(Steps().GetItemCount(), 200);
}

TEST_F(MacroPageTest, DeletingOneRecordOfAnInsertedPairRemovesBoth) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    // No step has been chosen, so the pair goes to the end, as rows 3 and 4.
    ChooseMenuItem(kInsertButtonClick, Menu::Insert);
    ASSERT_EQ(StepTexts()[3], u"↓  LB");
    ChooseStep(3);
    Click(kDeleteStepButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B"}));
    EXPECT_EQ(Stored(id).size(), 3u);
}

// Moves the pause from row 1 to the top, down one, to the bottom and up one, which ends in the
// order it began with. Each move acts on the row selected at that moment.
TEST_F(MacroPageTest, EventMenuAndButtonsMoveTheSelectedStep) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    ChooseStep(1);
    ChooseMenuItem(kItemTop, Menu::Event);
    EXPECT_EQ(StepTexts()[0], u" -   40 ms");
    Click(kDownButton);
    // The selection must travel with the moved step; otherwise the next command would move
    // whichever step took its old row.
    EXPECT_EQ(Steps().GetCurSel(), 1);
    ChooseMenuItem(kItemBottom, Menu::Event);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u"↑  B", u" -   40 ms"}));
    Click(kUpButton);
    EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B"}));
    const auto stored = Stored(id);
    EXPECT_EQ(stored[1].desc, u" -   40 ms");
    // The stored index has to match the row after the moves, not just the order in the list.
    EXPECT_EQ(stored[1].record_index, 1);
}

// A release never goes before its press, nor a press after its release:
// the mouse would hold the key down.
TEST_F(MacroPageTest, MovesThatWouldUnpairAPressAreRefused) {
    const int32_t id = AddMacro(u"m", kThreeSteps);
    const struct {
        int step;
        int item;
    } refused[] = {{2, kItemTop}, {0, kItemBottom}};
    for (const auto& c : refused) {
        ChooseStep(c.step);
        ChooseMenuItem(c.item, Menu::Event);
        EXPECT_EQ(StepTexts(), (std::vector<std::u16string>{u"↓  B", u" -   40 ms", u"↑  B"}));
    }
    // A pause has no partner, so it may pass the press freely.
    ChooseStep(1);
    Click(kUpButton);
    Click(kUpButton); // already first: nothing
    EXPECT_EQ(Stored(id)[0].type, MacroStep::Pause);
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
        // The field must show the corrected number and not what was typed, since the stored value
        // and the step's text follow the correction.
        EXPECT_EQ(Get<Tessel::MEdit>(kValueEdit)->GetEditText(), Format(u"%d", c.stored));
        EXPECT_EQ(Stored(id)[1].value, c.stored);
        EXPECT_EQ(Stored(id)[1].desc, PauseStepText(c.stored));
        // Leaves the pause, so choosing row 1 in the next round is a new selection that fills the
        // editor again.
        ChooseStep(0);
    }
}

TEST_F(MacroPageTest, MoveEditorStoresTheBitLayout) {
    const int32_t id = AddMacro(u"m", {{0, 0, MacroStep::MoveXY, 0, 257, 3, u"→  1, ↓  1"}});
    ChooseStep(0);
    EXPECT_TRUE(Get(kXEdit)->IsVisible());
    // A combined move has its own direction buttons and two number fields, so the list of step
    // kinds is hidden.
    EXPECT_FALSE(Get(kKindCombo)->IsVisible());
    EXPECT_EQ(Get<Tessel::MEdit>(kXEdit)->GetEditText(), u"1");
    Get<Tessel::CRadioButton>(kLeftRadio)->Click();
    Get<Tessel::CRadioButton>(kDownRadio)->Click();
    // Sets the vertical distance without ending an edit of its own. The end of the horizontal edit
    // below has to store both distances and both directions together.
    Get<Tessel::MEdit>(kYEdit)->SetTitle(u"3");
    // Each distance is limited to 15, so 20 is corrected before it is stored.
    EndEdit(kXEdit, u"20");
    EXPECT_EQ(Get<Tessel::MEdit>(kXEdit)->GetEditText(), u"15");
    const auto stored = Stored(id);
    // The low byte is 0x80 for left plus 15, which gives 0x8F; the high byte is 3 for down 3.
    // Right and down are stored without a direction bit, as the 257 above shows.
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
    // The kind list holds just the kind of the chosen step, so the editor cannot turn a key step
    // into something else.
    EXPECT_EQ(kinds->GetCount(), 1);
    EXPECT_EQ(kinds->GetCurData(), kKindKey);
    EXPECT_EQ(Get<Tessel::MEdit>(kValueEdit)->GetEditText(), u"LShift");
    EXPECT_EQ(Get(kValueEdit)->GetTooltip(), u"Click here, then press a key");
    ChooseStep(1);
    EXPECT_EQ(kinds->GetCurData(), kKindMouse);
    EXPECT_FALSE(Get(kValueEdit)->IsVisible());
    EXPECT_TRUE(Get(kButtonCombo)->IsVisible());
    // The list's item number is not the stored value: the right button is item 3 but is stored as
    // 2.
    EXPECT_EQ(Get<Tessel::MComboBox>(kButtonCombo)->GetCurData(), 3);
    ChooseStep(2);
    // A move along one axis uses the step type itself as its kind, and its distance goes in the
    // ordinary value field instead of the two move fields.
    EXPECT_EQ(kinds->GetCurData(), MacroStep::MoveLeft);
    EXPECT_EQ(Get<Tessel::MEdit>(kValueEdit)->GetEditText(), u"5");
}

// The step and move editors are hidden when the window's own walk over the
// page runs, so their fields are checked here with each editor shown.
TEST_F(MacroPageTest, EveryFieldOfBothEditorsHasAName) {
    AddMacro(u"m", {{0, 0, MacroStep::KeyDown, 0, 65, 1, u"↓  A"},
                    {0, 0, MacroStep::ButtonDown, 1, 1, 2, u"↓  LB"},
                    {0, 0, MacroStep::MoveXY, 2, 257, 3, u"→  1, ↓  1"}});
    // The three steps bring up the key field, the button list and the move fields in turn.
    for (int step : {0, 1, 2}) {
        ChooseStep(step);
        // Walks the range of control ids. An id without a control gives null and is skipped, as
        // are hidden controls and roles a user does not act on.
        for (int id = kListPanel; id <= kYEdit; ++id) {
            Tessel::MControl* control = Get(id);
            if (control == nullptr || !control->IsVisible() ||
                !Tessel::IsActedOn(control->AccessibleRole()))
                continue;
            // The step and the id are printed because the control that fails has no name to
            // report.
            EXPECT_FALSE(control->AccessibleName().empty()) << "step " << step << " control " << id;
        }
    }
}

// Runs the choices one after another on the same pair, so each starts from what the one before
// stored. The middle button comes last to show that a scroll pair can be turned back into a press
// and a release.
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
        // Looks the item up by its data, since that number is not its position in the list.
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
    // Starts from the release, to show that the press before it is rewritten too.
    ChooseStep(1);
    auto* value = Get<Tessel::MEdit>(kValueEdit);
    value->EditStarted();
    // The host holds a sink while a capture runs. Ending the edit must remove it, or later key
    // presses would still go to the field.
    ASSERT_NE(host.sink, nullptr);
    // Before a key has been captured, a mouse button neither becomes the value nor ends the
    // capture.
    Feed(InputKind::Mouse, false, 1, u"LB"); // ignored
    Feed(InputKind::Keyboard, false, 163, u"RCtrl");
    EXPECT_EQ(value->GetEditText(), u"RCtrl");
    value->EditEnded();
    EXPECT_EQ(host.sink, nullptr);
    auto stored = Stored(id);
    EXPECT_EQ(stored[0].desc, u"↓  RCtrl");
    EXPECT_EQ(stored[1].desc, u"↑  RCtrl");
    EXPECT_EQ(stored[1].value, 163);

    // An edit that ends without a key must put back the name and leave both records as they were.
    value->EditStarted();
    value->EditEnded();
    EXPECT_EQ(value->GetEditText(), u"RCtrl");
    EXPECT_EQ(Stored(id)[0].value, 163);
}

// The value field's capture rule: every key until one is captured; then
// Tab and Shift+Tab move on, Return or a click elsewhere end the editing,
// and any other key (a modifier let go alone too) replaces the captured one.
TEST_F(MacroPageTest, ValueFieldKeepsTheCapturedKeyWhenLeft) {
    const int32_t id = AddMacro(u"m", {{0, 0, MacroStep::KeyDown, 0, 65, 4, u"↓  A"},
                                       {0, 0, MacroStep::KeyUp, 1, 65, 4, u"↑  A"}});
    auto* value = Get<Tessel::MEdit>(kValueEdit);
    // Takes the release flag last, while Feed takes it before the code.
    const auto Key = [&](int32_t code, const char16_t* name, bool up) {
        Feed(InputKind::Keyboard, up, code, name);
    };
    struct Case {
        const char* name;
        std::function<void()> after; // what follows F5's press and release
        int32_t stored;
    };
    const Case cases[] = {
        {"Tab, the field's focus moving on",
         [&] {
             Key(9, u"Tab", false);
             // The fed Tab alone does not move the focus, so the real key event is sent to the
             // window as well. The field then ends its own editing, which is why this case does
             // not call EditEnded.
             QTest::keyClick(dialog.Widget()->windowHandle(), Qt::Key_Tab);
         },
         116},
        {"Shift+Tab",
         [&] {
             // Shift goes down but is not let go before Tab, so it counts as part of Shift+Tab and
             // must not replace F5.
             Key(160, u"LShift", false);
             Key(9, u"Tab", false);
             value->EditEnded();
         },
         116},
        {"Return",
         [&] {
             Key(13, u"Enter", false);
             value->EditEnded();
         },
         116},
        {"a click elsewhere",
         [&] {
             // The fed press carries no position, so the cursor has to be moved off the field
             // first for the click to count as elsewhere. Unlike a click before any key was
             // captured, this one ends the editing by itself.
             QCursor::setPos(0, 0); // away from the field
             Feed(InputKind::Mouse, false, 1, u"LB");
         },
         116},
        {"another key replaces it",
         [&] {
             Key(117, u"F6", false);
             Key(117, u"F6", true);
             value->EditEnded();
         },
         117},
        {"a modifier let go alone replaces it",
         [&] {
             // With no other key between its press and its release, Ctrl is taken as the chosen
             // key.
             Key(162, u"LCtrl", false);
             Key(162, u"LCtrl", true);
             value->EditEnded();
         },
         162},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooseStep(0);
        // The field can take the keyboard focus only in the active window, and the capture begins
        // with that focus.
        QApplication::setActiveWindow(dialog.Widget());
        auto* field = value->Widget()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setFocus(); // the field takes the focus: its capture begins
        ASSERT_TRUE(WaitUntil([&] { return field->hasFocus(); }));
        ASSERT_NE(host.sink, nullptr);
        Key(116, u"F5", false);
        Key(116, u"F5", true);
        c.after();
        // Every way out must leave the editing finished and the sink removed, including those that
        // do not call EditEnded.
        EXPECT_FALSE(value->IsEditing());
        EXPECT_EQ(host.sink, nullptr);
        const auto stored = Stored(id);
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_EQ(stored[0].value, c.stored);
        EXPECT_EQ(stored[1].value, c.stored);
        // Takes the focus off the field, so setFocus in the next case is a real change and starts
        // a new capture.
        Get(kEventList)->Widget()->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return !field->hasFocus(); }));
    }
}

TEST_F(MacroPageTest, SettingsAreStoredWithTheirLimits) {
    const int32_t id = AddMacro(u"m", {});
    // Choosing the fixed delay enables its box. Text that is no number falls back to the default
    // of 10, while a number above the range is cut to 15000.
    Get<Tessel::CRadioButton>(kFixedRadio)->Click();
    EXPECT_TRUE(Get(kFixedEdit)->IsEnabled());
    EndEdit(kFixedEdit, u"abc");
    EXPECT_EQ(Get<Tessel::MEdit>(kFixedEdit)->GetEditText(), u"10");
    EndEdit(kFixedEdit, u"99999");
    // The repeat count is cut to 255, the most it can hold.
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
    // Playing until the button is pressed again has no use for a count, so the stored 255 goes
    // back to 1 and its box is disabled.
    EXPECT_EQ(macro.play_times, 1);
    page.RefreshMacroList(); // shown again as stored
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kFixedRadio)->GetCheck());
    EXPECT_EQ(Get<Tessel::MEdit>(kFixedEdit)->GetEditText(), u"15000");
    EXPECT_TRUE(Get<Tessel::CRadioButton>(kUntilPressedAgainRadio)->GetCheck());
}

// The fixed-delay box shows the shown macro's own delay, or the default 10:
// never what the macro shown before left in it.
TEST_F(MacroPageTest, FixedDelayBoxBelongsToTheShownMacro) {
    AddMacro(u"measured", {});
    // Written straight to the store with a fixed delay of 77, so the page has to be refreshed
    // before it lists the macro.
    const int32_t fixed = store.AddMacroWithEvents({0, u"fixed", 0, 1, DelayType::Fixed, 77}, {});
    page.RefreshMacroList();
    List().Choose(1);
    ASSERT_EQ(SelectedId(), fixed);
    EXPECT_EQ(Get<Tessel::MEdit>(kFixedEdit)->GetEditText(), u"77");
    List().Choose(0);
    EXPECT_EQ(Get<Tessel::MEdit>(kFixedEdit)->GetEditText(), u"10");
    EXPECT_FALSE(Get(kFixedEdit)->IsEnabled());
    // Switching to a fixed delay stores the number in the box. A 77 left over from the other macro
    // would be saved into this one here.
    Get<Tessel::CRadioButton>(kFixedRadio)->Click();
    MacroDefinition macro;
    ASSERT_TRUE(store.GetMacro(SelectedId(), macro));
    EXPECT_EQ(macro.delay_type, DelayType::Fixed);
    EXPECT_EQ(macro.delay_time, 10);
}

TEST_F(MacroPageTest, ExportWritesTheNameAsShownAndReportsAFailedSave) {
    AddMacro(u"自定义 3", kThreeSteps); // made under Chinese, shown in English
    ASSERT_EQ(List().GetItemText(0), u"Custom 3");
    const std::filesystem::path out = Subfolder(folder, "out");
    // An empty answer stands for a cancelled dialog: the export returns false and shows no
    // message.
    Tessel::SetNextFileDialogAnswer(u"");
    EXPECT_FALSE(page.ExportSelectedMacro());
    Tessel::SetNextFileDialogAnswer(out.u16string());
    clock.Advance(7);
    EXPECT_TRUE(page.ExportSelectedMacro());
    // The file is named after the shown name and the clock, 50000 + 7. The name inside the file is
    // the shown one too, not the Chinese one in the store.
    std::ifstream file(out / "Custom 3-50007.xml");
    const std::string text(std::istreambuf_iterator<char>(file), {});
    EXPECT_NE(text.find("macro_name=\"Custom 3\""), std::string::npos) << text;
    EXPECT_TRUE(host.messages.empty());
    // The command-line tool's call, without any widget, writes the same bytes.
    const std::filesystem::path cli = Subfolder(folder, "cli");
    std::filesystem::path written;
    // The clock has not moved since the page's export, so the file name is the same and a separate
    // folder keeps the two files apart.
    ASSERT_EQ(ExportStoredMacro(store, SelectedId(), cli, clock, &written), MacroExport::Saved);
    EXPECT_EQ(written, cli / "Custom 3-50007.xml");
    std::ifstream again(written);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), text);
    Tessel::SetNextFileDialogAnswer((out / "missing").u16string());
    // Returns true although nothing was saved: the result tells that the dialog was answered, and
    // the message reports the failure.
    EXPECT_TRUE(page.ExportSelectedMacro());
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"The macro file could not be saved. Check that the "
                                          u"folder can be written to.",
                                          u"Export"}}));
}

TEST_F(MacroPageTest, ImportAddsTheMacroAndNamesAFileThatIsNone) {
    AddMacro(u"Fire", kThreeSteps);
    const std::filesystem::path in = Subfolder(folder, "in");
    // One press without its release. It is stored as the single record it is; the import adds no
    // partner.
    const auto good = Write(in / "good.xml", "<macro><macroinfo macro_name=\"Burst\"/><macroitems>"
                                             "<item desc=\"x\" type=\"2\" value=\"65\"/>"
                                             "</macroitems></macro>");
    // Well-formed XML with another root element, so it is the content that is refused and not the
    // syntax.
    const auto bad = Write(in / "bad.xml", "<profile/>");
    Tessel::SetNextFileDialogAnswer(good.u16string());
    EXPECT_TRUE(page.ImportMacro());
    ASSERT_EQ(List().GetCount(), 2);
    EXPECT_EQ(List().GetItemText(1), u"Burst");
    // The imported macro is added at the end, and the one that was selected stays selected.
    EXPECT_EQ(List().GetCurSel(), 0);
    EXPECT_EQ(Stored(static_cast<int32_t>(List().GetItemData(1))).size(), 1u);
    Tessel::SetNextFileDialogAnswer(bad.u16string());
    EXPECT_TRUE(page.ImportMacro());
    Tessel::SetNextFileDialogAnswer((in / "none.xml").u16string());
    // A file that does not exist counts as nothing chosen: the result is false and no message is
    // added, so the list below holds just the one for bad.xml.
    EXPECT_FALSE(page.ImportMacro());
    EXPECT_EQ(List().GetCount(), 2);
    EXPECT_EQ(host.messages,
              (std::vector<ShownMessage>{{u"This file is not a macro file.", u"Import"}}));
}

TEST_F(MacroPageTest, ImportOfAFileTooLargeNamesTheLimit) {
    const std::filesystem::path in = Subfolder(folder, "in");
    // The blanks alone reach the limit and the two tags add 15 bytes. The file is otherwise
    // well-formed, so its size is the reason it is refused.
    const auto big =
        Write(in / "big.xml", "<macro>" + std::string(kMaxMacroFileSize, ' ') + "</macro>");
    Tessel::SetNextFileDialogAnswer(big.u16string());
    EXPECT_TRUE(page.ImportMacro());
    EXPECT_EQ(
        host.MessageTexts(),
        (std::vector<std::u16string>{u"This file is too large for a macro file (at most 16 MB)."}));
    // The refusal must come before anything is stored, so no empty macro is left in the list.
    EXPECT_EQ(List().GetCount(), 0);
}

} // namespace
} // namespace tq::test
