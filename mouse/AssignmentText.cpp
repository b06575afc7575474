/*
 * Turns button assignments into text in two stages, one for saving and one for showing.
 * DescribeBinding stores a label number in decimal where the function has one, and
 * ResolveAssignmentText looks that number up again, so a saved assignment follows the current
 * language. Key texts are stored as words composed by MakeKeyText, and ShownModifiers depends on
 * the exact separators used there when it replaces the Win modifier. The functions keep no state;
 * the language comes in as a pair of callbacks, either of which may be unset.
 */
#include "mouse/AssignmentText.h"

#include "mouse/ButtonFunction.h"
#include "mouse/KeyCodes.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>

namespace tq {

namespace {

// Pairs a function type with the number of its text. It serves types that need no further value to
// identify the function.
struct TypeLabel {
    int32_t type;
    int32_t label;
};

// The functions the key page and the dialog offer with a text of their own.
constexpr std::array<TypeLabel, 16> kChosenLabels = {{
    {FunctionType::LeftClick, 121},
    {FunctionType::MiddleClick, 123},
    {FunctionType::RightClick, 122},
    {FunctionType::Forward, 124},
    {FunctionType::Backward, 125},
    {FunctionType::WheelUp, 127},
    {FunctionType::WheelDown, 128},
    {FunctionType::Device55, 90},
    {FunctionType::DeviceAA, 91},
    {FunctionType::DpiUp, 150},
    {FunctionType::DpiDown, 151},
    {FunctionType::DpiCycle, 152},
    {FunctionType::DeviceF0_1, 153},
    {FunctionType::DeviceF0_2, 154},
    {FunctionType::DeviceF0_3, 155},
    {FunctionType::Disabled, kDisabledLabel},
}};

// The label of a chosen function, 0 when its text is the default text.
int32_t ChosenLabel(const ButtonBinding& binding) {
    // All multimedia functions share one type, as do all system shortcuts, so macro_value picks
    // the entry. An unknown value gives 0, and the default text is then saved.
    if (binding.macro_type == FunctionType::Multimedia) {
        const MultimediaFunction* function = FindMultimediaFunction(binding.macro_value);
        return function == nullptr ? 0 : function->label;
    }
    if (binding.macro_type == FunctionType::SystemShortcut) {
        const SystemShortcut* shortcut = FindSystemShortcut(binding.macro_value);
        return shortcut == nullptr ? 0 : shortcut->label;
    }
    const auto it = std::ranges::find(kChosenLabels, binding.macro_type, &TypeLabel::type);
    return it == kChosenLabels.end() ? 0 : it->label;
}

std::u16string Localize(const AssignmentLanguage& language, std::u16string_view name) {
    return language.localizeName ? language.localizeName(name) : std::u16string(name);
}

// Gives "Shift" and then "Shift+ Ctrl": no space before the plus sign, one after it.
void AppendModifier(std::u16string& prefix, std::u16string_view name) {
    if (!prefix.empty()) {
        prefix += u"+ ";
    }
    prefix += name;
}

// The stored text names the Win modifier in MakeKeyText's form: at the
// start or after "+ ", followed by "+ ", " + " or the end.
std::u16string ShownModifiers(std::u16string text, const AssignmentLanguage& language) {
    const std::u16string super =
        language.lookUpText ? language.lookUpText(kTextSuperModifier) : u"";
    if (super.empty())
        return text;
    constexpr std::u16string_view kWin = u"Win";
    // Looks for Win as a whole modifier: "Shift+ Win + A" qualifies, whereas in "Window" the
    // letters after it rule it out. The search then goes on one character further.
    for (size_t at = text.find(kWin); at != std::u16string::npos; at = text.find(kWin, at + 1)) {
        const std::u16string_view after = std::u16string_view(text).substr(at + kWin.size());
        const bool starts = at == 0 || std::u16string_view(text).substr(0, at).ends_with(u"+ ");
        if (starts && (after.empty() || after.starts_with(u"+ ") || after.starts_with(u" + "))) {
            // The replacement invalidates the view in after, so the loop has to end here. One
            // replacement is enough, as MakeKeyText writes the modifier once.
            text.replace(at, kWin.size(), super);
            break;
        }
    }
    return text;
}

} // namespace

std::u16string MakeKeyText(int32_t modifierBits, std::u16string_view keyText) {
    std::u16string prefix;
    if ((modifierBits & kModifierShift) != 0) {
        AppendModifier(prefix, u"Shift");
    }
    if ((modifierBits & kModifierCtrl) != 0) {
        AppendModifier(prefix, u"Ctrl");
    }
    if ((modifierBits & kModifierWin) != 0) {
        AppendModifier(prefix, u"Win");
    }
    if ((modifierBits & kModifierAlt) != 0) {
        AppendModifier(prefix, u"Alt");
    }
    // Ctrl and Win with the key A give "Ctrl+ Win + A". With either part missing, the other is
    // returned without a separator.
    if (!prefix.empty() && !keyText.empty()) {
        return Format(u"%s + %s", prefix, keyText);
    }
    return prefix.empty() ? std::u16string(keyText) : prefix;
}

std::u16string DescribeBinding(const ButtonBinding& binding, std::u16string_view defaultText,
                               const AssignmentLanguage& language) {
    // A macro is saved under its name, not a number, so it is settled before labels are
    // considered.
    if (binding.macro_type == FunctionType::Macro) {
        return Localize(language, defaultText);
    }
    const int32_t label = ChosenLabel(binding);
    // A left click is saved as "121", which ResolveAssignmentText parses back into the number.
    return label == 0 ? std::u16string(defaultText) : Format(u"%d", label);
}

std::u16string ResolveAssignmentText(const ButtonBinding& binding,
                                     const AssignmentLanguage& language) {
    std::u16string text;
    if (binding.macro_type == FunctionType::Key) {
        // The bit is checked first, so a key text that merely contains Win is not altered when the
        // modifier is not part of the binding.
        text = ((binding.macro_value2 & kModifierWin) != 0)
                   ? ShownModifiers(Localize(language, binding.macro_desc), language)
                   : Localize(language, binding.macro_desc);
    } else if (binding.macro_type == FunctionType::Macro) {
        text = Localize(language, binding.macro_desc);
    } else if (language.lookUpText) {
        text = language.lookUpText(ParseDecimal(binding.macro_desc));
    }
    // Covers an unset callback, an unknown number and a literal saved by DescribeBinding: each
    // leaves text empty, and the stored text is shown as it is.
    return text.empty() ? binding.macro_desc : text;
}

} // namespace tq
