// Buttons and their functions as `bind` names them: buttons by the number
// the window prints beside each (1 to 8), functions by words ("forward",
// "key ctrl+shift+f5", "media volume-up", "macro NAME|ID", "emoji 12",
// "disabled", "default"). A choice becomes the ButtonBinding the key page or
// its assignment dialog would store for the same choice.
#pragma once

#include "store/Records.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The key_code of the button the window labels so; 0 when none is.
[[nodiscard]] int32_t KeyCodeOfButtonNumber(std::string_view text);
// The window's number of a key_code (the ninth, read-back-only key keeps 9).
[[nodiscard]] int ButtonNumberOfKeyCode(int32_t keyCode);

// How many words follow the function's name (0 or 1); nothing for a word
// that names no function.
[[nodiscard]] std::optional<size_t> FunctionWords(std::string_view function);

// A function as chosen, before the store is looked at.
struct FunctionChoice {
    int32_t type = 0; // 0: the button's own default (its row removed)
    int32_t value = 0;
    int32_t value2 = 0;
    int32_t label = 0;      // the text of the list item it was chosen from
    std::u16string keyText; // a key's name as the key capture shows it; an emoji's name
    std::string macro;      // a macro's name or id, found in the store later
};

struct FunctionParse {
    std::optional<FunctionChoice> choice;
    std::string error; // one line, when choice is empty
};
[[nodiscard]] FunctionParse ParseFunction(std::string_view function,
                                          std::span<const std::string> args);

// The binding stored for the choice on a button of a profile, with the text
// the key page or the dialog saves with it. A macro choice needs the macro
// found (its id and stored name).
[[nodiscard]] ButtonBinding MakeBinding(const FunctionChoice& choice, int32_t profile,
                                        int32_t keyCode, const MacroDefinition* macro);

// A binding's function in the words `bind` takes ("key ctrl+shift+f5");
// the button's default function for a button without a binding.
[[nodiscard]] std::string BindWords(const ButtonBinding& binding);
[[nodiscard]] std::string DefaultBindWords(int32_t keyCode);

// For help and completion: each function with what follows it.
struct FunctionHelp {
    std::string name;
    std::string argument;            // "KEYS", "NAME" ...; empty for none
    std::string accepts;             // what the argument may be
    std::vector<std::string> values; // named values
};
[[nodiscard]] std::vector<FunctionHelp> FunctionHelpLines();
// The key names `key` takes, without modifiers.
[[nodiscard]] std::vector<std::string> BindKeyNames();

} // namespace tq
