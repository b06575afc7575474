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

constexpr std::array<Word, 5> kCopyWords{{
    {2052, u"复制"},
    {1028, u"複製"},
    {1033, u"Copy"},
    {1049, u"Копировать"},
    {3082, u"Copiar"},
}};

// Japanese has no copy pattern: such names stay as they are.
std::u16string_view CopyPattern(int32_t language) {
    switch (language) {
    case 2052:
        return u"%s 复制";
    case 1028:
        return u"%s 複製";
    case 1033:
        return u"%s Copy";
    case 1049:
        return u"%s Копировать";
    case 3082:
        return u"%s Copiar";
    default:
        return {};
    }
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
        if (copy.language == languageId || !name.ends_with(copy.word))
            continue;
        std::u16string_view pattern = CopyPattern(languageId);
        if (pattern.empty())
            return std::u16string(name);
        // The text before the word keeps its blank, and the pattern brings
        // its own: "Fire Copy" becomes "Fire  Copiar".
        return Format(pattern, name.substr(0, name.find(copy.word)));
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
