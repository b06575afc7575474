// DecodeButton against a real store file: what a key-table read leaves in
// t_key_macro_data.
#include "mouse/ButtonCode.h"

#include "ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tq {
namespace {

using test::Code;

// Slot 4 and key 4 name the same button here, because slots 3 and 4 are crossed. This lets the
// tests pass 4 to DecodeButton and read key 4 back.
class DecodeButtonStore : public test::StoreInTempFolder {
protected:
    // Key 4 (slot 4) of profile 2 starts bound to a key.
    void SetUp() override {
        // The base class opens the store, so it has to run before the first binding is saved.
        StoreInTempFolder::SetUp();
        ButtonBinding existing;
        existing.profile = 2;
        existing.key_code = 4;
        existing.macro_type = 22;
        existing.macro_value = 4;
        existing.macro_desc = u"A";
        ASSERT_NE(store.SaveBinding(existing), 0);
    }

    // The name ends in a single digit made from i, so count must stay at 9 or below.
    void AddMacros(int count) {
        for (int i = 1; i <= count; ++i) {
            ASSERT_NE(store.AddMacro(u"Macro " + std::u16string(1, u'0' + i)), 0);
        }
    }

    bool Key4(ButtonBinding& binding) { return store.GetBinding(2, 4, binding); }
};

TEST_F(DecodeButtonStore, SavesTheDecodedFunction) {
    EXPECT_TRUE(DecodeButton(store, 4, Code("30 23 02 00"), 2));
    ButtonBinding binding;
    ASSERT_TRUE(Key4(binding));
    EXPECT_EQ(binding.macro_type, 26);
    EXPECT_EQ(binding.macro_value, 6);
    EXPECT_EQ(binding.macro_desc, u"190");

    // One row left in the profile shows that the new function replaced the old binding and was not
    // added beside it.
    std::vector<ButtonBinding> all;
    EXPECT_EQ(store.ListBindings(2, all), 1);
}

TEST_F(DecodeButtonStore, MacroPositionFromTheStoreOrder) {
    AddMacros(3);
    std::vector<MacroDefinition> macros;
    ASSERT_EQ(store.ListMacros(macros), 3);

    // Positions count from 0 in the order ListMacros gives, so position 2 is the third macro.
    EXPECT_TRUE(DecodeButton(store, 4, Code("70 02 01 00"), 2));
    ButtonBinding binding;
    ASSERT_TRUE(Key4(binding));
    EXPECT_EQ(binding.macro_type, 23);
    EXPECT_EQ(binding.macro_value, macros[2].macro_id);
    EXPECT_EQ(binding.macro_desc, u"Macro 3");
}

// Position 5 does not exist among three macros. DecodeButton still returns true, but the old key
// binding is deleted, not kept.
TEST_F(DecodeButtonStore, MacroPositionWithoutMacroRemovesTheRow) {
    AddMacros(3);
    EXPECT_TRUE(DecodeButton(store, 4, Code("70 05 00 00"), 2));
    ButtonBinding binding;
    EXPECT_FALSE(Key4(binding));
}

// False means the code was not applied; the earlier binding must survive it, unlike with a missing
// macro.
TEST_F(DecodeButtonStore, SlotsWithoutFunctionLeaveTheRow) {
    for (const char* code : {"00 00 00 00", "FF FF 12 34", "21 38 02 00", "E0 01 00 00"}) {
        EXPECT_FALSE(DecodeButton(store, 4, Code(code), 2)) << code;
        ButtonBinding binding;
        ASSERT_TRUE(Key4(binding)) << code;
        EXPECT_EQ(binding.macro_desc, u"A") << code;
    }
}

} // namespace
} // namespace tq
