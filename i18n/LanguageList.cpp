#include "i18n/LanguageList.h"

#include "i18n/Language.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

namespace tq {

namespace {

// The identifier of a file named "<digits>.lan", 0 for any other name.
int32_t LanguageIdOf(const std::string& fileName) {
    constexpr std::string_view kSuffix = ".lan";
    if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix))
        return 0;
    const std::string_view digits(fileName.data(), fileName.size() - kSuffix.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return ParseDecimal(digits);
}

// The languages the program knows come in this order, English first as
// every run starts in it; any other file follows by identifier.
int RankOf(int32_t id) {
    constexpr int32_t kKnown[] = {kEnglishLanguageId, 2052, 1028, 1041, 1049, 3082};
    const auto* found = std::find(std::begin(kKnown), std::end(kKnown), id);
    return static_cast<int>(found - std::begin(kKnown));
}

} // namespace

std::vector<LanguageChoice> AvailableLanguages() {
    std::vector<LanguageChoice> languages;
    const std::filesystem::path folder = ToUtf8(ProgramFolder() + u"language");
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const int32_t id = LanguageIdOf(it->path().filename().string());
        if (id <= 0)
            continue;
        std::u16string name = LookUpText(kTextLanguageName, LanguageFilePath(id));
        if (name.empty())
            name = id == kEnglishLanguageId ? u"English" : Format(u"%d", id);
        languages.push_back({id, std::move(name)});
    }
    // Every run starts in English: it stays on offer even without its file.
    if (std::none_of(languages.begin(), languages.end(),
                     [](const LanguageChoice& c) { return c.id == kEnglishLanguageId; }))
        languages.push_back({kEnglishLanguageId, u"English"});
    std::sort(languages.begin(), languages.end(),
              [](const LanguageChoice& a, const LanguageChoice& b) {
                  return std::pair(RankOf(a.id), a.id) < std::pair(RankOf(b.id), b.id);
              });
    return languages;
}

} // namespace tq
