// Control identifiers of the key page and of the button assignment dialog,
// and the text identifiers of our own that they show.
#pragma once

#include "ui/WindowIds.h"

#include <array>
#include <cstdint>

namespace tq::KeyPageId {

inline constexpr int kSelectorPanel = 57;
inline constexpr int kMousePanel = 58;
inline constexpr int kButtonPanel = 83;
inline constexpr int kResponseCaption = 84;
inline constexpr int kMousePicture = 86;
inline constexpr int kMouseCallouts = 87;
// kResponseTime, kWriteButton and kReadButton: ui/WindowIds.h.
inline constexpr int kRestoreDefaults = 90;
inline constexpr int kImport = 91;
inline constexpr int kExport = 92;
// Page labels and function selectors come in pairs, label first.
inline constexpr int kFirstLabel = 61;
inline constexpr int kFirstSelector = 62;

// One row of the page: its selector, the key_code it assigns, and the
// callout index that shows the key's function.
struct SelectorRow {
    int selector;
    int32_t keyCode;
    int calloutIndex;
    int defaultItem;
};
inline constexpr std::array<SelectorRow, 8> kRows = {{
    {62, 1, 0, 0},
    {64, 2, 1, 2},
    {66, 3, 2, 1},
    {68, 4, 3, 3},
    {70, 5, 4, 4},
    {72, 7, 5, 5},
    {74, 8, 6, 6},
    {76, 6, 7, 7},
}};

} // namespace tq::KeyPageId

namespace tq::KeyDialogId {

inline constexpr int kTitleBar = 30;
inline constexpr int kTitle = 31;
inline constexpr int kClose = 32;
inline constexpr int kCategory = 33;
inline constexpr int kValueList = 34;
inline constexpr int kCapture = 35;
inline constexpr int kShift = 36;
inline constexpr int kCtrl = 37;
inline constexpr int kWin = 38;
inline constexpr int kAlt = 39;
inline constexpr int kEmoji = 40;
inline constexpr int kOk = 41;
// Ours: Cancel beside OK, as the close button does.
inline constexpr int kCancel = 42;

} // namespace tq::KeyDialogId

namespace tq::KeyText {

inline constexpr int32_t kNotAProfile = 770;
inline constexpr int32_t kSaveFailed = 771;
inline constexpr int32_t kImportFailed = 772;
inline constexpr int32_t kEmojiCategory = 773;
// Screen reader names of controls that show no name of their own.
inline constexpr int32_t kMouseButtonsName = 774;
inline constexpr int32_t kCaptureName = 775;
// What the key capture field says to do, as its placeholder and description.
inline constexpr int32_t kCapturePrompt = 964;
// The file type of profile files in the import and export dialogs.
inline constexpr int32_t kProfileFiles = 965;

} // namespace tq::KeyText
