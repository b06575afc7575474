// The shipped Simplified Chinese file must stand in for English text by text.
#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "i18n/ProfileIni.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <map>

namespace tq {
namespace {

const std::u16string kEnglish = FromUtf8(TQ_SOURCE_DIR "/resources/language/1033.lan");
const std::u16string kChinese = FromUtf8(TQ_SOURCE_DIR "/resources/language/2052.lan");

// Every key=value line of a language file, by identifier.
std::map<std::u16string, std::u16string> Texts(const std::u16string& file) {
    std::map<std::u16string, std::u16string> texts;
    auto text = ReadIniText(file);
    if (!text)
        return texts;
    std::u16string_view rest = *text;
    while (!rest.empty()) {
        size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        size_t equals = line.find(u'=');
        if (line.empty() || line.front() == u';' || equals == std::u16string_view::npos)
            continue;
        texts.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return texts;
}

// The printf conversions of a text, in order ("%d", "%s"): the program
// formats some texts, and a translation must take the same arguments.
std::u16string Conversions(std::u16string_view text) {
    std::u16string found;
    for (size_t at = text.find(u'%'); at != std::u16string_view::npos && at + 1 < text.size();
         at = text.find(u'%', at + 2))
        found += text.substr(at, 2);
    return found;
}

TEST(ChineseFileTest, HoldsTheSameIdentifiersAsEnglish) {
    const auto english = Texts(kEnglish);
    const auto chinese = Texts(kChinese);
    ASSERT_FALSE(english.empty());
    for (const auto& [id, text] : english) {
        auto found = chinese.find(id);
        ASSERT_NE(found, chinese.end()) << "2052.lan lacks " << ToUtf8(id);
        EXPECT_FALSE(found->second.empty()) << ToUtf8(id) << " is empty";
        EXPECT_EQ(Conversions(found->second), Conversions(text)) << ToUtf8(id);
        EXPECT_LE(found->second.size(), kMaxProfileValue) << ToUtf8(id);
    }
    for (const auto& entry : chinese)
        EXPECT_TRUE(english.contains(entry.first)) << "1033.lan lacks " << ToUtf8(entry.first);
}

TEST(ChineseFileTest, GeneratedNameWordsMatchTheRewrite) {
    // Under 2052 new macros are named with 351 and copies with 31; the rewrite
    // knows Chinese by exactly these words, so a name made in Chinese reads
    // back in English.
    EXPECT_EQ(LookUpText(351, kChinese), u"自定义");
    EXPECT_EQ(LookUpText(31, kChinese), u"复制");
    EXPECT_EQ(LocalizeName(u"自定义 3", kEnglishLanguageId, u"Custom"), u"Custom 3");
    EXPECT_EQ(LocalizeName(u"Custom 3", 2052, LookUpText(351, kChinese)), u"自定义 3");
}

} // namespace
} // namespace tq
