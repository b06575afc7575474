// Typing the text tag of an emoji, as the emoji buttons ask for it, through
// the text output of the platform.
#pragma once

#include "platform/Clock.h"
#include "platform/TextOutput.h"

#include <cstddef>

namespace tq {

// Types the tag of an emoji number; a number outside 1 to 109 types nothing.
size_t TypeEmoji(TextOutput& output, Clock& clock, int number);

} // namespace tq
