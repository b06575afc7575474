// A private D-Bus session bus for one test; the daemon ends with the object.
#pragma once

#include "support/LineProcess.h"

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

} // namespace tqtest
