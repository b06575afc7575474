// The stored macros as the upload takes them: every macro in store order,
// the steps of those that can go into the image sorted by record index, and
// the image built from them. The macro page's memory meter builds through
// the same path, so its figures are the upload's.
#pragma once

#include "mouse/MacroImage.h"
#include "store/Records.h"

#include <cstdint>
#include <vector>

namespace tq {

class DataStore;

class StoredMacros {
public:
    // Reads the macros and, in one query, the steps of the first 32 (the
    // later ones are left out whatever their steps; of a macro with more
    // actions than the image holds, only enough to tell), then builds image.
    void Load(DataStore& store, MacroImage& image);
    // The image of what Load read, with the changes made since.
    void Build(MacroImage& image) const;
    // The macro's steps are these now (as stored by their owner); nothing
    // when it is not one of those the image takes.
    void ReplaceSteps(int32_t macro_id, std::vector<MacroEvent> steps);

    [[nodiscard]] const std::vector<MacroDefinition>& Macros() const { return macros_; }
    // The macro_id at each position of image as Load built it, 0 where the
    // position holds the empty record of a macro left out.
    [[nodiscard]] std::vector<int32_t> SlotMacros(const MacroImage& image) const;

private:
    std::vector<MacroDefinition> macros_;
    // The steps of each of the first kMacroImageSlots macros, in store order.
    std::vector<std::vector<MacroEvent>> steps_;
};

} // namespace tq
