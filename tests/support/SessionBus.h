// A private D-Bus session bus for one test; the daemon ends with the object.
#pragma once

#include "support/LineProcess.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace tqtest {

// dbus-daemon with the session configuration; Address() is empty when it
// did not start.
class SessionBus {
public:
    SessionBus()
        : daemon_({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"},
                  {"PATH=/usr/bin:/bin"}) {
        address_ = daemon_.NextLine(10000);
    }
    static bool Installed() { return access("/usr/bin/dbus-daemon", X_OK) == 0; }
    const std::string& Address() const { return address_; }

private:
    LineProcess daemon_;
    std::string address_;
};

// One private bus for the rest of the test program, named in
// DBUS_SESSION_BUS_ADDRESS before Qt starts on a display: Qt on xcb asks the
// session bus for the desktop's theme and accessibility, which would be the
// user's own bus where the environment names one, and where none is named
// libdbus tries to start one through the X server (and leaks doing so).
// False when dbus-daemon is missing or did not start. The daemon ends with
// the program.
inline bool UsePrivateSessionBus() {
    if (!SessionBus::Installed())
        return false;
    static const SessionBus bus;
    if (bus.Address().empty())
        return false;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    return true;
}

} // namespace tqtest
