// Opens the desktop's own mouse settings (the settings page's button 276).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The command line of the first installed settings program, searched in a
// fixed order over the folders of pathList (the form of $PATH): the program
// as an absolute path, then its arguments. Empty when none is installed.
std::vector<std::string> FindMouseSettingsCommand(std::string_view pathList);

// Starts argv[0] with its arguments in a new session, detached from us (no
// shell; the child is reaped in the background). False when it cannot start.
bool SpawnDetached(const std::vector<std::string>& argv);

// FindMouseSettingsCommand over $PATH, then SpawnDetached. Does nothing and
// returns false when no settings program is installed.
bool OpenMouseSettings();

} // namespace tq
