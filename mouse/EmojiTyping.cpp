/*
 * Looks up an emoji's tag and returns what TypeText reports.
 */
#include "mouse/EmojiTyping.h"

#include "mouse/EmojiTable.h"

namespace tq {

size_t TypeEmoji(TextOutput& output, Clock& clock, int number) {
    return TypeText(output, clock, EmojiTag(number));
}

} // namespace tq
