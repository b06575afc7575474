// Every shipped language file must stand in for English text by text, name
// its language in itself, and make generated names in the words the name
// rewrite knows that language by.
#include "i18n/Language.h"
#include "i18n/LanguageList.h"
#include "i18n/LocalizeName.h"
#include "i18n/ProfileIni.h"
#include "platform/Text.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace tq {
namespace {

const std::string kFolder = TQ_SOURCE_DIR "/resources/language/";

std::u16string FileOf(int32_t language) {
    return FromUtf8(kFolder + std::to_string(language) + ".lan");
}

// The key=value lines of a language file, by identifier, and the keys that
// came more than once: the reader takes the first, so a second one is a
// translation nobody sees.
struct FileTexts {
    std::map<std::u16string, std::u16string> texts;
    std::set<std::u16string> repeated;
};

std::optional<FileTexts> Texts(const std::u16string& file) {
    auto text = ReadIniText(file);
    if (!text)
        return std::nullopt;
    FileTexts found;
    std::u16string_view rest = *text;
    while (!rest.empty()) {
        const size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        const size_t equals = line.find(u'=');
        if (line.empty() || line.front() == u';' || equals == std::u16string_view::npos)
            continue;
        const std::u16string key = ProfileKey(line.substr(0, equals));
        if (!found.texts.emplace(key, line.substr(equals + 1)).second)
            found.repeated.insert(key);
    }
    return found;
}

// The printf conversions of a text, in order ("%d", "%s", "%%"): the
// program formats some texts, and a translation must take the same
// arguments.
std::u16string Conversions(std::u16string_view text) {
    std::u16string found;
    for (size_t at = text.find(u'%'); at != std::u16string_view::npos && at + 1 < text.size();
         at = text.find(u'%', at + 2))
        found += text.substr(at, 2);
    return found;
}

// The punctuation rules of a language's typography that a program can check.
enum Rule : unsigned {
    kEllipsis = 1,        // "…", never three full stops
    kFullWidth = 2,       // no half-width ? : ! ; , ( ) beside CJK text
    kOpenedQuestions = 4, // every "?" closes a "¿"
    kSpacedUnits = 8,     // "1000 Hz", "%d MB", "%d %%"
};

bool IsCjk(char16_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// A half-width mark right after CJK text, or before it with or without a
// blank between.
bool HalfWidthBesideCjk(std::u16string_view text) {
    for (size_t at = text.find_first_of(u"?:!;,()"); at != std::u16string_view::npos;
         at = text.find_first_of(u"?:!;,()", at + 1)) {
        size_t next = at + 1;
        if (next < text.size() && text[next] == u' ')
            ++next;
        if ((at > 0 && IsCjk(text[at - 1])) || (next < text.size() && IsCjk(text[next])))
            return true;
    }
    return false;
}

bool QuestionNotOpened(std::u16string_view text) {
    int open = 0;
    for (const char16_t c : text) {
        if (c == u'¿')
            ++open;
        else if (c == u'?' && open-- == 0)
            return true;
    }
    return open != 0;
}

bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0x0400 && c <= 0x04FF);
}

// A number, or the conversion standing for one, written against its unit.
bool UnitNotSpaced(std::u16string_view text) {
    static constexpr std::u16string_view kUnits[] = {u"Hz",  u"Гц",  u"KB", u"КБ", u"MB",
                                                     u"МБ",  u"ms",  u"мс", u"mm", u"мм",
                                                     u"min", u"мин", u"ч",  u"h",  u"%%"};
    for (size_t at = 0; at < text.size(); ++at) {
        const bool number = (text[at] >= u'0' && text[at] <= u'9') ||
                            (text[at] == u'd' && at > 0 && text[at - 1] == u'%');
        if (!number)
            continue;
        const std::u16string_view rest = text.substr(at + 1);
        for (const std::u16string_view unit : kUnits)
            if (rest.starts_with(unit) &&
                (rest.size() == unit.size() || !IsLetter(rest[unit.size()])))
                return true;
    }
    return false;
}

