/*
 * Refills the member lists from the store, one step list per macro at the same index, and hands
 * the pairs to image.Build.
 */
#include "device/StoredMacros.h"

#include "store/DataStore.h"

namespace tq {

void StoredMacros::Load(DataStore& store, MacroImage& image) {
    macros_.clear();
    (void)store.ListMacros(macros_);
    events_.resize(macros_.size());
    inputs_.clear();
    for (size_t i = 0; i < macros_.size(); ++i) {
        events_[i].clear();
        (void)store.ListMacroEvents(macros_[i].macro_id, events_[i]);
        inputs_.push_back({macros_[i].macro_id, events_[i]});
    }
    image.Build(inputs_);
}

} // namespace tq
