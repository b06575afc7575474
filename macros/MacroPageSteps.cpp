// The macro page's event list: its menus, inserting and deleting steps, the
// step editor and the move editor. Every change ends with Save steps.
#include "macros/MacroPage.h"

#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "mouse/MacroModel.h"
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
    // A move in one direction uses its own step type as item data, which is what IsMoveKind later
    // recognises. MoveXY and unknown types reach the default, and ShowStepEditor takes the text 0
    // as having no item for them.
    switch (type) {
    case MacroStep::Pause:
        return {395, kKindPause};
    case MacroStep::KeyDown:
    case MacroStep::KeyUp:
        return {394, kKindKey};
    case MacroStep::ButtonDown:
    case MacroStep::ButtonUp:
    case MacroStep::WheelUp:
    case MacroStep::WheelDown:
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
std::u16string KeyName(const MacroEvent& step) {
    // The first three characters are the arrow and two spaces. A text of three characters or fewer
    // has no name after them and gives an empty string.
    return step.desc.size() > 3 ? step.desc.substr(3) : std::u16string();
}

// Holds only while the four move types are consecutive, with MoveUp the lowest and MoveRight the
// highest.
bool IsMoveKind(intptr_t kind) {
    return kind >= MacroStep::MoveUp && kind <= MacroStep::MoveRight;
}

// The mouse button list's item for a button or wheel step.
intptr_t ButtonItem(const MacroEvent& step) {
    // The wheel is told by its type before the value is looked at, because the value of a wheel
    // step is kWheelFirst or kWheelSecond and not a button code.
    if (step.type == MacroStep::WheelUp)
        return 7;
    if (step.type == MacroStep::WheelDown)
        return 8;
    // The results are item data from the list that ApplyLanguage fills, not positions in it. The
    // left button and any unknown code give 1.
    switch (step.value) {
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
    // Text numbers follow the item numbers: kItemTop gets 400, the next item 401 and so on, so the
    // items must stay consecutive and in the order of their texts.
    for (int item = kItemTop; item <= kItemBottom; ++item)
        menu.AddMenu(item, LookUpText(400 + item - kItemTop));
    const MPoint at = steps_->LastContextPoint();
    (void)menu.TrackAndPost({at.x - 125, at.y + 2});
}

void MacroPage::OpenInsertMenu() {
    // Greater than the limit less one is the same as having reached the limit, so a full list gets
    // the message instead of the menu.
    if (events_.size() > static_cast<size_t>(kRecordLimit - 1)) {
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

// A move that would put a release before its press (or a press after its
// release) is refused: the macro would hold the key down.
void MacroPage::MoveStep(int item) {
    // The item numbers are those of the event menu. Each one reorders a copy, which replaces
    // events_ only after the pairing check.
    const int at = steps_->GetCurSel();
    const int count = static_cast<int>(events_.size());
    if (at < 0 || at >= count || shownMacro_ <= 0)
        return;
    // Working on a copy leaves events_ as it was when the move is refused.
    std::vector<MacroEvent> moved = events_;
    const auto first = moved.begin();
    int to = at;
    if (item == kItemTop && at > 0) {
        // Rotating shifts the steps in between by one and keeps their order: with A B C D and at =
        // 2, the result is C A B D. A swap with the first step would disturb that order.
        std::rotate(first, first + at, first + at + 1);
        to = 0;
    } else if (item == kItemUp && at > 0) {
        std::swap(moved[static_cast<size_t>(at)], moved[static_cast<size_t>(at - 1)]);
        to = at - 1;
    } else if (item == kItemDown && at + 1 < count) {
        std::swap(moved[static_cast<size_t>(at)], moved[static_cast<size_t>(at + 1)]);
        to = at + 1;
    } else if (item == kItemBottom && at + 1 < count) {
        // The mirror image of moving to the top: with A B C D and at = 1, the result is A C D B.
        std::rotate(first + at, first + at + 1, moved.end());
        to = count - 1;
    } else {
        // A step already at the end it should move towards, or an unknown item, changes nothing
        // and saves nothing.
        return;
    }
    // Compared with the count before the move, not with zero, so that a list already holding
    // unpaired steps can still be reordered as long as it gets no worse.
    if (UnpairedCount(moved) > UnpairedCount(events_))
        return;
    events_ = std::move(moved);
    // The selection follows the step to its new place, so repeated moves act on the same step.
    SaveSteps(to);
}

void MacroPage::InsertSteps(int item) {
    // The insert menu refuses at 200 records; the check is repeated here
    // because the message arrives after the menu closed.
    if (shownMacro_ <= 0 || events_.size() >= static_cast<size_t>(kRecordLimit))
        return;
    // Only the low 32 bits of the clock are kept. The stamp is read once, so both steps of an
    // inserted pair carry the same one.
    const auto stamp = static_cast<int32_t>(static_cast<uint32_t>(clock_.NowMs()));
    // Limited to the last step. An empty list gives -1, which is treated below like having no
    // selection.
    const int s = std::min(steps_->GetCurSel(), static_cast<int>(events_.size()) - 1);
    const auto Step = [&](int32_t type, int32_t value, std::u16string text) {
        return MacroEvent{0, shownMacro_, type, 0, value, stamp, std::move(text)};
    };
    std::vector<MacroEvent> added;
    // A key or click goes after the selected step, while a pause or move resets this to go before
    // it. With no selection, everything goes to the end.
    size_t at = s < 0 ? events_.size() : static_cast<size_t>(s) + 1;
    switch (item) {
    case kInsertKey:
        added = {Step(MacroStep::KeyDown, 65, PressStepText(u"A")),
                 Step(MacroStep::KeyUp, 65, ReleaseStepText(u"A"))};
        break;
    case kInsertButtonClick:
        added = {Step(MacroStep::ButtonDown, kMouseLeft, PressStepText(u"LB")),
                 Step(MacroStep::ButtonUp, kMouseLeft, ReleaseStepText(u"LB"))};
        break;
    case kInsertPause:
        added = {Step(MacroStep::Pause, 10, PauseStepText(10))};
        at = s < 0 ? events_.size() : static_cast<size_t>(s);
        break;
    case kInsertMove:
        // Starts as one unit on each axis with the left and up flags off, which the move editor
        // shows as right and down.
        added = {
            Step(MacroStep::MoveXY, PackMoveXY({1, false, 1, false}), InsertedMoveXYText(1, 1))};
        at = s < 0 ? events_.size() : static_cast<size_t>(s);
        break;
    default:
        return;
    }
    // Steps put in before the selected one push it down, those put in after it do not. With s = 3,
    // a pause goes in at 3 and the selection becomes 4; a key pair goes in at 4 and the selection
    // stays 3.
    events_.insert(events_.begin() + static_cast<long>(at), added.begin(), added.end());
    // The selection stays on the step it was on.
    SaveSteps(s < 0 ? -1 : (at <= static_cast<size_t>(s) ? s + static_cast<int>(added.size()) : s));
}

// A press goes with its own release (and a release with its press); steps
// that only share a time stamp are left alone.
void MacroPage::DeleteStep() {
    const int at = steps_->GetCurSel();
    if (at < 0 || at >= static_cast<int>(events_.size()))
        return;
    // The partner is looked up before anything is erased, because erasing shifts the later
    // positions. It is negative for a step without one.
    const int partner = PairSteps(events_)[static_cast<size_t>(at)];
    // The higher position goes first so that the lower one stays valid. For steps 2 and 5 the
    // order is 5 then 2, whichever of them is selected.
    if (partner > at)
        events_.erase(events_.begin() + partner);
    events_.erase(events_.begin() + at);
    if (partner >= 0 && partner < at)
        events_.erase(events_.begin() + partner);
    ShowEditors(false, false);
    SaveSteps(-1);
}

// ---- The step editor ------------------------------------------------------------

void MacroPage::ShowEditors(bool step, bool move) {
    // Both loops rely on the control numbers being consecutive. Any number added between the ends
    // of a range is shown and hidden with it, and the first range takes in the down button.
    for (int id = kKindCaption; id <= kDownButton; ++id)
        SetVisible(id, step);
    for (int id = kXCaption; id <= kYEdit; ++id)
        SetVisible(id, move);
}

// The selected step of the model, or null.
MacroEvent* MacroPage::SelectedStep() {
    // The pointer leads into events_, so it must not be used after steps are inserted, erased or
    // replaced. The editing methods finish writing through it before they call SaveSteps.
    const int at = steps_ != nullptr ? steps_->GetCurSel() : -1;
    if (at < 0 || at >= static_cast<int>(events_.size()))
        return nullptr;
    return &events_[static_cast<size_t>(at)];
}

void MacroPage::ShowStepEditor() {
    const MacroEvent* step = SelectedStep();
    if (step == nullptr) {
        ShowEditors(false, false);
        return;
    }
    // The whole step editor is shown and its fields reset first; the branches below then hide or
    // fill what the type needs, so nothing remains from the step shown before.
    ShowEditors(true, false);
    // The button list and the value field occupy the same place, so only one of them may be
    // visible.
    SetVisible(kButtonCombo, false);
    SetEditText(kValueEdit, {});
    value_->SetTooltip({});
    value_->SetReadOnly(false);
    if (step->type == MacroStep::MoveXY) {
        const MoveXYValue move = UnpackMoveXY(step->value);
        ShowEditors(false, true);
        // The up and down buttons still move the selected step.
        SetVisible(kUpButton, true);
        SetVisible(kDownButton, true);
        MDialog& dialog = host_.Dialog();
        // Left and right, and up and down, are set to opposite values, so exactly one of each pair
        // is checked.
        for (auto [id, on] : {std::pair{kLeftRadio, move.left},
                              {kRightRadio, !move.left},
                              {kUpRadio, move.up},
                              {kDownRadio, !move.up}})
            if (auto* radio = dialog.GetControl<CRadioButton>(id))
                radio->SetCheck(on);
        SetEditText(kXEdit, Format(u"%d", move.x));
        SetEditText(kYEdit, Format(u"%d", move.y));
        return;
    }
    const auto [text, kind] = KindItem(step->type);
    // The list holds just the item of the selected step. Its data is what BeginKeyCapture and
    // EndValueEdit read to learn how to treat the value field.
    kinds_->RemoveAll();
    if (text == 0) { // a type this editor has no field for
        SetVisible(kValueEdit, false);
        return;
    }
    kinds_->SetCurSel(kinds_->AddItem(LookUpText(text), kind));
    if (kind == kKindKey) {
        SetEditText(kValueEdit, KeyName(*step));
        value_->SetTooltip(LookUpText(385));
        value_->SetReadOnly(true); // the key is captured, not typed
    } else if (kind == kKindMouse) {
        SetVisible(kValueEdit, false);
        SetVisible(kButtonCombo, true);
        // Selected by data because the list order differs from the data order: the middle button
        // has data 2 but is the third item.
        buttons_->SelectData(ButtonItem(*step));
    } else {
        // Pauses and moves in one direction keep a plain number, shown in decimal.
        SetEditText(kValueEdit, Format(u"%d", step->value));
    }
}

void MacroPage::ChooseKind(int position) {
    // Only the controls change here; the step itself is written in EndValueEdit or
    // ChooseMouseButton.
    const intptr_t kind = kinds_->GetItemData(position);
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
    // Clearing the last capture matters: EndValueEdit takes an empty name to mean that no key was
    // pressed, and would otherwise write the previous key into this step.
    capturedCode_ = 0;
    capturedName_.clear();
    pendingModifier_ = {};
    SetEditText(kValueEdit, {});
    host_.ReleaseInput();
    // When registration fails, purpose_ is None, so EndValueEdit has no input to release and puts
    // the old key name back.
    purpose_ = host_.RegisterInput(*this) ? Purpose::KeyCapture : Purpose::None;
}

// Gives the selected step and the step it belongs with (its release or
// press, the other wheel step) the texts and values of first and second,
// whichever of the two comes first.
void MacroPage::RewritePair(const MacroEvent& first, const MacroEvent& second) {
    const int at = steps_->GetCurSel();
    if (at < 0 || at >= static_cast<int>(events_.size()))
        return;
    const int partner = PairSteps(events_)[static_cast<size_t>(at)];
    // Only type, value and text are copied. The zeros that callers put in the other fields never
    // reach the step, which keeps its macro and time stamp.
    const auto Rewrite = [](MacroEvent& step, const MacroEvent& as) {
        step.type = as.type;
        step.value = as.value;
        step.desc = as.desc;
    };
    if (partner < 0) {
        // A step on its own keeps its place in a pair's order.
        const MacroEvent& alone = events_[static_cast<size_t>(at)];
        // Both steps of a wheel pair have the same type, so the value tells which half this is.
        // Keys and buttons have separate types for press and release.
        const bool wheel = alone.type == MacroStep::WheelUp || alone.type == MacroStep::WheelDown;
        const bool closing = alone.type == MacroStep::KeyUp || alone.type == MacroStep::ButtonUp ||
                             (wheel && alone.value == kWheelSecond);
        Rewrite(events_[static_cast<size_t>(at)], closing ? second : first);
    } else {
        // Order in the list decides, not the selection: with step 5 selected and its partner at 2,
        // step 2 gets first and step 5 gets second.
        Rewrite(events_[static_cast<size_t>(std::min(at, partner))], first);
        Rewrite(events_[static_cast<size_t>(std::max(at, partner))], second);
    }
    SaveSteps(at);
}

void MacroPage::EndValueEdit() {
    const intptr_t kind = kinds_->GetCurData();
    // The capture ends before any of the returns below, so input is not kept when the selection is
    // gone or no key was pressed.
    if (kind == kKindKey && purpose_ == Purpose::KeyCapture) {
        host_.ReleaseInput();
        purpose_ = Purpose::None;
    }
    MacroEvent* step = SelectedStep();
    if (step == nullptr)
        return;
    if (kind == kKindKey) {
        if (capturedName_.empty()) { // no key pressed: the step keeps its key
            SetEditText(kValueEdit, KeyName(*step));
            return;
        }
        // RewritePair saves the steps itself, hence the return straight after it.
        RewritePair({0, 0, MacroStep::KeyDown, 0, capturedCode_, 0, PressStepText(capturedName_)},
                    {0, 0, MacroStep::KeyUp, 0, capturedCode_, 0, ReleaseStepText(capturedName_)});
        return;
    }
    if (kind == kKindPause) {
        int32_t ms = 0;
        (void)LimitEdit(kValueEdit, kMinPauseMs, kMaxPauseMs, ms);
        step->value = ms;
        // The text is rebuilt along with the value so that the list and the stored number agree.
        step->desc = PauseStepText(ms);
    } else if (IsMoveKind(kind)) {
        int32_t distance = 0;
        (void)LimitEdit(kValueEdit, 0, 255, distance);
        step->value = distance;
        step->desc = MoveStepText(step->type, distance);
    } else {
        // Mouse steps are changed through ChooseMouseButton, so there is nothing to take from the
        // value field and nothing to save.
        return;
    }
    SaveSteps(steps_->GetCurSel());
}

void MacroPage::ChooseMouseButton(int position) {
    if (SelectedStep() == nullptr)
        return;
    const intptr_t item = buttons_->GetItemData(position);
    if (item == 7 || item == 8) {
        // Both wheel steps get the same type and text and differ only in value, which is how
        // RewritePair tells the halves apart.
        const int32_t type = item == 7 ? MacroStep::WheelUp : MacroStep::WheelDown;
        const std::u16string text =
            item == 7 ? ReleaseStepText(kScrollUp) : PressStepText(kScrollDown);
        RewritePair({0, 0, type, 0, kWheelFirst, 0, text}, {0, 0, type, 0, kWheelSecond, 0, text});
        return;
    }
    // The reverse of ButtonItem: item 3 gives kMouseRight, and item 1 or any unlisted one gives
    // the left button.
    const int32_t code = item == 2   ? kMouseMiddle
                         : item == 3 ? kMouseRight
                         : item == 5 ? kMouseForward
                         : item == 6 ? kMouseBackward
                                     : kMouseLeft;
    RewritePair({0, 0, MacroStep::ButtonDown, 0, code, 0, PressStepText(MouseButtonName(code))},
                {0, 0, MacroStep::ButtonUp, 0, code, 0, ReleaseStepText(MouseButtonName(code))});
}

void MacroPage::EditMove() {
    MacroEvent* step = SelectedStep();
    if (step == nullptr || step->type != MacroStep::MoveXY)
        return;
    // Distances carry no sign; direction is held in the two flags. Five to the left is x = 5 with
    // left set. All four parts are read again on each edit because they are packed into one value.
    MoveXYValue move;
    (void)LimitEdit(kXEdit, 0, kMaxMoveMagnitude, move.x);
    (void)LimitEdit(kYEdit, 0, kMaxMoveMagnitude, move.y);
    move.left = IsChecked(kLeftRadio);
    move.up = IsChecked(kUpRadio);
    step->value = PackMoveXY(move);
    step->desc = MoveXYText(move);
    SaveSteps(steps_->GetCurSel());
}

} // namespace tq