// The first rule of rules that text breaks, or an empty text.
std::string BrokenRule(std::u16string_view text, unsigned rules) {
    if ((rules & kEllipsis) && text.find(u"...") != std::u16string_view::npos)
        return "\"...\" for \"…\"";
    if ((rules & kFullWidth) && HalfWidthBesideCjk(text))
        return "a half-width mark beside CJK text";
    if ((rules & kOpenedQuestions) && QuestionNotOpened(text))
        return "a question not opened with \"¿\"";
    if ((rules & kSpacedUnits) && UnitNotSpaced(text))
        return "a unit without a space before it";
    return {};
}

// What a language's file must say for the rewrite of generated names: new
// macros are named with text 351, copies with text 31.
struct Language {
    int32_t id;
    std::u16string ownName; // text 835
    std::u16string customWord;
    std::u16string copyWord;
    unsigned rules;
};

const Language kLanguages[] = {
    {1033, u"English", u"Custom", u"Copy", 0},
    {2052, u"简体中文", u"自定义", u"复制", kEllipsis | kFullWidth},
    {1028, u"繁體中文", u"自定義", u"複製", kEllipsis | kFullWidth},
    {1041, u"日本語", u"カスタム", u"コピー", kEllipsis | kFullWidth},
    {1049, u"Русский", u"Пользовательский", u"копия", kEllipsis | kSpacedUnits},
    {3082, u"Español", u"Personalizado", u"copia", kEllipsis | kOpenedQuestions | kSpacedUnits},
};

// Test names and messages name a language by its identifier.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.id;
}

class LanguageFileTest : public ::testing::TestWithParam<Language> {};

TEST_P(LanguageFileTest, HoldsEveryEnglishTextOnceWithTheSameConversions) {
    const auto english = Texts(FileOf(kEnglishLanguageId));
    const auto translated = Texts(FileOf(GetParam().id));
    ASSERT_TRUE(english && translated);
    ASSERT_FALSE(english->texts.empty());
    for (const std::u16string& key : translated->repeated)
        ADD_FAILURE() << "twice: " << ToUtf8(key);
    for (const auto& [id, text] : english->texts) {
        auto found = translated->texts.find(id);
        if (found == translated->texts.end()) {
            ADD_FAILURE() << "lacks " << ToUtf8(id);
            continue;
        }
        EXPECT_FALSE(found->second.empty()) << ToUtf8(id) << " is empty";
        EXPECT_EQ(Conversions(found->second), Conversions(text)) << ToUtf8(id);
        EXPECT_LE(found->second.size(), kMaxProfileValue) << ToUtf8(id);
    }
    for (const auto& [id, text] : translated->texts) {
        EXPECT_EQ(Format(u"%d", ParseDecimal(id)), id) << "not a decimal key: " << ToUtf8(id);
        EXPECT_TRUE(english->texts.contains(id)) << "1033.lan lacks " << ToUtf8(id);
    }
}

TEST_P(LanguageFileTest, NamesItsLanguageAndMakesNamesTheRewriteKnows) {
    const Language& language = GetParam();
    const std::u16string file = FileOf(language.id);
    EXPECT_EQ(LookUpText(kTextLanguageName, file), language.ownName);
    EXPECT_EQ(LookUpText(351, file), language.customWord);
    EXPECT_EQ(LookUpText(31, file), language.copyWord);
    // A new macro's name and its copy read back under every other language
    // in that language's words, and stay as they are under their own.
    const std::u16string made = language.customWord + u" 3";
    const std::u16string copy = u"Fire " + language.copyWord;
    for (const Language& other : kLanguages) {
        const std::u16string shown = LocalizeName(made, other.id, other.customWord);
        EXPECT_EQ(shown, other.customWord + u" 3") << language.id << " under " << other.id;
        const std::u16string copied = LocalizeName(copy, other.id, other.customWord);
        if (other.id == language.id || other.id == 1041 || language.id == 1041)
            EXPECT_EQ(copied, copy) << language.id << " under " << other.id;
        else
            EXPECT_EQ(copied, u"Fire  " + other.copyWord) << language.id << " under " << other.id;
    }
}

