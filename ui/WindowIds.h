// Controls of the main window that more than one of its parts reach, named
// once for all of them: the window creates the tab control and the profile
// combo box, the key page the response time and the write and read buttons;
// the macro page disables the tabs while recording, the performance page
// shows the response time, the window shows or hides the buttons with the
// connection.
#pragma once

namespace tq {

inline constexpr int kTabControl = 45;
inline constexpr int kProfileCombo = 60;
inline constexpr int kResponseTime = 85;
inline constexpr int kWriteButton = 88; // apply every setting to the mouse
inline constexpr int kReadButton = 89;  // read every setting back

} // namespace tq
