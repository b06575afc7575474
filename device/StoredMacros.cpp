#include "device/StoredMacros.h"

#include "store/DataStore.h"

namespace tq {

void StoredMacros::Load(DataStore& store, MacroImage& image) {
    (void)store.ListMacrosWithEvents(macros_, events_);
    inputs_.clear();
    for (size_t i = 0; i < macros_.size(); ++i)
        inputs_.push_back({macros_[i].macro_id, events_[i]});
    image.Build(inputs_);
}

} // namespace tq
