// The application's folders. Paths are UTF-16 like every other text of the
// core; folder paths end with '/'.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (no
// trailing '/'). Empty when neither can be found.
std::u16string ConfigFolder();

// The user's Documents folder: XDG_DOCUMENTS_DIR from
// <config folder>/user-dirs.dirs ("$HOME/..." or an absolute path), else
// $HOME/Documents. No trailing '/'.
std::u16string DocumentsFolder();

// Documents folder + "/TQ2280VX gaming mouse MouseDbFiles/".
std::u16string DataFolder();

// The folder that holds config.xml, language/ and the skin images, with a
// trailing '/': the executable's own folder (from /proc/self/exe), or, for
// an installed copy, <prefix>/share/tq2280vx/ beside its bin/ folder when
// config.xml is there and not beside the executable. An override set with
// OverrideProgramFolder wins (tests and the command line use it).
std::u16string ProgramFolder();
// Empty text restores the automatic choice. A missing trailing '/' is added.
void OverrideProgramFolder(std::u16string_view folder);
// The executable's own folder with a trailing '/', whatever the override.
std::u16string ExecutableFolder();
// The executable's full path; empty when /proc/self/exe cannot be read.
std::u16string ExecutablePath();

// Creates the folder and every missing parent; true when the folder exists
// at the end (also when it already did).
[[nodiscard]] bool CreateFolderTree(std::u16string_view path);

// The per-user runtime folder for the lock and the socket, without a
// trailing '/': $XDG_RUNTIME_DIR when it is a folder owned by us, else
// /tmp/tq2280vx-<uid>, created with mode 0700 and refused (empty result)
// unless it is a real folder owned by us and closed to others.
std::u16string RuntimeFolder();

} // namespace tq
