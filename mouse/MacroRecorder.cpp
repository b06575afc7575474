#include "mouse/MacroRecorder.h"

#include "mouse/MacroModel.h"
#include "platform/Clock.h"

#include <algorithm>

namespace tq {

void MacroRecorder::Start(int32_t delayMode, int32_t fixedPause) {
    recording_ = true;
    held_.clear();
    delayMode_ = delayMode;
    fixedPause_ = fixedPause;
    first_ = true;
    lastTick_ = 0;
    counter_ = static_cast<uint32_t>(clock_.NowMs());
}

int32_t MacroRecorder::PauseBefore() {
    if (delayMode_ == DelayType::Fixed)
        return fixedPause_;
    if (delayMode_ != DelayType::Measured)
        return 0;
    const uint64_t now = clock_.NowMs();
    const uint64_t elapsed = first_ ? 0 : now - lastTick_;
    first_ = false;
    lastTick_ = now;
    return static_cast<int32_t>(std::min<uint64_t>(elapsed, kMaxPauseMs));
}

// Keys and buttons are told apart by the sign: buttons as negative bits.
bool MacroRecorder::IsRepeatOrStray(const InputEvent& event) {
    const int32_t key = event.kind == InputKind::Keyboard ? event.code : -event.code;
    if (event.up)
        return held_.erase(key) == 0; // its press came before the recording
    return !held_.insert(key).second && event.kind == InputKind::Keyboard;
}

MacroRecorder::Outcome MacroRecorder::OnInput(const InputEvent& event, bool overRecordButton,
                                              int count) {
    Outcome outcome;
    if (!recording_ || event.name.empty())
        return outcome;
    int32_t type = 0;
    if (event.kind == InputKind::Mouse && !overRecordButton)
        type = event.up ? MacroStep::ButtonUp : MacroStep::ButtonDown;
    else if (event.kind == InputKind::Keyboard)
        type = event.up ? MacroStep::KeyUp : MacroStep::KeyDown;
    if (type == 0 || IsRepeatOrStray(event))
        return outcome;
    // Every key or button still held owes the list its release, which the
    // save adds when the recording stops: room is kept for those.
    const bool press = type == MacroStep::KeyDown || type == MacroStep::ButtonDown;
    const int owedAfter = static_cast<int>(held_.size());
    const int owedBefore = owedAfter + (press ? -1 : 1);
    if (count + owedBefore >= kRecordLimit) { // a full list takes nothing more
        outcome.stop = true;
        return outcome;
    }
    if (const int32_t pause = PauseBefore(); pause != 0) {
        outcome.append.push_back({PauseStepText(pause), MacroStep::Pause, pause, NextTimestamp()});
        if (count + 2 + owedAfter > kRecordLimit) { // no room for the step and its release
            outcome.stop = true;
            return outcome;
        }
    }
    outcome.append.push_back({press ? PressStepText(event.name) : ReleaseStepText(event.name), type,
                              event.code, NextTimestamp()});
    outcome.stop = count + static_cast<int>(outcome.append.size()) + owedAfter >= kRecordLimit;
    return outcome;
}

} // namespace tq
