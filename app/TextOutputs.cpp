#include "app/TextOutputs.h"

#ifdef TQ_HAVE_XTEST
#include "platform/X11TextOutput.h"
#endif

namespace tq {

bool UnavailableTextOutput::SendUnit(char16_t) {
    if (!told_.exchange(true) && notice_)
        notice_();
    return false;
}

std::unique_ptr<TextOutput> CreateSystemTextOutput() {
#ifdef TQ_HAVE_XTEST
    auto x11 = std::make_unique<X11TextOutput>();
    if (x11->IsAvailable())
        return x11;
#endif
    // No X display with the XTest extension (Wayland alone, offscreen): the
    // poll's typing requests are refused, everything else works.
    return std::make_unique<UnavailableTextOutput>();
}

} // namespace tq
