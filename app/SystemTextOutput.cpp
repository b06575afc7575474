/*
 * Picks how text is typed in this session and tells the user, at the first attempt, when typing is
 * impossible or reaches only some programs. WatchTextOutput has to set the notice before the first
 * SendUnit.
 */
#include "app/SystemTextOutput.h"

#include "platform/Session.h"

#include <cstdio>

#ifdef TQ_HAVE_XTEST
#include "platform/X11TextOutput.h"
#endif

namespace tq {

void NoticedTextOutput::NoticeOnce() {
    // The flag is set even when no notice is in place, so an early unit uses up the one chance.
    if (!told_.exchange(true) && notice_)
        notice_();
}

bool UnavailableTextOutput::SendUnit(char16_t) {
    NoticeOnce();
    return false;
}

bool X11OnlyTextOutput::SendUnit(char16_t unit) {
    NoticeOnce();
    return x11_->SendUnit(unit);
}

std::unique_ptr<TextOutput> CreateSystemTextOutput() {
#ifdef TQ_HAVE_XTEST
    auto x11 = std::make_unique<X11TextOutput>();
    if (x11->IsAvailable()) {
        // An X display can answer inside a Wayland session too, so a working XTest alone does not
        // mean that native Wayland programs are reached.
        if (IsWaylandSession())
            return std::make_unique<X11OnlyTextOutput>(std::move(x11));
        return x11;
    }
#endif
    // No X display with the XTest extension (Wayland alone, offscreen): the
    // poll's typing requests are refused, everything else works.
    return std::make_unique<UnavailableTextOutput>();
}

void WatchTextOutput(TextOutput* output, std::function<void(int32_t)> show) {
    // A null output fails both casts and gets no notice.
    if (auto* unavailable = dynamic_cast<UnavailableTextOutput*>(output))
        unavailable->SetFirstUseNotice([show] {
            std::fprintf(stderr,
                         "tq2280vx: emoji typing needs an X11 session; nothing was typed\n");
            show(kTextEmojiNeedsX11);
        });
    if (auto* x11Only = dynamic_cast<X11OnlyTextOutput*>(output))
        x11Only->SetFirstUseNotice([show] {
            std::fprintf(stderr, "tq2280vx: in this Wayland session emoji typing reaches only "
                                 "programs that run under X11\n");
            show(kTextEmojiX11ProgramsOnly);
        });
}

} // namespace tq
