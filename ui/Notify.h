// Notification codes a control reports to its dialog's OnMessage, and the
// codes that end a modal dialog.
#pragma once

namespace Tessel {

inline constexpr int kNotifyClick = 2;         // click or committed change
inline constexpr int kNotifyContextMenu = 9;   // context-menu request
inline constexpr int kNotifyTextChanging = 26; // text being typed, slider dragged
inline constexpr int kNotifyEditEnd = 29;      // editing ended
inline constexpr int kNotifyEditBegin = 30;    // editing started

inline constexpr int kDoOK = 1;
inline constexpr int kDoCancel = 2;

// Window styles as the callers pass them; the toolkit reads only the bits it
// can honour (visible, tool window).
inline constexpr unsigned kStylePopup = 0x80000000u;
inline constexpr unsigned kStyleVisible = 0x10000000u;
inline constexpr unsigned kStyleClipSiblings = 0x04000000u;
inline constexpr unsigned kStyleClipChildren = 0x02000000u;
inline constexpr unsigned kStyleExToolWindow = 0x00000080u;

// ShowWindow commands.
inline constexpr int kShowHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinimized = 6;
inline constexpr int kShowRestore = 9;

// Alignment for MControlFont::SetAlignment and SetVAlignment.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCenter = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kVAlignTop = 0;
inline constexpr int kVAlignCenter = 4;
inline constexpr int kVAlignBottom = 8;

} // namespace Tessel
