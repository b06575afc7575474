// The process entry: one running copy per user session, the settings file,
// the data folder, then the main window until it ends.
#pragma once

#include <memory>

class QObject;

namespace tq {

class DeviceMainDlg;
class SingleInstance;

// Watches the instance socket and hands each request of a later start to
// the window's OnWindowMessage. Null when there is no socket to watch.
std::unique_ptr<QObject> WatchInstanceRequests(SingleInstance& instance, DeviceMainDlg& window);

// Exit codes: 0 when a running copy was asked to come forward (or a
// screenshot was written), 1 after the window's loop ended. Extra options
// for development and tests:
//   --screenshot=FILE      draw the window into a PNG file and exit
//   --screenshot-of=NAME   main (default), settings, message, question
//                          or wait
//   --program-folder=DIR   read config.xml, language/ and skin/ from DIR
//   --quit-when-shown      end once the window is up (start-up benchmark)
int RunApplication(int argc, char** argv);

} // namespace tq
