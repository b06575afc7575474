// The text output the emoji buttons type through: the system's input
// injection where the build has one, otherwise an output that refuses every
// keystroke (the poll then types nothing).
#pragma once

#include "buttons/TextOutput.h"

#include <memory>

namespace tq {

class UnavailableTextOutput final : public TextOutput {
public:
    bool SendUnit(char16_t) override { return false; }
};

std::unique_ptr<TextOutput> CreateSystemTextOutput();

} // namespace tq
