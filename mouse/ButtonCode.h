// Translation between a ButtonBinding and the 4-byte button code the mouse
// keeps in its key tables.
//
// Macro assignments name a macro by its position in the macro image the
// mouse holds. Callers pass the macros of that image in image order
// (imageMacros[i] is at position i); a macro left out of the image is simply
// not in the list. With every macro uploaded that is ListMacros' list.
#pragma once

#include "mouse/ButtonFunction.h"
#include "store/Records.h"

#include <optional>
#include <span>

namespace tq {

class DataStore;

// False for a binding no button code can carry (a macro_type that is no
// function, an emoji number outside 1 to 109, a key usage or modifier set
// beyond one byte): such rows come only from files, and the button keeps
// its default on the mouse.
[[nodiscard]] bool FitsButtonCode(const ButtonBinding& binding);

// The button code of a binding's function. A macro binding whose macro is
// not among imageMacros (or would sit beyond the image's kMaxMacros
// positions) encodes as 70 00 00 00, a macro that does not exist.
[[nodiscard]] ButtonCode EncodeButton(const ButtonBinding& binding,
                                      std::span<const MacroDefinition> imageMacros);

// key_code of key-table slot 0 to 8: the side buttons' slots are swapped.
[[nodiscard]] int32_t KeyCodeOfSlot(int slot);

// The binding a code read from key-table slot `slot` stands for, for the
// given profile. Nothing for an empty (all 0) or unset (FF FF ..) slot and
// for a code that matches no function. A macro position without a macro
// gives a binding with macro_value 0, which saving turns into "no row".
[[nodiscard]] std::optional<ButtonBinding>
DecodeButtonCode(int slot, const ButtonCode& code, int32_t profile,
                 std::span<const MacroDefinition> imageMacros);

// DecodeButtonCode, then SaveBinding of the result. False when the slot
// carried no function (the stored row stays) or the save failed.
bool DecodeButton(DataStore& store, int slot, const ButtonCode& code, int32_t profile,
                  std::span<const MacroDefinition> imageMacros);
// The same with the store's macros in store order (ListMacros).
bool DecodeButton(DataStore& store, int slot, const ButtonCode& code, int32_t profile);

} // namespace tq
