// The macro page's controls, menus, messages and texts by number.
#pragma once

#include "ui/WindowIds.h"

namespace tq::macro_ids {

// Panels and captions.
inline constexpr int kListPanel = 150;
inline constexpr int kListCaption = 151;
inline constexpr int kStepsPanel = 152;
inline constexpr int kStepsCaption = 153;
inline constexpr int kSettingsPanel = 110;
inline constexpr int kStepsLabel = 160;
inline constexpr int kNumberCaption = 163;
inline constexpr int kActionCaption = 164;
inline constexpr int kTimeCaption = 165;
inline constexpr int kDelayCaption = 171;
inline constexpr int kMsCaption = 177;
inline constexpr int kPlayCaption = 178;
inline constexpr int kKindCaption = 183;
inline constexpr int kValueCaption = 187;
inline constexpr int kXCaption = 190;
inline constexpr int kYCaption = 194;

// The macro list and its buttons.
inline constexpr int kMacroList = 155;
inline constexpr int kNewButton = 156;
inline constexpr int kImportButton = 157;
inline constexpr int kExportButton = 158;

// The event list and its buttons.
inline constexpr int kEventList = 166;
inline constexpr int kInsertButton = 167;
inline constexpr int kDeleteStepButton = 168;
inline constexpr int kUpButton = 188;
inline constexpr int kDownButton = 189;

// Recording and the macro's settings.
inline constexpr int kRecordButton = 170;
inline constexpr int kNoDelayRadio = 172;
inline constexpr int kMeasuredRadio = 173;
inline constexpr int kFixedRadio = 174;
inline constexpr int kFixedEdit = 176;
inline constexpr int kWhileHeldRadio = 179;
inline constexpr int kUntilPressedAgainRadio = 180;
inline constexpr int kRepeatRadio = 181;
inline constexpr int kRepeatEdit = 182;

// The step editor and the move editor.
inline constexpr int kKindCombo = 184;
inline constexpr int kValueEdit = 185;
inline constexpr int kButtonCombo = 186;
inline constexpr int kLeftRadio = 191;
inline constexpr int kRightRadio = 192;
inline constexpr int kXEdit = 193;
inline constexpr int kUpRadio = 195;
inline constexpr int kDownRadio = 196;
inline constexpr int kYEdit = 197;

// Ours: the mouse's macro memory, and the note that only this window's own
// input is heard while recording.
inline constexpr int kMemoryMeter = 198;
inline constexpr int kInputNote = 199;

// Posted by the menus with the chosen item as wParam.
inline constexpr unsigned kMsgMacroMenu = 1709;
inline constexpr unsigned kMsgInsertMenu = 1710;
inline constexpr unsigned kMsgEventMenu = 1711;

// Macro list menu items.
inline constexpr int kItemCopy = 101;
inline constexpr int kItemDelete = 102;
// Event list menu items.
inline constexpr int kItemTop = 100;
inline constexpr int kItemUp = 101;
inline constexpr int kItemDown = 102;
inline constexpr int kItemBottom = 103;
// Insert menu items.
inline constexpr int kInsertKey = 101;
inline constexpr int kInsertButtonClick = 102;
inline constexpr int kInsertPause = 103;
inline constexpr int kInsertMove = 110;

// Step kinds of the kind list (item data).
inline constexpr int kKindMouse = 1;
inline constexpr int kKindKey = 2;
inline constexpr int kKindPause = 3;

// Texts of our own.
inline constexpr int kTextMemory = 802;      // bytes and macros of the mouse's memory
inline constexpr int kTextLeftOutNote = 803; // beside a macro that does not fit
inline constexpr int kTextWindowOnly = 804;  // recording hears this window only
inline constexpr int kTextExportFailed = 805;
inline constexpr int kTextNotAMacroFile = 806;
inline constexpr int kTextImportFailed = 807;
inline constexpr int kTextLeftOutCount = 808; // how many are left out
inline constexpr int kTextStepsNotSaved = 809;
inline constexpr int kTextFileTooLarge = 810; // with the limit in MiB
inline constexpr int kTextMacroFiles = 966;   // the file type of the import dialog
inline constexpr int kTextRecordNeedsMacro =
    387; // Record's tool tip while it is off, and its answer

} // namespace tq::macro_ids
