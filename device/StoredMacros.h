// The stored macros as the upload takes them: every macro in store order
// with its steps sorted by record index, and the image built from them. The
// macro page's memory meter builds through the same path, so its figures are
// the upload's.
#pragma once

#include "device/MacroImage.h"
#include "store/Records.h"

#include <vector>

namespace tq {

class DataStore;

class StoredMacros {
public:
    // Reads the macros and their steps, then builds image from them.
    void Load(DataStore& store, MacroImage& image);

    [[nodiscard]] const std::vector<MacroDefinition>& Macros() const { return macros_; }

private:
    std::vector<MacroDefinition> macros_;
    std::vector<std::vector<MacroEvent>> events_;
    std::vector<MacroImageInput> inputs_;
};

} // namespace tq
