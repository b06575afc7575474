// Work that must not delay the window's first frame (the tray icon with its
// image and D-Bus or XEmbed set-up, the task bar icon): it runs once the
// shown window has drawn that frame, or at once when no window is shown (a
// start with -hide). Asked from the event loop after the window was shown;
// dropped when context goes first.
#pragma once
#include <QObject>
#include <functional>

namespace tq {

void RunAfterFirstFrame(QObject& context, std::function<void()> work);

} // namespace tq
