#include "i18n/LocalizeName.h"

#include "i18n/Language.h"
#include "platform/Text.h"

#include <array>

namespace tq {

namespace {

struct Word {
    int32_t language;
    std::u16string_view word;
    // The word is the start of a longer one ("Пользоват" of
    // "Пользовательский"): the rest of that word goes with it.
    bool stem = false;
};

// The words generated names were made with, in the order they are tried.
constexpr std::array<Word, 6> kCustomWords{{
    {2052, u"自定义"},
    {1028, u"自定義"},
    {1033, u"Custom"},
    {1041, u"カスタム"},
    {1049, u"Пользоват", true},
    {3082, u"Personalizado"},
}};

struct CopyWord {
    int32_t language;
    std::u16string_view word;
    // A word earlier versions named copies with; the language now uses
    // another, so a name ending in it is rewritten in that language too.
    bool earlier = false;
};

// The words copies are named with (text 31 of each file), in the order they
// are tried. Japanese copies are not rewritten, so its word is not here.
constexpr std::array<CopyWord, 7> kCopyWords{{
    {2052, u"复制"},
    {1028, u"複製"},
    {1033, u"Copy"},
    {1049, u"копия"},
    {3082, u"copia"},
    {1049, u"Копировать", true},
    {3082, u"Copiar", true},
}};

// The word language names its copies with now; empty for a language whose
// copies are left as they are.
std::u16string_view OwnCopyWord(int32_t language) {
    for (const auto& copy : kCopyWords)
        if (copy.language == language && !copy.earlier)
            return copy.word;
    return {};
}

bool IsCyrillicLetter(char16_t c) {
    return c >= 0x0400 && c <= 0x04FF;
}

// Where the name goes on after the custom word it begins with.
size_t AfterCustomWord(std::u16string_view name, const Word& custom) {
    size_t end = custom.word.size();
    if (custom.stem)
        while (end < name.size() && IsCyrillicLetter(name[end]))
            ++end;
    return end;
}

template <typename CustomText>
std::u16string Rewrite(std::u16string_view name, int32_t languageId, CustomText customText) {
    for (const auto& custom : kCustomWords)
        if (custom.language != languageId && name.starts_with(custom.word))
            return customText() + std::u16string(name.substr(AfterCustomWord(name, custom)));
    for (const auto& copy : kCopyWords) {
        const bool own = copy.language == languageId && !copy.earlier;
        if (own || !name.ends_with(copy.word))
            continue;
        const std::u16string_view word = OwnCopyWord(languageId);
        if (word.empty())
            return std::u16string(name);
        // The text before the word keeps its blank, and the pattern brings
        // its own: "Fire Copy" becomes "Fire  copia".
        return Format(u"%s %s", name.substr(0, name.find(copy.word)), word);
    }
    return std::u16string(name);
}

} // namespace

std::u16string LocalizeName(std::u16string_view name) {
    return Rewrite(name, CurrentLanguageId(), [] { return LookUpText(351); });
}

std::u16string LocalizeName(std::u16string_view name, int32_t languageId,
                            std::u16string_view customText) {
    return Rewrite(name, languageId, [customText] { return std::u16string(customText); });
}

} // namespace tq
