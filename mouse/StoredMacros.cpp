#include "mouse/StoredMacros.h"

#include "mouse/MacroModel.h"
#include "store/DataStore.h"

#include <algorithm>

namespace tq {

// One query for the steps of every macro the image can hold.
void StoredMacros::Load(DataStore& store, MacroImage& image) {
    macros_.clear();
    (void)store.ListMacros(macros_);
    const size_t imageMacros = std::min(macros_.size(), kMacroImageSlots);
    std::vector<MacroEvent> grouped;
    // A macro with more actions than the image has records is left out
    // whatever its other steps: the first of those past the limit tells.
    (void)store.ListLeadingMacroEvents(static_cast<int32_t>(imageMacros), grouped,
                                       static_cast<int32_t>(kMacroImageRecords), MacroStep::Pause);
    UpgradeWheelSteps(grouped);
    steps_.assign(imageMacros, {});
    // The steps come grouped by macro; each group goes to its macro.
    for (size_t first = 0; first < grouped.size();) {
        size_t end = first;
        while (end < grouped.size() && grouped[end].macro_id == grouped[first].macro_id)
            ++end;
        for (size_t i = 0; i < imageMacros; ++i)
            if (macros_[i].macro_id == grouped[first].macro_id)
                steps_[i].assign(std::make_move_iterator(grouped.begin() + first),
                                 std::make_move_iterator(grouped.begin() + end));
        first = end;
    }
    Build(image);
}

void StoredMacros::Build(MacroImage& image) const {
    std::vector<MacroImageInput> inputs;
    inputs.reserve(macros_.size());
    for (size_t i = 0; i < macros_.size(); ++i)
        inputs.push_back({macros_[i].macro_id, i < steps_.size()
                                                   ? std::span<const MacroEvent>(steps_[i])
                                                   : std::span<const MacroEvent>()});
    image.Build(inputs);
}

void StoredMacros::ReplaceSteps(int32_t macro_id, std::vector<MacroEvent> steps) {
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (macros_[i].macro_id != macro_id)
            continue;
        UpgradeWheelSteps(steps);
        steps_[i] = std::move(steps);
        return;
    }
}

std::vector<int32_t> StoredMacros::SlotMacros(const MacroImage& image) const {
    std::vector<int32_t> slots;
    for (size_t i = 0; i < std::min(macros_.size(), kMacroImageSlots); ++i)
        slots.push_back(image.IsLeftOut(macros_[i].macro_id) ? 0 : macros_[i].macro_id);
    return slots;
}

} // namespace tq
