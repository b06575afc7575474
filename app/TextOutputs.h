// The text output the emoji buttons type through: the system's input
// injection where the build has one, otherwise an output that refuses every
// keystroke (the poll then types nothing).
#pragma once

#include "buttons/TextOutput.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tq {

class UnavailableTextOutput final : public TextOutput {
public:
    // Runs once, on the thread of the first refused keystroke, so the user
    // learns why an emoji button typed nothing. Set before typing starts.
    void SetFirstRefusalNotice(std::function<void()> notice) { notice_ = std::move(notice); }
    bool SendUnit(char16_t) override;

private:
    std::function<void()> notice_;
    std::atomic<bool> told_{false};
};

std::unique_ptr<TextOutput> CreateSystemTextOutput();

} // namespace tq
