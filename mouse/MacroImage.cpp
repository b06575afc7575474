#include "mouse/MacroImage.h"

#include "mouse/KeyCodes.h"
#include "mouse/MacroModel.h"

#include <algorithm>

namespace tq {

namespace {

constexpr uint8_t kLastRecord = 0x80;
constexpr uint8_t kPress = 0x40;

// Kind and value bytes of one action step, and the bits a move by X and Y
// adds to its record's delay high byte.
struct StepCode {
    uint8_t kind = 0;
    uint8_t value = 0;
    uint8_t delayHighBits = 0;
};

uint8_t KeyKind(int32_t virtualKey) {
    return virtualKey >= 224 && virtualKey <= 231 ? 0x01 : 0x02;
}

StepCode MoveXYStep(int32_t value) {
    const auto first = static_cast<uint8_t>(value);
    const auto second = static_cast<uint8_t>(value >> 8);
    StepCode code{0x46, static_cast<uint8_t>((first << 4) + (second & 0x0F)), 0};
    if (first & 0x80)
        code.delayHighBits |= 0x40;
    if (second & 0x80)
        code.delayHighBits |= 0x80;
    return code;
}

StepCode EncodeStep(const MacroEvent& event) {
    switch (event.type) {
    case MacroStep::KeyDown:
        return {static_cast<uint8_t>(kPress | KeyKind(event.value)),
                static_cast<uint8_t>(VirtualKeyToUsage(event.value)), 0};
    case MacroStep::KeyUp:
        return {KeyKind(event.value), static_cast<uint8_t>(VirtualKeyToUsage(event.value)), 0};
    case MacroStep::ButtonDown:
        return {0x43, static_cast<uint8_t>(event.value), 0};
    case MacroStep::ButtonUp:
        return {0x03, static_cast<uint8_t>(event.value), 0};
    case MacroStep::WheelUp:
        return {0x44, 0x01, 0};
    case MacroStep::WheelDown:
        return {0x44, 0xFF, 0};
    case MacroStep::MoveUp:
    case MacroStep::MoveDown:
    case MacroStep::MoveLeft:
    case MacroStep::MoveRight:
        return {0x46, static_cast<uint8_t>(event.value), 0};
    case MacroStep::MoveXY:
        return MoveXYStep(event.value);
    default:
        return {};
    }
}

} // namespace

size_t MacroRecordCount(std::span<const MacroEvent> events) {
    const auto actions =
        static_cast<size_t>(std::count_if(events.begin(), events.end(), [](const MacroEvent& e) {
            return e.type != MacroStep::Pause;
        }));
    return std::max<size_t>(actions + MissingReleases(events).size(), 1);
}

bool MacroImage::IsLeftOut(int32_t macro_id) const {
    return std::find(leftOut_.begin(), leftOut_.end(), macro_id) != leftOut_.end();
}

void MacroImage::PutOffset(size_t slot, size_t offset) {
    bytes_[2 * slot] = static_cast<uint8_t>(offset);
    bytes_[2 * slot + 1] = static_cast<uint8_t>(offset >> 8);
}

void MacroImage::PutRecord(size_t at, uint8_t kind, uint8_t value) {
    bytes_[at + 2] = kind;
    bytes_[at + 3] = value;
}

// The wait after an action: the pauses that follow it, and when there are
// none (or only pauses of 0 or less) the mouse's shortest of 10 ms, which
// spans a report at every report rate.
int64_t MacroImage::ActionWait(int64_t pauses) {
    return pauses <= 0 ? kActionWaitMs : pauses;
}

// The delay field holds 16 bits: a longer wait plays as the longest one,
// never as its low bits (70 000 ms must not become 4 464 ms).
void MacroImage::OrDelay(size_t at, int64_t delay) {
    delay = std::min<int64_t>(delay, kMaxRecordDelayMs);
    bytes_[at] |= static_cast<uint8_t>(delay);
    bytes_[at + 1] |= static_cast<uint8_t>(delay >> 8);
}

// A press without its release would leave the key or button held on the
// mouse after the macro: the releases it lacks go at its end (the stored
// steps stay as they are).
void MacroImage::AppendMacro(std::span<const MacroEvent> events) {
    const std::vector<MacroEvent> releases = MissingReleases(events);
    if (releases.empty()) {
        AppendSteps(events);
        return;
    }
    std::vector<MacroEvent> whole(events.begin(), events.end());
    whole.insert(whole.end(), releases.begin(), releases.end());
    AppendSteps(whole);
}

// The delay bytes of a record hold the wait after it: the pauses that follow,
// 10 when another action follows at once; a macro's start value (1 plus its
// leading pauses) lands on the record before it, the previous macro's last.
void MacroImage::AppendSteps(std::span<const MacroEvent> events) {
    size_t b = length_;
    if (std::all_of(events.begin(), events.end(),
                    [](const MacroEvent& e) { return e.type == MacroStep::Pause; })) {
        // No action at all: a lone pause would otherwise leave the macro's
        // offset pointing at the next macro's records.
        PutRecord(b, kLastRecord, 0);
        length_ = b + 4;
        return;
    }
    int64_t d = 1; // 64 bits: imported pauses may sum past 32 bits
    for (size_t i = 0; i < events.size(); ++i) {
        const MacroEvent& event = events[i];
        const bool last = i + 1 == events.size();
        if (event.type == MacroStep::Pause) {
            // A pause of 0 or less (an imported file's 0 or -5) adds nothing
            // and the wait is the one between actions: a negative one would
            // wrap to 65 531 ms, and 1 ms is shorter than one report.
            d += std::max(event.value, 0);
            if (last && b > kMacroTableSize) {
                OrDelay(b - 4, ActionWait(d));
                bytes_[b - 2] |= kLastRecord;
            }
            continue;
        }
        if (b > kMacroTableSize)
            OrDelay(b - 4, ActionWait(d));
        const StepCode code = EncodeStep(event);
        PutRecord(b, static_cast<uint8_t>(code.kind | (last ? kLastRecord : 0)), code.value);
        bytes_[b + 1] |= code.delayHighBits;
        b += 4;
        d = 0;
    }
    length_ = b;
}

void MacroImage::Build(std::span<const MacroImageInput> macros) {
    bytes_.fill(0);
    length_ = kMacroTableSize;
    leftOut_.clear();
    for (size_t i = 0; i < macros.size(); ++i) {
        const size_t size = 4 * MacroRecordCount(macros[i].events);
        if (i >= kMacroImageSlots || length_ + size > kMacroImageSize) {
            leftOut_.push_back(macros[i].macro_id);
            if (i < kMacroImageSlots && length_ + 4 <= kMacroImageSize) {
                PutOffset(i, length_);
                AppendMacro({});
            }
            continue;
        }
        PutOffset(i, length_);
        AppendMacro(macros[i].events);
    }
}

} // namespace tq
