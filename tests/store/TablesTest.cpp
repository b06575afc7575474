// Button assignments, macros with their steps, and light settings.
#include "StoreFixture.h"

namespace tq::test {
namespace {

// Writes rows through the store's calls and checks them through the store or, where the raw table
// matters, over the fixture's second SQLite connection. That connection also plants triggers,
// foreign rows and a dropped table to create states these calls would not produce. Ids returned by
// one call feed the next: a new macro's id goes into its steps, into later reads and into the
// value of a binding. Every test starts with empty tables in a fresh folder, which is why some can
// expect exact ids and counts.
ButtonBinding Binding(int32_t profile, int32_t key_code, int32_t value, int32_t fn_layer = 0) {
    ButtonBinding b;
    b.profile = profile;
    b.fn_layer = fn_layer;
    b.key_code = key_code;
    b.layout_value = 11;
    b.layout_desc = u"layout \u00e4";
    b.macro_type = 2;
    b.macro_value = value;
    b.macro_value2 = 5;
    b.macro_value3 = -3;
    b.macro_desc = u"Ctrl+\U0001F600";
    return b;
}

using BindingTest = StoreTest;

TEST_F(BindingTest, SaveReplacesTheRowOfThatButton) {
    const int32_t first = store.SaveBinding(Binding(1, 4, 100));
    ASSERT_GT(first, 0);
    ButtonBinding second = Binding(1, 4, 200);
    second.macro_desc = u"second";
    const int32_t id = store.SaveBinding(second);
    // The id has grown, so the row was inserted anew rather than updated in place, and the id of
    // the replaced row was not used again.
    EXPECT_GT(id, first);
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM t_key_macro_data WHERE key_code = 4"), "1");

    ButtonBinding read;
    ASSERT_TRUE(store.GetBinding(1, 4, read));
    EXPECT_EQ(read.key_id, id);
    EXPECT_EQ(read.profile, 1);
    EXPECT_EQ(read.key_code, 4);
    EXPECT_EQ(read.layout_value, 11);
    EXPECT_EQ(read.layout_desc, u"layout \u00e4");
    EXPECT_EQ(read.macro_type, 2);
    EXPECT_EQ(read.macro_value, 200);
    EXPECT_EQ(read.macro_value2, 5);
    EXPECT_EQ(read.macro_value3, -3);
    EXPECT_EQ(read.macro_desc, u"second");
}

// Both parameters 0 is the default: the row goes and nothing is inserted.
TEST_F(BindingTest, SaveOfTheDefaultDeletesTheRow) {
    struct Case {
        int32_t value, value2;
        bool stored;
    };
    // One non-zero parameter is enough to keep the row. The type stays 2 and macro_value3 stays -3
    // in all three cases, so neither of them counts when the default is recognised.
    const Case cases[] = {{0, 0, false}, {0, 9, true}, {9, 0, true}};
    for (const Case& c : cases) {
        // Puts a row in place first, so that the default case has something to delete and does not
        // pass merely because the table was empty.
        ASSERT_GT(store.SaveBinding(Binding(1, 2, 7)), 0);
        ButtonBinding b = Binding(1, 2, c.value);
        b.macro_value2 = c.value2;
        // A stored row gives a positive id. Saving the default does not, so a result that is not
        // positive need not mean that the save failed.
        EXPECT_EQ(store.SaveBinding(b) > 0, c.stored);
        ButtonBinding read;
        EXPECT_EQ(store.GetBinding(1, 2, read), c.stored);
        EXPECT_EQ(Count("t_key_macro_data"), c.stored ? "1" : "0");
    }
}

// A disk that refuses the new row (a trigger stands in for it) leaves the
// button with the row it had, not without any.
TEST_F(BindingTest, ARefusedSaveKeepsTheOldRow) {
    ASSERT_GT(store.SaveBinding(Binding(1, 4, 100)), 0);
    // Only inserts are refused, so a delete of the old row would go through. The old row survives
    // only if removing it and adding the new one succeed or fail together.
    Exec(Path(), "CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data BEGIN "
                 "SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_EQ(store.SaveBinding(Binding(1, 4, 200)), 0);
    ButtonBinding kept;
    ASSERT_TRUE(store.GetBinding(1, 4, kept));
    EXPECT_EQ(kept.macro_value, 100);
}

// Readers only ever see layer 0; other layers are kept apart by SaveBinding.
TEST_F(BindingTest, OnlyLayerZeroIsVisibleToReaders) {
    // The last argument puts this row on layer 1.
    ASSERT_GT(store.SaveBinding(Binding(1, 3, 10, 1)), 0);
    ButtonBinding read;
    EXPECT_FALSE(store.GetBinding(1, 3, read));
    std::vector<ButtonBinding> list;
    EXPECT_EQ(store.ListBindings(1, list), 0);
    // There is no layer 0 row for this button yet, so the update matches nothing and still reports
    // success. A true result does not prove that a description was changed.
    EXPECT_TRUE(store.SetBindingDescription(1, 3, u"changed"));
    // The bytes are the UTF-8 form of the emoji that Binding put into the text: the layer 1 row
    // kept its description.
    EXPECT_EQ(Scalar(Path(), "SELECT macro_desc FROM t_key_macro_data"), "Ctrl+\xF0\x9F\x98\x80");

    ASSERT_GT(store.SaveBinding(Binding(1, 3, 20, 0)), 0);
    // Both rows are for profile 1 and key 3. A save replaces a row only when the layer matches
    // too, so the one on layer 1 stays.
    EXPECT_EQ(Count("t_key_macro_data"), "2");
    ASSERT_TRUE(store.SetBindingDescription(1, 3, u"\u65b0"));
    ASSERT_TRUE(store.GetBinding(1, 3, read));
    EXPECT_EQ(read.macro_desc, u"\u65b0");
}

TEST_F(BindingTest, ListFollowsTheOrderOfTheLastSavesAndStaysInItsProfile) {
    for (const int32_t key : {5, 1, 3}) {
        ASSERT_GT(store.SaveBinding(Binding(2, key, key)), 0);
    }
    // Saving again replaces the row under a new, larger id, so the order 5, 1, 3 becomes 1, 3, 5.
    ASSERT_GT(store.SaveBinding(Binding(2, 5, 50)), 0); // 5 moves to the end
    // Uses a key code that profile 2 also has: it must neither replace that row nor appear in the
    // list of profile 2.
    ASSERT_GT(store.SaveBinding(Binding(3, 1, 1)), 0);
    // The list starts with four entries but only three rows match, and the results are expected
    // from index 0 on, not behind the old entries.
    std::vector<ButtonBinding> list(4);
    ASSERT_EQ(store.ListBindings(2, list), 3);
    EXPECT_EQ(list[0].key_code, 1);
    EXPECT_EQ(list[1].key_code, 3);
    EXPECT_EQ(list[2].key_code, 5);
    EXPECT_EQ(list[2].macro_value, 50);

    EXPECT_TRUE(store.DeleteProfileBindings(2));
    EXPECT_EQ(store.ListBindings(2, list), 0);
    EXPECT_EQ(store.ListBindings(3, list), 1);
}

using MacroTest = StoreTest;

TEST_F(MacroTest, AddByNamePlaysOnceAndRecordsKeepTheirFields) {
    // Given only a name, AddMacro fills in the rest: play type 0, one play, delay type 1 and no
    // delay time, as checked below.
    const int32_t plain = store.AddMacro(u"Macro \u4e00");
    MacroDefinition full;
    full.name = u"full";
    full.play_type = 2;
    full.play_times = 9;
    full.delay_type = 0;
    full.delay_time = 250;
    const int32_t second = store.AddMacro(full);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(second, 2);

    MacroDefinition read;
    ASSERT_TRUE(store.GetMacro(plain, read));
    EXPECT_EQ(read.name, u"Macro \u4e00");
    EXPECT_EQ(read.play_type, 0);
    EXPECT_EQ(read.play_times, 1);
    EXPECT_EQ(read.delay_type, 1);
    EXPECT_EQ(read.delay_time, 0);

    // UpdateMacro finds its row by macro_id, so the record has to carry the id that AddMacro
    // returned.
    full.macro_id = second;
    full.name = u"renamed later";
    full.play_times = 3;
    ASSERT_TRUE(store.UpdateMacro(full));
    ASSERT_TRUE(store.RenameMacro(plain, u"first"));
    std::vector<MacroDefinition> list;
    ASSERT_EQ(store.ListMacros(list), 2);
    EXPECT_EQ(list[0].name, u"first");
    EXPECT_EQ(list[1].name, u"renamed later");
    EXPECT_EQ(list[1].play_type, 2);
    EXPECT_EQ(list[1].play_times, 3);
    EXPECT_EQ(list[1].delay_time, 250);
    // Reading an unknown id fails, while renaming the same id below succeeds. Only the read tells
    // whether a macro exists.
    EXPECT_FALSE(store.GetMacro(99, read));
    EXPECT_TRUE(store.RenameMacro(99, u"nobody")); // matches no row: success
}

// Builds a step whose delay follows from its index, so index 3 gives 30. The record_id is left
// unset because the store assigns it on insertion.
MacroEvent Event(int32_t macro, int32_t index, int32_t value, std::u16string desc = u"step") {
    MacroEvent e;
    e.macro_id = macro;
    e.type = 1;
    e.record_index = index;
    e.value = value;
    e.delay_time = 10 * index;
    e.desc = std::move(desc);
    return e;
}

TEST_F(MacroTest, StepsReadBackByRecordIndex) {
    const int32_t macro = store.AddMacro(u"m");
    const int32_t other = store.AddMacro(u"other");
    // Inserted out of order; two steps share index 2 and keep insertion order.
    store.AddMacroEvents({Event(macro, 3, 30), Event(macro, 2, 21), Event(other, 0, 99),
                          Event(macro, 0, 1, u"A \u00df"), Event(macro, 2, 22)});
    std::vector<MacroEvent> steps(1);
    ASSERT_EQ(store.ListMacroEvents(macro, steps), 4);
    // Sorted by record_index the steps are 0, 2, 2, 3. The values 21 and 22 share index 2, and 21
    // comes first because it was inserted first.
    const int32_t values[] = {1, 21, 22, 30};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(steps[i].value, values[i]) << i;
        EXPECT_EQ(steps[i].macro_id, macro);
    }
    EXPECT_EQ(steps[0].desc, u"A \u00df");
    EXPECT_EQ(steps[0].type, 1);
    EXPECT_EQ(steps[3].delay_time, 30);
    EXPECT_GT(steps[0].record_id, 0);

    // Index 1 falls between the stored 0 and 2, so the step is read back in second place although
    // its id is the newest.
    const int32_t id = store.AddMacroEvent(Event(macro, 1, 11));
    EXPECT_GT(id, steps[0].record_id);
    ASSERT_EQ(store.ListMacroEvents(macro, steps), 5);
    EXPECT_EQ(steps[1].record_id, id);

    EXPECT_TRUE(store.DeleteMacroEvents(macro));
    EXPECT_EQ(store.ListMacroEvents(macro, steps), 0);
    EXPECT_EQ(store.ListMacroEvents(other, steps), 1);
}

TEST_F(MacroTest, SummariesCountEachMacrosStepsInListOrder) {
    const int32_t two = store.AddMacro(u"two");
    // A macro without steps must still be listed with a count of 0; a plain join with the steps
    // would drop it.
    const int32_t none = store.AddMacro(u"none");
    const int32_t three = store.AddMacro(u"three");
    // Two steps of the third macro share index 1 and both count, giving 3. The step of macro 99
    // belongs to no definition and must not produce a summary.
    store.AddMacroEvents({Event(three, 0, 1), Event(two, 0, 1), Event(three, 1, 2),
                          Event(two, 1, 2), Event(three, 1, 3), Event(99, 0, 1)});
    std::vector<MacroSummary> summaries(1);
    ASSERT_EQ(store.ListMacroSummaries(summaries), 3);
    std::vector<MacroDefinition> macros;
    ASSERT_EQ(store.ListMacros(macros), 3);
    const std::pair<int32_t, int> expected[] = {{two, 2}, {none, 0}, {three, 3}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(summaries[i].macro.macro_id, expected[i].first) << i;
        EXPECT_EQ(summaries[i].macro.name, macros[i].name) << i;
        EXPECT_EQ(summaries[i].steps, expected[i].second) << i;
    }
}

TEST_F(MacroTest, UpdatingStepsWritesOnlyWhatChangedAndRewritesRowsItDidNotSee) {
    const int32_t macro = store.AddMacro(u"m");
    store.AddMacroEvents({Event(macro, 0, 1), Event(macro, 1, 2), Event(macro, 2, 3)});
    std::vector<MacroEvent> stored;
    ASSERT_EQ(store.ListMacroEvents(macro, stored), 3);

    // The second step changed, the third went, a new one came first.
    std::vector<MacroEvent> events = {Event(macro, 0, 9), stored[0], stored[1]};
    events[2].value = 20;
    // Inserting a step at the front shifts the old ones, so every index is set again: the new step
    // gets 0, the old first 1 and the old second 2. UpdateMacroEvents takes the order from these
    // numbers.
    for (size_t i = 0; i < events.size(); ++i)
        events[i].record_index = static_cast<int32_t>(i);
    // The second argument is what the caller last read, the third what it wants. Steps are matched
    // by record_id: the third stored step is absent from the new list and loses its row, and the
    // new step has its row id in events after the call.
    ASSERT_TRUE(store.UpdateMacroEvents(macro, stored, events));
    std::vector<MacroEvent> read;
    ASSERT_EQ(store.ListMacroEvents(macro, read), 3);
    const int32_t values[] = {9, 1, 20};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].value, values[i]) << i;
        EXPECT_EQ(read[i].record_id, events[i].record_id) << i; // the ids it was given
    }
    EXPECT_EQ(read[1].record_id, stored[0].record_id); // kept its row
    EXPECT_EQ(read[2].record_id, stored[1].record_id);

    // Another writer replaced the rows: the update writes every step anew.
    ASSERT_TRUE(store.ReplaceMacroEvents(
        macro, {Event(macro, 0, 5), Event(macro, 1, 6), Event(macro, 2, 7), Event(macro, 3, 8)}));
    // The list in read is now out of date, as its rows were replaced by four others. Writing only
    // the difference, the 10, would lose the steps 1 and 20 and leave foreign ones behind, so all
    // three are written and the four go.
    std::vector<MacroEvent> again = read;
    again[0].value = 10;
    ASSERT_TRUE(store.UpdateMacroEvents(macro, read, again));
    ASSERT_EQ(store.ListMacroEvents(macro, read), 3);
    const int32_t rewritten[] = {10, 1, 20};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(read[i].value, rewritten[i]) << i;
}

