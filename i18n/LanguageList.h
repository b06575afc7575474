// The languages shipped in the program folder: every language/<id>.lan,
// named in its own language, as the settings page offers them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

// Text of each language file that names its language in that language
// ("English", "简体中文").
inline constexpr int32_t kTextLanguageName = 835;

struct LanguageChoice {
    int32_t id = 0;
    std::u16string name;
};

// English, Simplified and Traditional Chinese, Japanese, Russian, Spanish,
// then any other by identifier; a file without its own name shows its
// identifier. Files
// whose name is not a positive decimal number followed by ".lan" are not
// languages. English (1033), where every run starts, is always among them.
std::vector<LanguageChoice> AvailableLanguages();

} // namespace tq
