// The texts of button assignments: the text composed for a key with
// modifiers, the text saved with a newly chosen function (a label number in
// decimal or a literal), and the text shown for a stored binding.
#pragma once

#include "store/Records.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tq {

// The current language as the assignment texts need it. An unset lookUpText
// finds no text; an unset localizeName leaves names unchanged.
struct AssignmentLanguage {
    // The text of a text identifier in the current language (empty when none).
    std::function<std::u16string(int32_t)> lookUpText;
    // Generated macro names rewritten into the current language.
    std::function<std::u16string(std::u16string_view)> localizeName;
};

// "Shift", "Ctrl", "Win", "Alt" in that order, each after the first written
// as "+ Ctrl" straight after the previous one, then " + " and the key text.
// Right-hand modifier bits get no text. Either part may be missing.
[[nodiscard]] std::u16string MakeKeyText(int32_t modifierBits, std::u16string_view keyText);

// The text of a modifier as this desktop names it: "Super" for the key that
// the stored texts and profile files call "Win".
inline constexpr int32_t kTextSuperModifier = 986;

// The text saved with a function just chosen on the key page or in the
// assignment dialog; defaultText is the title of the control it came from.
[[nodiscard]] std::u16string DescribeBinding(const ButtonBinding& binding,
                                             std::u16string_view defaultText,
                                             const AssignmentLanguage& language);

// The text shown for a stored binding: key and macro texts localized (the
// "Win" of a key text shown as kTextSuperModifier), other types by their
// label number, and the stored text when that gives nothing.
[[nodiscard]] std::u16string ResolveAssignmentText(const ButtonBinding& binding,
                                                   const AssignmentLanguage& language);

} // namespace tq