TEST_F(MacroTest, LeadingStepsComeByMacroAndEndPastTheLimitOfCountedSteps) {
    const int32_t first = store.AddMacro(u"first");
    const int32_t second = store.AddMacro(u"second");
    const int32_t third = store.AddMacro(u"third"); // not among the leading two
    // Gives each step a chosen type, with its value equal to its index.
    const auto Typed = [](int32_t macro, int32_t index, int32_t type) {
        MacroEvent e = Event(macro, index, index);
        e.type = type;
        return e;
    };
    // Type 1 is not counted: of first, the steps up to the third counted one.
    store.AddMacroEvents({Typed(second, 0, 2), Typed(first, 0, 1), Typed(first, 1, 2),
                          Typed(first, 2, 1), Typed(first, 3, 2), Typed(first, 4, 2),
                          Typed(first, 5, 2), Typed(third, 0, 2), Typed(second, 1, 1)});
    const struct {
        // With 0 there is no limit and every step of the leading macros is returned.
        int32_t limit;
        std::vector<std::pair<int32_t, int32_t>> steps; // macro, record_index
    } cases[] = {
        {0,
         {{first, 0},
          {first, 1},
          {first, 2},
          {first, 3},
          {first, 4},
          {first, 5},
          {second, 0},
          {second, 1}}},
        {2, {{first, 0}, {first, 1}, {first, 2}, {first, 3}, {first, 4}, {second, 0}, {second, 1}}},
    };
    for (const auto& c : cases) {
        std::vector<MacroEvent> steps;
        // The 2 restricts the result to the first two macros, and the final 1 is the type left out
        // of the count. With limit 2, the first macro has counted steps at 1, 3 and 4; the third
        // of them ends the list, so 4 is included and 5 is not. The second macro has one counted
        // step and is returned whole.
        ASSERT_EQ(store.ListLeadingMacroEvents(2, steps, c.limit, 1),
                  static_cast<int>(c.steps.size()))
            << c.limit;
        for (size_t i = 0; i < steps.size(); ++i)
            EXPECT_EQ(std::make_pair(steps[i].macro_id, steps[i].record_index), c.steps[i])
                << c.limit << " " << i;
    }
}

