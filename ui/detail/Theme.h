// The one dark look every control is drawn in.
#pragma once
#include <QColor>
#include <QFont>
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

// The font for a family and pixel size, with fall-backs that cover Latin
// and Chinese texts.
QFont MakeFont(std::u16string_view family, int pixelSize, bool bold = false);

} // namespace Tessel::detail
