// The process entry: one running copy per user session, the settings file,
// the data folder, then the main window until it ends.
#pragma once

#include <memory>

class QObject;

namespace tq {

class DeviceMainDlg;
class SingleInstance;
struct InstanceMessage;

// The private messages a later start may send: 1690 (come forward, popup
// menu), 1691 (end), 2022 (apply the language) and 1790 (plug the simulated
// mouse). Anything else from the socket is dropped.
bool IsAcceptedRequest(const InstanceMessage& message);

// True when hidapi lists an interface with the catalogue's identifiers.
bool RealMousePresent();

// Watches the instance socket and hands each request of a later start to
// the window's OnWindowMessage. Null when there is no socket to watch.
std::unique_ptr<QObject> WatchInstanceRequests(SingleInstance& instance, DeviceMainDlg& window);

// Exit codes: 0 when a running copy was asked to come forward (or a
// screenshot was written), 1 after the window's loop ended. Extra options
// for development and tests:
//   --screenshot=FILE      draw the window into a PNG file and exit
//   --screenshot-of=NAME   main (default), settings, focus (the settings
//                          page with the keyboard focus on the language),
//                          tray-menu, message, question or wait
//   --program-folder=DIR   read config.xml, language/ and skin/ from DIR
//   --quit-when-shown      end once the window is up (start-up benchmark)
//   --simulate[=KIND]      the simulated mouse instead of hidapi: wired
//                          (default), receiver, receiver-unlinked, bluetooth
//   --sim-plug, --sim-unplug  ask the running copy to plug or unplug its
//                          simulated mouse (exit 1 when none runs)
//   --probe                exit 0 when a real mouse is connected, else 1
// With --screenshot the window is drawn after the worker's initial read.
int RunApplication(int argc, char** argv);

} // namespace tq
