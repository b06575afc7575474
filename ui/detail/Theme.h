// The one dark look every control is drawn in.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <string_view>

namespace Tessel::detail {

inline QColor Argb(uint32_t argb) {
    return QColor::fromRgba(argb);
}

namespace theme {
inline constexpr uint32_t kText = 0xFFB8D3EF;
inline constexpr uint32_t kTextDim = 0xFF6F8499;
inline constexpr uint32_t kPanel = 0xE60F161E;
inline constexpr uint32_t kPanelRaised = 0xE61F2C37;
inline constexpr uint32_t kWindowTop = 0xFF111A23;
inline constexpr uint32_t kWindowBottom = 0xFF0A1016;
inline constexpr uint32_t kAccent = 0xFF3D9BE9;
inline constexpr uint32_t kAccentHover = 0xFF66B3F2;
inline constexpr uint32_t kBorder = 0xFF2A3A48;
inline constexpr uint32_t kBorderHover = 0xFF3E5466;
inline constexpr uint32_t kControl = 0xFF17222C;
inline constexpr uint32_t kControlHover = 0xFF1E2C39;
inline constexpr uint32_t kControlPressed = 0xFF132029;
inline constexpr uint32_t kDanger = 0xFFE05A5A;
inline constexpr uint32_t kGood = 0xFF4CC38A;
} // namespace theme

// The font for a family and pixel size, falling back to Open Sans. The
// Chinese faces are added only for a text that needs them (WithCjkFor) or
// where the text is not known beforehand (cjk): each face in the list is
// one more font engine to load, and most windows show Latin text only.
QFont MakeFont(std::u16string_view family, int pixelSize, bool bold = false, bool cjk = false);
// The CJK face that comes first for the language of the locale name
// ("ja": Japanese, "zh_TW": Traditional Chinese), so that ideographs take
// that language's forms; any other name keeps the Simplified Chinese faces
// first.
void SetCjkLanguage(const QString& localeName);
// The font with the Chinese faces added when the text has characters of the
// CJK blocks (ideographs, kana, hangul, full-width forms).
QFont WithCjkFor(QFont font, const QString& text);

} // namespace Tessel::detail
