// The emoji a button can type (function type 27): the tag typed into the
// focused window, the name the picker shows and stored as the assignment
// text, and the picture of each. Numbers run from 1 to 109.
#pragma once

#include <string>
#include <string_view>

namespace tq {

inline constexpr int kEmojiCount = 109;

// "[" + word + "]"; empty for a number outside 1 to 109.
[[nodiscard]] std::u16string_view EmojiTag(int number);
// The tag's word, except for three numbers named by another word (26, 27
// and 40); empty outside 1 to 109.
[[nodiscard]] std::u16string_view EmojiName(int number);
// The Unicode emoji sequence the picker draws for the number (one code
// point, with a variation selector or joined pictographs where the meaning
// needs them); empty outside 1 to 109.
[[nodiscard]] std::u16string_view EmojiGlyph(int number);
// The picture, relative to the program folder ("Emoji/wechat_emoji_00.png"
// for number 1); empty outside 1 to 109.
[[nodiscard]] std::u16string EmojiPictureFile(int number);

} // namespace tq
