// Fonts: the Chinese faces join a font only for texts that need them, so a
// window of Latin text loads one font engine, not one per face.
#include "ui/QtTestApp.h"
#include "ui/detail/Theme.h"
#include <QFontDatabase>
#include <QFontMetrics>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace Tessel::detail {
namespace {

TEST(ThemeFont, ChineseFacesOnlyForTextsThatNeedThem) {
    tq::test::EnsureApp();
    struct Case {
        const char16_t* text;
        bool cjk;
    };
    const Case cases[] = {
        {u"Every change is saved", false},
        {u"Caf\u00E9 \u00BD \u2022 \u2192", false}, // Latin-1, punctuation, arrows
        {u"\U0001F600", false},                     // emoji: not a CJK face's job
        {u"DPI \u4E2D\u6587", true},                // ideographs after Latin text
        {u"\u3042", true},                          // kana
        {u"\uAC00", true},                          // hangul
        {u"\uFF01", true},                          // full-width form
        {u"\U00020000", true},                      // plane-2 ideograph (a surrogate pair)
    };
    const QFont latin = MakeFont(u"Open Sans Semibold", 14);
    EXPECT_EQ(latin.families(), QStringList({"Open Sans Semibold", "Open Sans"}));
    for (const Case& c : cases) {
        const QString text = QString::fromStdU16String(c.text);
        const QStringList families = WithCjkFor(latin, text).families();
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(families.contains("WenQuanYi Micro Hei"), c.cjk);
        EXPECT_EQ(families.front(), "Open Sans Semibold") << "the face of the text comes first";
    }
    // Applied again (a title redrawn), the list does not grow.
    const QFont once = WithCjkFor(latin, "\u4E2D");
    EXPECT_EQ(WithCjkFor(once, "\u4E2D").families(), once.families());
    // A field whose text is not known yet has them from the start.
    EXPECT_TRUE(MakeFont(u"", 12, false, true).families().contains("Noto Sans CJK SC"));
}

// Every character of every shipped language file has a glyph in a face its
// text is drawn with, with that language's CJK face first: no text of any
// language shows boxes.
TEST(ThemeFont, EveryLanguageFileDrawsWithoutBoxes) {
    tq::test::EnsureApp();
    const std::map<std::string, QString> locales = {
        {"2052", "zh_CN"}, {"1028", "zh_TW"}, {"1041", "ja"}, {"1049", "ru"}, {"3082", "es"}};
    std::map<QString, QFontMetrics> faces; // one per installed face, made once
    auto drawn = [&faces](const QString& face, char32_t c) {
        if (!QFontDatabase::hasFamily(face))
            return false;
        auto found = faces.find(face);
        if (found == faces.end())
            found = faces.emplace(face, QFontMetrics(QFont(face))).first;
        return found->second.inFontUcs4(c);
    };
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(TQ_SOURCE_DIR "/resources/language")) {
        const std::string id = entry.path().stem().string();
        const auto locale = locales.find(id);
        SetCjkLanguage(locale != locales.end() ? locale->second : QString());
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t equals = line.find('=');
            if (line.empty() || line[0] == ';' || equals == std::string::npos)
                continue;
            const QString text = QString::fromUtf8(line.substr(equals + 1));
            const QStringList families =
                WithCjkFor(MakeFont(u"Open Sans Semibold", 14), text).families();
            for (const char32_t c : text.toUcs4()) {
                if (QChar::isSpace(c))
                    continue;
                EXPECT_TRUE(std::any_of(families.begin(), families.end(),
                                        [&](const QString& face) { return drawn(face, c); }))
                    << id << ": U+" << std::hex << static_cast<uint32_t>(c) << " of "
                    << line.substr(0, equals) << " in none of "
                    << families.join(", ").toStdString();
            }
        }
        ++files;
    }
    SetCjkLanguage({});
    EXPECT_GE(files, 6);
}

TEST(ThemeFont, JapaneseAndTraditionalChineseTextsTakeTheirOwnFaceFirst) {
    tq::test::EnsureApp();
    const struct {
        QString locale;
        QString face;
    } cases[] = {{"ja", "Noto Sans CJK JP"},
                 {"zh_TW", "Noto Sans CJK TC"},
                 {"zh_CN", "WenQuanYi Micro Hei"},
                 {"", "WenQuanYi Micro Hei"}};
    for (const auto& c : cases) {
        SetCjkLanguage(c.locale);
        const QStringList families =
            WithCjkFor(MakeFont(u"Open Sans Semibold", 14), "\u8FD4").families();
        ASSERT_GE(families.size(), 3) << c.locale.toStdString();
        EXPECT_EQ(families[2], c.face) << c.locale.toStdString();
        EXPECT_TRUE(QFontDatabase::hasFamily(c.face)) << c.face.toStdString() << " not installed";
    }
    SetCjkLanguage({});
}

} // namespace
} // namespace Tessel::detail
