#include "device/StoredMacros.h"

#include "store/DataStore.h"

#include <algorithm>

namespace tq {

// One query for the steps, where one per macro would scan the whole step
// table once per stored macro (it has no index on macro_id).
void StoredMacros::Load(DataStore& store, MacroImage& image) {
    macros_.clear();
    (void)store.ListMacros(macros_);
    const size_t imageMacros = std::min(macros_.size(), kMacroImageSlots);
    (void)store.ListLeadingMacroEvents(static_cast<int32_t>(imageMacros), steps_);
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

} // namespace tq
