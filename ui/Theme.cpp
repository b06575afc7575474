#include "ui/detail/Theme.h"

#include "ui/detail/QtText.h"
#include <QStringList>

namespace Tessel::detail {

QFont MakeFont(std::u16string_view family, int pixelSize, bool bold) {
    QFont font;
    QStringList families;
    if (!family.empty())
        families << ToQString(family);
    // Open Sans has no Chinese glyphs; the CJK face fills them in.
    families << QStringLiteral("Open Sans") << QStringLiteral("WenQuanYi Micro Hei")
             << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("sans-serif");
    font.setFamilies(families);
    font.setPixelSize(pixelSize > 0 ? pixelSize : 14);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (family.find(u"Semibold") != std::u16string_view::npos)
        font.setWeight(QFont::DemiBold);
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

} // namespace Tessel::detail
