#include "app/TextOutputs.h"

namespace tq {

std::unique_ptr<TextOutput> CreateSystemTextOutput() {
    // No keystroke injection is built in yet: the poll's typing requests are
    // refused, everything else works.
    return std::make_unique<UnavailableTextOutput>();
}

} // namespace tq