TEST_P(LanguageFileTest, FollowsItsLanguagesPunctuation) {
    const auto translated = Texts(FileOf(GetParam().id));
    ASSERT_TRUE(translated);
    for (const auto& [id, text] : translated->texts)
        EXPECT_EQ(BrokenRule(text, GetParam().rules), "") << ToUtf8(id) << "=" << ToUtf8(text);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             return std::to_string(info.param.id);
                         });

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The menu entry and the software centre's text speak each language the
// program does, under the locale name its toolkit translation goes by.
TEST_P(LanguageFileTest, TheDesktopEntryAndTheMetadataSpeakIt) {
    const int32_t id = GetParam().id;
    const std::string locale = ToUtf8(LocaleNameOf(id));
    if (id == kEnglishLanguageId) {
        EXPECT_EQ(locale, "");
        return;
    }
    ASSERT_FALSE(locale.empty()) << id;
    const std::string entry =
        ReadFile(TQ_SOURCE_DIR "/resources/desktop/io.tq2280vx.Settings.desktop");
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"})
        EXPECT_NE(entry.find(std::string("\n") + key + "[" + locale + "]="), std::string::npos)
            << key << "[" << locale << "]";
    const std::string metainfo =
        ReadFile(TQ_SOURCE_DIR "/resources/desktop/io.tq2280vx.Settings.metainfo.xml");
    for (const char* element : {"<name", "<summary", "<p", "<li", "<keyword"})
        EXPECT_NE(metainfo.find(std::string(element) + " xml:lang=\"" + locale + "\""),
                  std::string::npos)
            << element << " in " << locale;
    const size_t releases = metainfo.find("<releases>");
    ASSERT_NE(releases, std::string::npos);
    EXPECT_NE(metainfo.find("<p xml:lang=\"" + locale + "\"", releases), std::string::npos)
        << "release notes in " << locale;
}

TEST(LanguageFilesTest, EveryFileShippedIsOneOfTheLanguagesChecked) {
    std::set<std::string> shipped;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder))
        shipped.insert(entry.path().filename().string());
    std::set<std::string> checked;
    for (const Language& language : kLanguages)
        checked.insert(std::to_string(language.id) + ".lan");
    EXPECT_EQ(shipped, checked);
}

// Each rule finds the slip it is for, and passes what the languages rightly
// write.
TEST(LanguageFilesTest, ThePunctuationRulesFindTheirSlips) {
    const struct {
        std::u16string text;
        unsigned rule;
        bool broken;
    } cases[] = {
        {u"その他の色...", kEllipsis, true},
        {u"Otro color…", kEllipsis, false},
        {u"閉じる前に書き込みますか?", kFullWidth, true},
        {u"ヘルプ: %s", kFullWidth, true},
        {u"(最大 %d MB)", kFullWidth, true},
        {u"要将回报率重置为 1000Hz 吗？", kFullWidth, false},
        {u"ライト オン/オフ", kFullWidth, false},
        {u"%s: sent %s", kFullWidth, false},
        {u"Restablecer?", kOpenedQuestions, true},
        {u"¿Restablecer? ¿Seguro", kOpenedQuestions, true},
        {u"Se perderán. ¿Restablecer el ratón?", kOpenedQuestions, false},
        {u"a 1000Hz?", kSpacedUnits, true},
        {u"не более %dМБ", kSpacedUnits, true},
        {u"Batería: %d%%", kSpacedUnits, true},
        {u"до 1000 Гц?", kSpacedUnits, false},
        {u"Batería: %d %%", kSpacedUnits, false},
        {u"200 шагов, 32 macros, 3 horas", kSpacedUnits, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrokenRule(c.text, c.rule).empty(), !c.broken) << ToUtf8(c.text);
}

// The reader keeps the first of two equal keys, so the second translation
// never shows: the check must see it, in any spelling of the key.
TEST(LanguageFilesTest, ARepeatedKeyIsFound) {
    const test::TempFolder folder("tq-language-files");
    const auto file = folder.Write("9999.lan", "[LAN]\n5=Close\n6=Minimize\n 5 =Shut\n");
    const auto texts = Texts(FromUtf8(file.string()));
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->repeated, std::set<std::u16string>{u"5"});
    EXPECT_EQ(texts->texts.at(u"5"), u"Close");
}

} // namespace
} // namespace tq
