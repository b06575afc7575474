// The macro page's event list: its menus, inserting and deleting steps, the
// step editor and the move editor. Every change ends with Save steps.
#include "macros/MacroPage.h"

#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "macros/MacroModel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "ui/ButtonControls.h"
#include "ui/CRecordList.h"
#include "ui/MDialog.h"
#include "ui/MenuWnd.h"
#include "ui/ValueControls.h"

#include <algorithm>

namespace tq {

using namespace macro_ids;
using namespace Tessel;

namespace {

// The kind list's one item for a step type (text, data); {0, 0} for a move
// by X and Y, which has the move editor instead.
std::pair<int, int> KindItem(int32_t type) {
    switch (type) {
    case MacroStep::Pause:
        return {395, kKindPause};
    case MacroStep::KeyDown:
    case MacroStep::KeyUp:
        return {394, kKindKey};
    case MacroStep::ButtonDown:
    case MacroStep::ButtonUp:
        return {393, kKindMouse};
    case MacroStep::MoveUp:
        return {408, type};
    case MacroStep::MoveDown:
        return {409, type};
    case MacroStep::MoveLeft:
        return {406, type};
    case MacroStep::MoveRight:
        return {407, type};
    default:
        return {0, 0};
    }
}

// The key's name in a key step's text ("↓  A" -> "A").
std::u16string KeyName(const RecordItem& record) {
    return record.text.size() > 3 ? record.text.substr(3) : std::u16string();
}

bool IsMoveKind(intptr_t kind) {
    return kind >= MacroStep::MoveUp && kind <= MacroStep::MoveRight;
}

// The mouse button list's item for a button step.
intptr_t ButtonItem(const RecordItem& record) {
    if (record.text.find(kScrollUp) != std::u16string::npos)
        return 7;
    if (record.text.find(kScrollDown) != std::u16string::npos)
        return 8;
    switch (record.value) {
    case kMouseMiddle:
        return 2;
    case kMouseRight:
        return 3;
    case kMouseForward:
        return 5;
    case kMouseBackward:
        return 6;
    default:
        return 1;
    }
}

} // namespace

// ---- Menus, inserting and deleting ------------------------------------------------

void MacroPage::OpenEventMenu() {
    MenuWnd menu;
    menu.Create(&host_.Dialog(), kMsgEventMenu, 120);
    for (int item = kItemTop; item <= kItemBottom; ++item)
        menu.AddMenu(item, LookUpText(400 + item - kItemTop));
    const MPoint at = steps_->LastContextPoint();
    (void)menu.TrackAndPost({at.x - 125, at.y + 2});
}

void MacroPage::OpenInsertMenu() {
    if (steps_->GetItemCount() > kRecordLimit - 1) {
        ShowMessage(386, 368);
        return;
    }
    MenuWnd menu;
    menu.Create(&host_.Dialog(), kMsgInsertMenu, 170);
    menu.AddMenu(kInsertButtonClick, LookUpText(396));
    menu.AddMenu(kInsertKey, LookUpText(397));
    menu.AddMenu(kInsertPause, LookUpText(398));
    menu.AddMenu(kInsertMove, LookUpText(410));
    const MRect rect = host_.Dialog().GetControl(kInsertButton)->GetRect();
    (void)menu.TrackAndPost(host_.Dialog().ClientToScreen({rect.left, rect.top - 115}));
}

void MacroPage::MoveStep(int item) {
    const int at = steps_->GetCurSel();
    const int count = steps_->GetItemCount();
    if (at < 0 || SelectedMacro() <= 0)
        return;
    if (item == kItemTop && at > 0) {
        steps_->MoveTop(at);
    } else if (item == kItemUp && at > 0) {
        steps_->Swap(at, at - 1);
        steps_->SetCurSel(at - 1);
    } else if (item == kItemDown && at + 1 < count) {
        steps_->Swap(at, at + 1);
        steps_->SetCurSel(at + 1);
    } else if (item == kItemBottom && at + 1 < count) {
        steps_->MoveBottom(at);
    } else {
        return;
    }
    SaveSteps();
}

void MacroPage::InsertSteps(int item) {
    // The insert menu refuses at 200 records; the check is repeated here
    // because the message arrives after the menu closed.
    if (SelectedMacro() <= 0 || steps_->GetItemCount() >= kRecordLimit)
        return;
    const auto stamp = static_cast<int32_t>(static_cast<uint32_t>(clock_.NowMs()));
    const int s = steps_->GetCurSel();
    const int first = s < 0 ? -1 : s + 1;
    const int second = s < 0 ? -1 : s + 2;
    switch (item) {
    case kInsertKey:
        steps_->InsertString(first, PressStepText(u"A"), MacroStep::KeyDown, 65, stamp);
        steps_->InsertString(second, ReleaseStepText(u"A"), MacroStep::KeyUp, 65, stamp);
        break;
    case kInsertButtonClick:
        steps_->InsertString(first, PressStepText(u"LB"), MacroStep::ButtonDown, kMouseLeft, stamp);
        steps_->InsertString(second, ReleaseStepText(u"LB"), MacroStep::ButtonUp, kMouseLeft,
                             stamp);
        break;
    case kInsertPause:
        steps_->InsertString(s, PauseStepText(10), MacroStep::Pause, 10, stamp);
        break;
    case kInsertMove:
        steps_->InsertString(s, InsertedMoveXYText(1, 1), MacroStep::MoveXY,
                             PackMoveXY({1, false, 1, false}), stamp);
        break;
    default:
        return;
    }
    SaveSteps();
}

void MacroPage::DeleteStep() {
    RecordItem record;
    if (!steps_->GetRecordInfo(steps_->GetCurSel(), record))
        return;
    steps_->DeleteTimeStamp(record.timestamp);
    ShowEditors(false, false);
    SaveSteps();
}

// ---- The step editor ------------------------------------------------------------

void MacroPage::ShowEditors(bool step, bool move) {
    for (int id = kKindCaption; id <= kDownButton; ++id)
        SetVisible(id, step);
    for (int id = kXCaption; id <= kYEdit; ++id)
        SetVisible(id, move);
}

void MacroPage::ShowStepEditor() {
    RecordItem record;
    if (!steps_->GetRecordInfo(steps_->GetCurSel(), record)) {
        ShowEditors(false, false);
        return;
    }
    ShowEditors(true, false);
    SetVisible(kButtonCombo, false);
    SetEditText(kValueEdit, {});
    value_->SetTooltip({});
    value_->SetReadOnly(false);
    if (record.type == MacroStep::MoveXY) {
        const MoveXYValue move = UnpackMoveXY(record.value);
        ShowEditors(false, true);
        // The up and down buttons still move the selected step.
        SetVisible(kUpButton, true);
        SetVisible(kDownButton, true);
        MDialog& dialog = host_.Dialog();
        for (auto [id, on] : {std::pair{kLeftRadio, move.left},
                              {kRightRadio, !move.left},
                              {kUpRadio, move.up},
                              {kDownRadio, !move.up}})
            if (auto* radio = dialog.GetControl<CRadioButton>(id))
                radio->SetCheck(on);
        SetEditText(kXEdit, Format(u"%d", record.value & 0x7F));
        SetEditText(kYEdit, Format(u"%d", (record.value >> 8) & 0x7F));
        return;
    }
    const auto [text, kind] = KindItem(record.type);
    kinds_->RemoveAll();
    if (text == 0) { // a type this editor has no field for
        SetVisible(kValueEdit, false);
        return;
    }
    kinds_->SetCurSel(kinds_->AddItem(LookUpText(text), kind));
    if (kind == kKindKey) {
        SetEditText(kValueEdit, KeyName(record));
        value_->SetTooltip(LookUpText(385));
        value_->SetReadOnly(true); // the key is captured, not typed
    } else if (kind == kKindMouse) {
        SetVisible(kValueEdit, false);
        SetVisible(kButtonCombo, true);
        buttons_->SelectData(ButtonItem(record));
    } else {
        SetEditText(kValueEdit, Format(u"%d", record.value));
    }
}

void MacroPage::ChooseKind() {
    const intptr_t kind = kinds_->GetCurData();
    SetVisible(kValueEdit, kind != kKindMouse);
    SetVisible(kButtonCombo, kind == kKindMouse);
    if (kind == kKindPause)
        SetEditText(kValueEdit, u"10");
    else if (kind == kKindKey)
        value_->SetTooltip(LookUpText(385));
}

void MacroPage::BeginKeyCapture() {
    if (kinds_->GetCurData() != kKindKey || IsRecording())
        return;
    capturedCode_ = 0;
    capturedName_.clear();
    SetEditText(kValueEdit, {});
    host_.ReleaseInput();
    purpose_ = host_.RegisterInput(*this) ? Purpose::KeyCapture : Purpose::None;
}

void MacroPage::EndValueEdit() {
    const intptr_t kind = kinds_->GetCurData();
    RecordItem record;
    const int at = steps_->GetCurSel();
    if (kind == kKindKey && purpose_ == Purpose::KeyCapture) {
        host_.ReleaseInput();
        purpose_ = Purpose::None;
    }
    if (!steps_->GetRecordInfo(at, record))
        return;
    if (kind == kKindKey) {
        if (capturedName_.empty()) { // no key pressed: the step keeps its key
            SetEditText(kValueEdit, KeyName(record));
            return;
        }
        steps_->SetRecordInfo(record.timestamp, MacroStep::KeyDown, PressStepText(capturedName_),
                              capturedCode_);
        steps_->SetRecordInfo(record.timestamp, MacroStep::KeyUp, ReleaseStepText(capturedName_),
                              capturedCode_);
    } else if (kind == kKindPause) {
        int32_t ms = 0;
        (void)LimitEdit(kValueEdit, kMinPauseMs, kMaxPauseMs, ms);
        steps_->SetRecordInfo(at, PauseStepText(ms), ms);
    } else if (IsMoveKind(kind)) {
        int32_t distance = 0;
        (void)LimitEdit(kValueEdit, 0, 255, distance);
        steps_->SetRecordInfo(at, MoveStepText(record.type, distance), distance);
    } else {
        return;
    }
    SaveSteps();
}

void MacroPage::ChooseMouseButton() {
    RecordItem record;
    if (!steps_->GetRecordInfo(steps_->GetCurSel(), record))
        return;
    const intptr_t item = buttons_->GetCurData();
    const int32_t t = record.timestamp;
    if (item == 7 || item == 8) {
        const std::u16string text =
            item == 7 ? ReleaseStepText(kScrollUp) : PressStepText(kScrollDown);
        steps_->SetRecordInfo(t, MacroStep::ButtonDown, text, 1);
        steps_->SetRecordInfo(t, MacroStep::ButtonUp, text, 2);
    } else {
        const int32_t code = item == 2   ? kMouseMiddle
                             : item == 3 ? kMouseRight
                             : item == 5 ? kMouseForward
                             : item == 6 ? kMouseBackward
                                         : kMouseLeft;
        steps_->SetRecordInfo(t, MacroStep::ButtonDown, PressStepText(MouseButtonName(code)), code);
        steps_->SetRecordInfo(t, MacroStep::ButtonUp, ReleaseStepText(MouseButtonName(code)), code);
    }
    SaveSteps();
}

void MacroPage::EditMove() {
    RecordItem record;
    const int at = steps_->GetCurSel();
    if (!steps_->GetRecordInfo(at, record) || record.type != MacroStep::MoveXY)
        return;
    MoveXYValue move;
    (void)LimitEdit(kXEdit, 0, kMaxMoveMagnitude, move.x);
    (void)LimitEdit(kYEdit, 0, kMaxMoveMagnitude, move.y);
    move.left = IsChecked(kLeftRadio);
    move.up = IsChecked(kUpRadio);
    steps_->SetRecordInfo(at, MoveXYText(move), PackMoveXY(move));
    SaveSteps();
}

} // namespace tq
