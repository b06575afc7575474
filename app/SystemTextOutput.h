// The text output the emoji buttons type through: the system's input
// injection where the build has one, otherwise an output that refuses every
// keystroke (the poll then types nothing). Either way the user is told once
// per run when the typing cannot reach every program.
#pragma once

#include "mouse/EmojiTyping.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tq {

// Runs a notice once, on the thread of the first keystroke, so the user
// learns why an emoji button typed nothing or typed only into some windows.
// Set before typing starts.
class NoticedTextOutput : public TextOutput {
public:
    void SetFirstUseNotice(std::function<void()> notice) { notice_ = std::move(notice); }

protected:
    void NoticeOnce();

private:
    std::function<void()> notice_;
    std::atomic<bool> told_{false};
};

// Refuses every keystroke: no way to type into other windows here.
class UnavailableTextOutput final : public NoticedTextOutput {
public:
    bool SendUnit(char16_t) override;
};

// Types through the X11 output in a Wayland session, where XWayland hands its
// keys only to the programs that run under X11.
class X11OnlyTextOutput final : public NoticedTextOutput {
public:
    explicit X11OnlyTextOutput(std::unique_ptr<TextOutput> x11) : x11_(std::move(x11)) {}
    bool SendUnit(char16_t unit) override;

private:
    std::unique_ptr<TextOutput> x11_;
};

std::unique_ptr<TextOutput> CreateSystemTextOutput();

// Ours: the notes that emoji reach only X11 programs, or none, here.
inline constexpr int kTextEmojiX11ProgramsOnly = 860;
inline constexpr int kTextEmojiNeedsX11 = 861;

// Where output types into no program or only some, the first emoji says so
// once, in the log and through show (given the note's text), from the
// thread of the keystroke.
void WatchTextOutput(TextOutput* output, std::function<void(int32_t text)> show);

} // namespace tq
