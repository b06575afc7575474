/*
 * Puts one macro step into words in the current language, followed by the elapsed time.
 * MacroStepSpeech gets the words from StepWords, which picks a key, button or move helper by the
 * step's type. The helpers fill translated templates, and a type without words gives an empty
 * result all the way up.
 */
#include "mouse/MacroStepSpeech.h"

#include "i18n/Language.h"
#include "mouse/MacroModel.h"
#include "platform/InputDecoder.h"
#include "platform/Text.h"

namespace tq {

namespace {

using namespace StepSpeechText;

// Returns a text id, with 0 meaning no name; ButtonSpeech relies on that to fall back to the
// number.
int32_t ButtonNameText(int32_t buttonBit) {
    switch (buttonBit) {
    case kMouseLeft:
        return kLeftButton;
    case kMouseRight:
        return kRightButton;
    case kMouseMiddle:
        return kMiddleButton;
    case kMouseBackward:
        return kBackButton;
    case kMouseForward:
        return kForwardButton;
    default:
        return 0;
    }
}

std::u16string KeySpeech(int32_t textId, int32_t virtualKey) {
    std::u16string name(VirtualKeyName(virtualKey));
    // A code without a name is spoken as its decimal number, so the step still says which key it
    // concerns.
    if (name.empty())
        name = Format(u"%d", virtualKey);
    return Format(LookUpText(textId), name);
}

std::u16string ButtonSpeech(int32_t textId, int32_t buttonBit) {
    const int32_t name = ButtonNameText(buttonBit);
    return Format(LookUpText(textId), name != 0 ? LookUpText(name) : Format(u"%d", buttonBit));
}

// For the four single directions the value is the distance itself; for a move by X and Y it is the
// packed form.
std::u16string MoveSpeech(int32_t type, int32_t value) {
    std::u16string where;
    switch (type) {
    case MacroStep::MoveUp:
        where = Format(LookUpText(kUp), value);
        break;
    case MacroStep::MoveDown:
        where = Format(LookUpText(kDown), value);
        break;
    case MacroStep::MoveLeft:
        where = Format(LookUpText(kLeft), value);
        break;
    case MacroStep::MoveRight:
        where = Format(LookUpText(kRight), value);
        break;
    // Takes every other type as a packed move, which holds because StepWords passes only the five
    // move types. A value of 901 is 3 * 256 + 128 + 5, so it reads as left 5, then down 3. An axis
    // with distance 0 is still spoken, as right or down when its direction bit is clear.
    default: {
        const MoveXYValue move = UnpackMoveXY(value);
        where = Format(LookUpText(move.left ? kLeft : kRight), move.x) + u", " +
                Format(LookUpText(move.up ? kUp : kDown), move.y);
    }
    }
    return Format(LookUpText(kPointerMoved), where);
}

std::u16string StepWords(int32_t type, int32_t value) {
    switch (type) {
    case MacroStep::Pause:
        return Format(LookUpText(kPause), value);
    case MacroStep::KeyDown:
        return KeySpeech(kKeyPressed, value);
    case MacroStep::KeyUp:
        return KeySpeech(kKeyReleased, value);
    case MacroStep::ButtonDown:
        return ButtonSpeech(kButtonPressed, value);
    case MacroStep::ButtonUp:
        return ButtonSpeech(kButtonReleased, value);
    // The value is left out here, so both wheel steps of a pair get the same words.
    case MacroStep::WheelUp:
        return LookUpText(kWheelUp);
    case MacroStep::WheelDown:
        return LookUpText(kWheelDown);
    case MacroStep::MoveUp:
    case MacroStep::MoveDown:
    case MacroStep::MoveLeft:
    case MacroStep::MoveRight:
    case MacroStep::MoveXY:
        return MoveSpeech(type, value);
    default:
        return {};
    }
}

} // namespace

std::u16string MacroStepSpeech(int32_t type, int32_t value, int64_t elapsedMs) {
    // Empty words mark an unknown type; returning early keeps a bare time from being spoken for
    // it.
    const std::u16string words = StepWords(type, value);
    if (words.empty())
        return {};
    return Format(LookUpText(kAfter), words, elapsedMs);
}

} // namespace tq
