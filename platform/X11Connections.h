// Our own X connections (the input reader's, the text output's) must not end
// the program when the server or the link to it goes away: Xlib's default
// prints "XIO: fatal IO error" and exits, and a recording in progress would
// be lost. A connection marked here is noted as lost instead, and the Xlib
// call that met the loss returns; every call on it after that does nothing.
// Connections that are not ours keep the handler they had.
//
// Include after gtest and Qt: the X11 headers' macros clash with them.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace tq::x11 {

struct IoErrorRegistry {
    std::mutex mutex;
    std::vector<Display*> ours;
    std::vector<Display*> lost;
    XIOErrorHandler previous = nullptr;
    std::once_flag installed;
};

inline IoErrorRegistry& IoErrors() {
    static IoErrorRegistry registry;
    return registry;
}

// Xlib calls this first on a lost connection; for ours it stays quiet.
inline int OnIoError(Display* display) {
    IoErrorRegistry& errors = IoErrors();
    XIOErrorHandler previous = nullptr;
    {
        std::lock_guard lock(errors.mutex);
        if (std::find(errors.ours.begin(), errors.ours.end(), display) != errors.ours.end())
            return 0;
        previous = errors.previous;
    }
    return previous != nullptr ? previous(display) : 0;
}

// Then, for ours, this in place of exit().
inline void OnIoErrorExit(Display* display, void* /*data*/) {
    IoErrorRegistry& errors = IoErrors();
    std::lock_guard lock(errors.mutex);
    if (std::find(errors.lost.begin(), errors.lost.end(), display) == errors.lost.end())
        errors.lost.push_back(display);
}

inline void SurviveIoErrors(Display* display) {
    IoErrorRegistry& errors = IoErrors();
    std::call_once(errors.installed,
                   [&errors] { errors.previous = XSetIOErrorHandler(OnIoError); });
    XSetIOErrorExitHandler(display, OnIoErrorExit, nullptr);
    std::lock_guard lock(errors.mutex);
    errors.ours.push_back(display);
}

// True once the connection was lost.
inline bool ConnectionLost(Display* display) {
    IoErrorRegistry& errors = IoErrors();
    std::lock_guard lock(errors.mutex);
    return std::find(errors.lost.begin(), errors.lost.end(), display) != errors.lost.end();
}

// Before XCloseDisplay: the pointer may come back for another connection.
inline void ForgetConnection(Display* display) {
    IoErrorRegistry& errors = IoErrors();
    std::lock_guard lock(errors.mutex);
    std::erase(errors.ours, display);
    std::erase(errors.lost, display);
}

} // namespace tq::x11
