/*
 * Builds the toolkit's fonts and decides which faces supply Chinese, Japanese and Korean glyphs.
 * MakeFont creates a font from a family name, while WithCjkFor extends an existing one only when
 * the text calls for it. Both take the extra faces from AddCjkFaces, whose order depends on the
 * language last given to SetCjkLanguage. A font made before a language change keeps its old order.
 */
#include "ui/detail/Theme.h"

#include "ui/detail/QtText.h"
#include <QStringList>
#include <atomic>

namespace Tessel::detail {

namespace {

bool IsCjk(char16_t c) {
    return (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xD840 && c <= 0xD87F); // + planes 2, 3
}

// 0: Simplified Chinese first, 1: Japanese, 2: Traditional Chinese.
std::atomic<int> gCjkLanguage{0};

void AddCjkFaces(QStringList& families) {
    // Open Sans has no Chinese glyphs; these fill them in. One ideograph
    // is drawn differently in Japan, Taiwan and China: the language's own
    // face comes first.
    QStringList faces;
    if (gCjkLanguage.load() == 1)
        faces << QStringLiteral("Noto Sans CJK JP");
    else if (gCjkLanguage.load() == 2)
        faces << QStringLiteral("Noto Sans CJK TC");
    faces << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Sans CJK SC")
          << QStringLiteral("sans-serif");
    // Faces go at the end, after the font's own, and those already listed are skipped, so a
    // repeated call adds no duplicates.
    for (const QString& face : faces)
        if (!families.contains(face))
            families << face;
}

} // namespace

void SetCjkLanguage(const QString& localeName) {
    // Only these exact names match: "ja_JP" would give 0.
    gCjkLanguage.store(localeName == QLatin1String("ja")      ? 1
                       : localeName == QLatin1String("zh_TW") ? 2
                                                              : 0);
}

QFont WithCjkFor(QFont font, const QString& text) {
    for (const QChar c : text) {
        // One such character is enough to extend the whole font; other text gets its font back
        // unchanged.
        if (IsCjk(c.unicode())) {
            QStringList families = font.families();
            AddCjkFaces(families);
            font.setFamilies(families);
            break;
        }
    }
    return font;
}

QFont MakeFont(std::u16string_view family, int pixelSize, bool bold, bool cjk) {
    QFont font;
    QStringList families;
    if (!family.empty())
        families << ToQString(family);
    families << QStringLiteral("Open Sans");
    if (cjk)
        AddCjkFaces(families);
    font.setFamilies(families);
    // Qt rejects pixel sizes of zero or less, hence the fallback to 14.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 14);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (family.find(u"Semibold") != std::u16string_view::npos)
        font.setWeight(QFont::DemiBold);
    // Comes after the Semibold test so that bold wins when both apply.
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace Tessel::detail
