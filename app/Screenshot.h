// --screenshot: the main window, one of its pages, a dialog or the tray
// menu drawn into a PNG file, for the README and for tests.
#pragma once

namespace tq {

class DeviceMainDlg;
struct CommandLineOptions;

// Draws what options.screenshotOf names into options.screenshot; 0 when the
// file was written, 2 when not.
int TakeScreenshot(DeviceMainDlg& window, const CommandLineOptions& options);

} // namespace tq
