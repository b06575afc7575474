#include "macros/StoredMacros.h"

#include "macros/MacroModel.h"
#include "store/DataStore.h"

#include <algorithm>

namespace tq {

// One query for the steps of every macro the image can hold.
void StoredMacros::Load(DataStore& store, MacroImage& image) {
    macros_.clear();
    (void)store.ListMacros(macros_);
    const size_t imageMacros = std::min(macros_.size(), kMacroImageSlots);
    (void)store.ListLeadingMacroEvents(static_cast<int32_t>(imageMacros), steps_);
    UpgradeWheelSteps(steps_);
    inputs_.clear();
    for (const MacroDefinition& macro : macros_)
        inputs_.push_back({macro.macro_id, {}});
    // The steps come grouped by macro; each group becomes its macro's span.
    for (size_t first = 0; first < steps_.size();) {
        size_t end = first;
        while (end < steps_.size() && steps_[end].macro_id == steps_[first].macro_id)
            ++end;
        for (size_t i = 0; i < imageMacros; ++i)
            if (macros_[i].macro_id == steps_[first].macro_id)
                inputs_[i].events = std::span<const MacroEvent>(steps_.data() + first, end - first);
        first = end;
    }
    image.Build(inputs_);
}

std::vector<int32_t> StoredMacros::SlotMacros(const MacroImage& image) const {
    std::vector<int32_t> slots;
    for (size_t i = 0; i < std::min(macros_.size(), kMacroImageSlots); ++i)
        slots.push_back(image.IsLeftOut(macros_[i].macro_id) ? 0 : macros_[i].macro_id);
    return slots;
}

} // namespace tq
