// The application title names the window, the settings folder, the data
// folder, the autostart entry and the single-instance lock.
#pragma once

namespace tq {

inline constexpr char16_t kAppTitle[] = u"TQ2280VX gaming mouse";
// The title as a file-name stem without blanks or capitals, for files in
// shared folders (settings folder, autostart entry, runtime lock).
inline constexpr char kAppFileStem[] = "tq2280vx-gaming-mouse";

} // namespace tq
