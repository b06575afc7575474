// The process entry: one running copy per user session, the settings file,
// the data folder, then the main window until it ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QObject;

namespace tq {

class DeviceMainDlg;
class SingleInstance;
struct InstanceMessage;

// The private messages a later start may send: 1690 (come forward, popup
// menu), 1691 (end), 2022 (apply the language) and 1790 (plug the simulated
// mouse). Anything else from the socket is dropped.
bool IsAcceptedRequest(const InstanceMessage& message);

// What --probe prints: each HID interface with the catalogue's identifiers,
// or that none was found; found tells which.
std::string ProbeMouse(bool& found);

// The files a start cannot do without (config.xml, the English language
// file) that are not in the program folder, as names relative to it.
std::vector<std::string> MissingProgramFiles(const std::string& programFolder);

// Watches the instance socket and hands each request of a later start to
// the window's OnWindowMessage. Null when there is no socket to watch.
std::unique_ptr<QObject> WatchInstanceRequests(SingleInstance& instance, DeviceMainDlg& window);

// The command line is read before the toolkit starts (CommandLineHelp
// lists the options and the exit codes). Help, the version, the probe and
// mistakes are answered without a window; so are missing program files and
// the lack of a safe single-instance lock, before any window or database.
// With --screenshot the window is drawn after the worker's initial read.
int RunApplication(int argc, char** argv);

} // namespace tq
