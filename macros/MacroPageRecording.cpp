// The macro page's recording: the record button, the controls it disables,
// and the input that arrives while it runs or while a key is captured.
#include "macros/MacroPage.h"

#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "macros/MacroModel.h"
#include "platform/Text.h"
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/ValueControls.h"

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

} // namespace

void MacroPage::ToggleRecording() {
    if (SelectedMacro() <= 0) {
        ShowMessage(387, 358);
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
    // Without a reader nothing arrives and the recording records nothing.
    (void)host_.RegisterInput(*this);
    record_->SetTitle(LookUpText(359));
    record_->SetIcon(u"icon\\icon_stop_rec.png");
    EnableForRecording(false);
}

void MacroPage::StopRecording() {
    host_.ReleaseInput();
    purpose_ = Purpose::None;
    recorder_.Stop();
    SaveSteps();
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
    const MRect rect = record_->GetRect();
    const MPoint origin = host_.Dialog().ClientToScreen({rect.left, rect.top});
    const MPoint at = Manager::CursorPos();
    return at.x >= origin.x && at.x < origin.x + rect.Width() && at.y >= origin.y &&
           at.y < origin.y + rect.Height();
}

void MacroPage::Record(const InputEvent& event) {
    const bool onButton = event.kind == InputKind::Mouse && PointerOnRecordButton();
    const MacroRecorder::Outcome outcome =
        recorder_.OnInput(event, onButton, steps_->GetItemCount());
    for (const RecordedStep& step : outcome.append)
        steps_->InsertString(-1, step.text, step.type, step.value, step.timestamp);
    if (!outcome.append.empty())
        steps_->EnsureVisible(steps_->GetItemCount() - 1);
    if (outcome.stop)
        StopRecording();
}

void MacroPage::OnInput(const InputEvent& event) {
    if (event.name.empty())
        return;
    if (purpose_ == Purpose::Recording) {
        Record(event);
    } else if (purpose_ == Purpose::KeyCapture && event.kind == InputKind::Keyboard) {
        capturedCode_ = event.code;
        capturedName_ = event.name;
        SetEditText(kValueEdit, capturedName_);
    }
}

} // namespace tq