TEST_F(MacroTest, DeleteRemovesStepsButNotTheBindingsThatUseIt) {
    const int32_t macro = store.AddMacro(u"m");
    // Deleting a macro that has no steps must succeed as well: finding no step rows is not a
    // failure.
    const int32_t bare = store.AddMacro(u"no steps");
    store.AddMacroEvents({Event(macro, 0, 1), Event(macro, 1, 2)});
    ASSERT_GT(store.SaveBinding(Binding(1, 6, macro)), 0);

    EXPECT_TRUE(store.DeleteMacro(macro));
    EXPECT_TRUE(store.DeleteMacro(bare));
    MacroDefinition read;
    EXPECT_FALSE(store.GetMacro(macro, read));
    EXPECT_EQ(Count("t_macrorecord"), "0");
    ButtonBinding binding;
    ASSERT_TRUE(store.GetBinding(1, 6, binding));
    // The binding still holds the id of the deleted macro. Code that follows a binding to its
    // macro must therefore expect GetMacro to fail.
    EXPECT_EQ(binding.macro_value, macro);
}

TEST_F(MacroTest, FailedDefinitionDeleteKeepsTheSteps) {
    const int32_t macro = store.AddMacro(u"m");
    store.AddMacroEvents({Event(macro, 0, 1)});
    // Without the definitions table that part of the delete fails, while the steps could still be
    // removed. The step row must survive, or a failed delete would leave a macro without its
    // steps.
    Exec(Path(), "DROP TABLE t_macro_data");
    EXPECT_FALSE(store.DeleteMacro(macro));
    EXPECT_EQ(Count("t_macrorecord"), "1");
}

