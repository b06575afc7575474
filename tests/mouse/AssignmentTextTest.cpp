/*
 * Checks how a button binding becomes the text shown for it. MakeKeyText joins modifier and key
 * names, DescribeBinding picks a label number or falls back to the title it is given, and
 * ResolveAssignmentText turns a stored text into the shown one, looking up label numbers and
 * rewriting names. The language comes in as an object of two functions, so the tests supply small
 * lambdas and need no language files. Each test builds its own bindings and shares no state with
 * the others.
 */
#include "mouse/AssignmentText.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <map>

namespace tq {
namespace {

// The bits are 1 Ctrl, 2 Shift, 4 Alt and 8 Win, but the text order is Shift, Ctrl, Win, Alt.
// Modifiers are joined by "+ " and the key by " + ": 12 is 8 + 4, so Tab gives "Win+ Alt + Tab".
// With no key, no separator is left at the end.
TEST(MakeKeyText, ModifiersInTheirFixedOrder) {
    struct Case {
        int32_t bits;
        const char16_t* key;
        const char* text;
    };
    const Case cases[] = {
        {0, u"A", "A"},
        {2, u"", "Shift"},
        {3, u"A", "Shift+ Ctrl + A"},
        {15, u"F5", "Shift+ Ctrl+ Win+ Alt + F5"},
        {12, u"Tab", "Win+ Alt + Tab"},
        {1 | 0x20, u"", "Ctrl"}, // the right-hand bits have no text
        {0xF0, u"A", "A"},
        {0, u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(MakeKeyText(c.bits, c.key)), c.text) << c.bits;
    }
}

ButtonBinding Binding(int32_t type, int32_t value, std::u16string desc = {}) {
    ButtonBinding binding;
    binding.macro_type = type;
    binding.macro_value = value;
    binding.macro_desc = std::move(desc);
    return binding;
}

// Marks what went through the name rewrite, and knows two texts.
AssignmentLanguage TestLanguage() {
    AssignmentLanguage language;
    // An unknown id gives an empty string, which makes the caller keep the stored text. Id 0 has a
    // text of its own so that a description that is not a number becomes visible in the result.
    language.lookUpText = [](int32_t id) -> std::u16string {
        static const std::map<int32_t, std::u16string> texts = {{0, u"text 0"},
                                                                {121, u"Left click"}};
        const auto it = texts.find(id);
        return it == texts.end() ? std::u16string() : it->second;
    };
    language.localizeName = [](std::u16string_view name) {
        return u"<" + std::u16string(name) + u">";
    };
    return language;
}

TEST(DescribeBinding, LabelNumberOrTheControlsTitle) {
    struct Case {
        ButtonBinding binding;
        const char* text;
    };
    // Type 25 with value 2 gives 179, while value 9 has no label and falls back to the title. Text
    // 121 exists in the test language, yet "121" is expected: this function returns the number and
    // leaves the lookup to ResolveAssignmentText. The angle brackets show that type 23 sends its
    // title through the name rewrite.
    const Case cases[] = {
        {Binding(1, 1), "121"},     {Binding(9, 1), "90"},      {Binding(21, 1), "155"},
        {Binding(24, 1), "162"},    {Binding(25, 2), "179"},    {Binding(25, 1), "178"},
        {Binding(25, 9), "title"},  {Binding(26, 5), "188"},    {Binding(26, 10), "194"},
        {Binding(26, 11), "31"},    {Binding(26, 14), "title"}, {Binding(22, 4), "title"},
        {Binding(27, 64), "title"}, {Binding(4, 1), "title"},   {Binding(23, 3), "<title>"},
        {Binding(0, 1), "title"},
    };
    const AssignmentLanguage language = TestLanguage();
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(DescribeBinding(c.binding, u"title", language)), c.text)
            << "type " << c.binding.macro_type << " value " << c.binding.macro_value;
    }
}

TEST(ResolveAssignmentText, ByTypeWithTheStoredTextAsFallback) {
    struct Case {
        ButtonBinding binding;
        const char* text;
    };
    const Case cases[] = {
        {Binding(1, 1, u"121"), "Left click"},
        {Binding(3, 1, u"122"), "122"},      // no text in the language
        {Binding(27, 64, u"Emm"), "text 0"}, // not a number: text 0
        {Binding(22, 4, u"Shift + A"), "<Shift + A>"},
        {Binding(23, 5, u"Custom 1"), "<Custom 1>"},
    };
    const AssignmentLanguage language = TestLanguage();
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(ResolveAssignmentText(c.binding, language)), c.text)
            << ToUtf8(c.binding.macro_desc);
    }
}

// The stored text keeps "Win"; the window says the desktop's name of it.
TEST(ResolveAssignmentText, TheWinModifierIsShownAsSuper) {
    struct Case {
        int32_t bits;
        const char16_t* stored;
        const char* shown;
    };
    const Case cases[] = {
        {8, u"Win + E", "Super + E"},
        {10, u"Shift+ Win + E", "Shift+ Super + E"},
        {15, u"Shift+ Ctrl+ Win+ Alt + F5", "Shift+ Ctrl+ Super+ Alt + F5"},
        {8, u"Win", "Super"},
        {8, u"Shift + Windows", "Shift + Windows"}, // a key name, not the modifier
        {2, u"Shift + Win", "Shift + Win"},         // no Win bit: the key's name
    };
    // localizeName stays unset, so these cases also show that a key text passes through without a
    // name rewrite.
    AssignmentLanguage language;
    language.lookUpText = [](int32_t id) {
        return id == kTextSuperModifier ? std::u16string(u"Super") : std::u16string();
    };
    for (const Case& c : cases) {
        ButtonBinding binding = Binding(22, 8, c.stored);
        // The bits decide whether "Win" is a modifier: 10 is 8 + 2, so it is replaced, while 2
        // alone leaves the same word standing as a key name.
        binding.macro_value2 = c.bits;
        EXPECT_EQ(ToUtf8(ResolveAssignmentText(binding, language)), c.shown) << c.shown;
    }
}

// An empty language has neither function set; both kinds of text must then come back unchanged
// instead of calling an empty function.
TEST(ResolveAssignmentText, WithoutLanguageShowsTheStoredText) {
    EXPECT_EQ(ResolveAssignmentText(Binding(1, 1, u"121"), {}), u"121");
    EXPECT_EQ(ResolveAssignmentText(Binding(23, 1, u"Custom 1"), {}), u"Custom 1");
}

} // namespace
} // namespace tq
