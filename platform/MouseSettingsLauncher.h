// Opens the desktop's own mouse settings (the settings page's button 276).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The command line of an installed settings program found in the folders of
// pathList (the form of $PATH; only absolute folders count): the program as
// an absolute path, then its arguments. The programs of the desktops named
// in currentDesktop (the form of $XDG_CURRENT_DESKTOP) come first, then a
// fixed order. Empty when none is installed.
std::vector<std::string> FindMouseSettingsCommand(std::string_view pathList,
                                                  std::string_view currentDesktop = {});

// Starts argv[0] with its arguments in a new session, detached from us (no
// shell; the child is reaped in the background). False when it cannot start.
bool SpawnDetached(const std::vector<std::string>& argv);

// FindMouseSettingsCommand over $PATH and $XDG_CURRENT_DESKTOP, then SpawnDetached. Does nothing
// and returns false when no settings program is installed.
bool OpenMouseSettings();

} // namespace tq