using LightTest = StoreTest;

// This program never inserts light rows: every operation finds nothing.
TEST_F(LightTest, OperationsOnTheEmptyTableFindNothing) {
    LightSetting light;
    // A marker value: when no row is found, GetLight must leave the caller's record as it was.
    light.brightness = 3;
    EXPECT_FALSE(store.GetLight(1, 2, light));
    EXPECT_EQ(light.brightness, 3);
    EXPECT_EQ(store.GetActiveLightMode(1), 0);
    std::vector<LightSetting> list(2);
    EXPECT_EQ(store.ListLights(1, list), 0);
    // The two entries present before the call are gone, so a caller never sees old entries when
    // nothing is found.
    EXPECT_TRUE(list.empty());
    // An update that matches no row counts as success and does not insert one, as the final count
    // confirms.
    EXPECT_TRUE(store.UpdateLight(1, 2, light));
    EXPECT_TRUE(store.SetActiveLightMode(1, 2));
    EXPECT_EQ(Count("t_light_data"), "0");
}

// Rows that came with a file written elsewhere are read and updated.
TEST_F(LightTest, RowsFromElsewhereAreReadUpdatedAndSwitched) {
    // The rows get the ids 1, 2 and 3 in this order, so wave is 2 below. Profile 2 has an active
    // row of its own to show that switching profile 1 leaves it alone.
    Exec(Path(), "INSERT INTO t_light_data(profile, name, mode, brightness, status) VALUES "
                 "(1, 'breath', 2, 1, 1), (1, 'wave', 3, 1, 0), (2, 'other', 2, 1, 1)");
    EXPECT_EQ(store.GetActiveLightMode(1), 2);
    ASSERT_TRUE(store.SetActiveLightMode(1, 3));
    EXPECT_EQ(store.GetActiveLightMode(1), 3);
    EXPECT_EQ(store.GetActiveLightMode(2), 2);

    LightSetting change;
    change.brightness = 4;
    change.speed = 5;
    change.direction = 6;
    change.colorful = 7;
    change.colorindex = 8;
    change.color_value = 0xFF00FF;
    change.config_func = 9;
    change.reserved = 10;
    change.status = 0; // not written by UpdateLight
    // The row is chosen by the arguments, profile 1 and mode 3. The record's own profile, name and
    // mode are left unset, and the stored ones stay as they were.
    ASSERT_TRUE(store.UpdateLight(1, 3, change));
    LightSetting read;
    ASSERT_TRUE(store.GetLight(1, 3, read));
    EXPECT_EQ(read.light_id, 2);
    EXPECT_EQ(read.profile, 1);
    EXPECT_EQ(read.name, u"wave");
    EXPECT_EQ(read.mode, 3);
    EXPECT_EQ(read.brightness, 4);
    EXPECT_EQ(read.speed, 5);
    EXPECT_EQ(read.direction, 6);
    EXPECT_EQ(read.colorful, 7);
    EXPECT_EQ(read.colorindex, 8);
    EXPECT_EQ(read.color_value, 0xFF00FF);
    EXPECT_EQ(read.config_func, 9);
    EXPECT_EQ(read.reserved, 10);
    // Still 1 from SetActiveLightMode, although the record passed to UpdateLight said 0.
    EXPECT_EQ(read.status, 1);
    std::vector<LightSetting> list;
    EXPECT_EQ(store.ListLights(1, list), 2);
    // The breath row of the same profile keeps its brightness of 1, so the update reached only the
    // row with mode 3.
    EXPECT_EQ(list[0].brightness, 1);
}

} // namespace
} // namespace tq::test
