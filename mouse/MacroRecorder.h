// The recording of input into a macro's event list: which steps an input
// event adds, with measured or fixed pauses, the time stamps of the steps,
// and the record limit that ends a recording. Holds no list itself: the
// caller says how many records the list holds and appends what comes back.
#pragma once

#include "platform/RawInput.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace tq {

class Clock;

struct RecordedStep {
    std::u16string text;
    int32_t type = 0;
    int32_t value = 0;
    int32_t timestamp = 0;
    bool operator==(const RecordedStep&) const = default;
};

class MacroRecorder {
public:
    explicit MacroRecorder(Clock& clock) : clock_(clock) {}

    // delayMode: 0 no pauses, 1 measured pauses, 2 fixedPause before every
    // event. The time stamps continue from the clock's tick count.
    void Start(int32_t delayMode, int32_t fixedPause);
    void Stop() { recording_ = false; }
    [[nodiscard]] bool IsRecording() const { return recording_; }

    struct Outcome {
        std::vector<RecordedStep> append; // in order
        bool stop = false;                // the list reached the record limit
    };
    // What one event adds to a list holding count records. overRecordButton:
    // the pointer lies on the record button, whose own click is not a step.
    // Room is kept below the record limit for the releases of what is still
    // held, so the list with them added holds at most the limit.
    [[nodiscard]] Outcome OnInput(const InputEvent& event, bool overRecordButton, int count);

private:
    int32_t PauseBefore();
    int32_t NextTimestamp() { return static_cast<int32_t>(++counter_); }

    // A press of a key already held is its auto-repeat: the reader drops
    // those, and so does the recording, whatever reader fed it. A release
    // whose press the recording never saw (the key that started it) is no
    // step either.
    [[nodiscard]] bool IsRepeatOrStray(const InputEvent& event);

    Clock& clock_;
    std::set<int32_t> held_;
    bool recording_ = false;
    int32_t delayMode_ = 0;
    int32_t fixedPause_ = 0;
    bool first_ = true;
    uint64_t lastTick_ = 0;
    uint32_t counter_ = 0;
};

} // namespace tq
