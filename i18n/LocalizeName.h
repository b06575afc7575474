// Generated macro names ("Custom 3", "Fire Copy") are stored in the language
// that was current when they were made; they are rewritten into the current
// language when shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// The rewrite in the current language, with text 351 of its file as the
// custom word.
std::u16string LocalizeName(std::u16string_view name);

// The rewrite for language languageId, with customText standing for its
// text 351.
std::u16string LocalizeName(std::u16string_view name, int32_t languageId,
                            std::u16string_view customText);

} // namespace tq
