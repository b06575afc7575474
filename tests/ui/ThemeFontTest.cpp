// Fonts: the Chinese faces join a font only for texts that need them, so a
// window of Latin text loads one font engine, not one per face.
#include "ui/QtTestApp.h"
#include "ui/detail/Theme.h"
#include <gtest/gtest.h>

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

} // namespace
} // namespace Tessel::detail
