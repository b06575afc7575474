// One run of tq2280vxctl: the checks before any command (program files, the
// window's lock for commands that write or talk to the mouse, the store and
// what the commands name in it, the mouse), then the commands in their
// order, each result printed as it is made.
#pragma once

#include "cli/CtlComplete.h"
#include "cli/CtlOptions.h"
#include "cli/CtlValue.h"
#include "device/HidAccess.h"
#include "platform/Clock.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// What the run talks to; empty members take the system's own (hidapi or the
// simulated mouse of --simulate, the system clock).
struct CtlEnvironment {
    std::shared_ptr<HidAccess> hid;
    Clock* clock = nullptr;
};

// The lock a tool whose line writes holds beside the store, in its folder.
inline constexpr std::string_view kCtlLockFile = "tq2280vxctl.lock";

struct CtlRunResult {
    int exitCode = kCtlDone;
    std::string out; // standard output
    std::string err; // standard error: one line per error
};

[[nodiscard]] CtlRunResult RunCtl(const CtlOptions& options, const CtlEnvironment& environment);

// The macros of the store, read as show reads it (read-only), named as
// show names them; none when there is no store.
[[nodiscard]] std::vector<CtlMacroChoice> StoredMacroChoices();

} // namespace tq
