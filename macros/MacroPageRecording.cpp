// The macro page's recording: the record button, the controls it disables,
// and the input that arrives while it runs or while a key is captured.
#include "macros/MacroPage.h"

#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "mouse/MacroModel.h"
#include "platform/Text.h"
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/ValueControls.h"
#include "ui/WindowInput.h"

#include <algorithm>

namespace tq {

using namespace macro_ids;
using namespace Tessel;

namespace {

// What a recording disables: the tabs and every control of the page but the
// record button and the captions.
constexpr int kLockedWhileRecording[] = {kSettingsPanel,  kMacroList,
                                         kNewButton,      kImportButton,
                                         kExportButton,   kEventList,
                                         kInsertButton,   kDeleteStepButton,
                                         kNoDelayRadio,   kMeasuredRadio,
                                         kFixedRadio,     kFixedEdit,
                                         kWhileHeldRadio, kUntilPressedAgainRadio,
                                         kRepeatRadio,    kRepeatEdit,
                                         kKindCombo,      kValueEdit,
                                         kButtonCombo,    kUpButton,
                                         kDownButton};

// Virtual-key codes: Escape stops a recording; Tab, Return and the keypad's
// Enter leave the value field once it captured a key.
constexpr int32_t kStopKey = 27;
constexpr int32_t kTabKey = 9;
constexpr int32_t kReturnKey = 13;
constexpr int32_t kEnterKey = 108;

bool IsModifierKey(int32_t code) {
    return (code >= 160 && code <= 165) || code == 91 || code == 92 || code == 16 || code == 17 ||
           code == 18;
}

} // namespace

void MacroPage::ToggleRecording() {
    if (!IsRecording() && (SelectedMacro() <= 0 || SelectedMacro() != shownMacro_)) {
        ShowMessage(kTextRecordNeedsMacro, 358);
        return;
    }
    if (IsRecording())
        StopRecording();
    else
        StartRecording();
}

void MacroPage::StartRecording() {
    host_.ReleaseInput();
    const int32_t mode = IsChecked(kNoDelayRadio) ? DelayType::None
                         : IsChecked(kFixedRadio) ? DelayType::Fixed
                                                  : DelayType::Measured;
    int32_t fixed = 0;
    if (mode == DelayType::Fixed) {
        if (EditText(kFixedEdit).empty())
            SetEditText(kFixedEdit, u"10");
        fixed = std::clamp(ParseDecimal(EditText(kFixedEdit)), kMinFixedDelayMs, kMaxFixedDelayMs);
    }
    recorder_.Start(mode, fixed);
    purpose_ = Purpose::Recording;
    // Keys typed now are steps: none may work the window's controls (Space
    // on the focused record button would stop the recording).
    keyBlock_ = std::make_unique<WindowKeyBlock>();
    // Without a reader nothing arrives and the recording records nothing.
    (void)host_.RegisterInput(*this);
    record_->SetTitle(LookUpText(359));
    record_->SetIcon(u"icon\\icon_stop_rec.png");
    EnableForRecording(false);
}

void MacroPage::StopRecording() {
    host_.ReleaseInput();
    keyBlock_.reset();
    purpose_ = Purpose::None;
    recorder_.Stop();
    // Whatever is still held gets its release here.
    (void)SaveSteps(-1);
    record_->SetTitle(LookUpText(358));
    record_->SetIcon(u"icon\\icon_rec.png");
    EnableForRecording(true);
}

void MacroPage::EnableForRecording(bool enabled) {
    if (MControl* tabs = host_.Dialog().GetControl(kTabControl))
        tabs->SetEnabled(enabled);
    for (int id : kLockedWhileRecording)
        SetEnabled(id, enabled);
    if (enabled) { // the settings' own rule for their edits
        SetEnabled(kFixedEdit, IsChecked(kFixedRadio));
        SetEnabled(kRepeatEdit, IsChecked(kRepeatRadio));
    }
}

bool MacroPage::PointerOnRecordButton() const {
    return PointerOn(*record_);
}

bool MacroPage::PointerOn(const MControl& control) const {
    const MRect rect = control.GetRect();
    const MPoint origin = host_.Dialog().ClientToScreen({rect.left, rect.top});
    const MPoint at = Manager::CursorPos();
    return at.x >= origin.x && at.x < origin.x + rect.Width() && at.y >= origin.y &&
           at.y < origin.y + rect.Height();
}

// Escape is the keyboard's way to stop; it is not a step (the step editor
// can still give a step that key).
void MacroPage::Record(const InputEvent& event) {
    if (event.kind == InputKind::Keyboard && event.code == kStopKey) {
        if (!event.up)
            StopRecording();
        return;
    }
    const bool onButton = event.kind == InputKind::Mouse && PointerOnRecordButton();
    const MacroRecorder::Outcome outcome =
        recorder_.OnInput(event, onButton, static_cast<int>(events_.size()));
    for (const RecordedStep& step : outcome.append) {
        events_.push_back({0, shownMacro_, step.type, static_cast<int32_t>(events_.size()),
                           step.value, step.timestamp, step.text});
        steps_->InsertString(-1, step.text, step.type, step.value, step.timestamp);
    }
    if (!outcome.append.empty())
        steps_->EnsureVisible(steps_->GetItemCount() - 1);
    if (outcome.stop)
        StopRecording();
}

void MacroPage::OnInput(const InputEvent& event) {
    if (event.name.empty())
        return;
    if (purpose_ == Purpose::Recording)
        Record(event);
    else if (purpose_ == Purpose::KeyCapture)
        Capture(event);
}

// The value field's capture: until a key is captured every key is; after
// it, Tab and Shift+Tab move on (the field's own focus change ends the
// editing), Return ends it (the field's own Return), a click elsewhere ends
// it, and any other key replaces the captured one. A modifier pressed after
// a capture replaces it only when let go alone, so Shift+Tab keeps it.
void MacroPage::Capture(const InputEvent& event) {
    const bool captured = !capturedName_.empty();
    if (event.kind == InputKind::Mouse) {
        if (captured && !event.up && !PointerOn(*value_))
            value_->EditEnded();
        return;
    }
    if (event.kind != InputKind::Keyboard)
        return;
    if (event.up) {
        if (pendingModifier_.code != 0 && event.code == pendingModifier_.code)
            SetCaptured(pendingModifier_.code, pendingModifier_.name);
        pendingModifier_ = {};
        return;
    }
    if (captured &&
        (event.code == kTabKey || event.code == kReturnKey || event.code == kEnterKey)) {
        pendingModifier_ = {};
        return;
    }
    if (captured && IsModifierKey(event.code)) {
        pendingModifier_ = {event.code, event.name};
        return;
    }
    pendingModifier_ = {};
    SetCaptured(event.code, event.name);
}

void MacroPage::SetCaptured(int32_t code, const std::u16string& name) {
    capturedCode_ = code;
    capturedName_ = name;
    SetEditText(kValueEdit, capturedName_);
}

} // namespace tq
