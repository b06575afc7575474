// The application's folders. The user's folders (configuration, Documents,
// data, runtime) stay in the file system's own bytes from where they are
// read to where they are opened: a name that is not UTF-8 must not turn
// into another folder. The program folder is UTF-16 text for the language
// and skin lookups. Folder paths that end with '/' say so.
#pragma once

#include <string>
#include <string_view>

namespace tq {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (no
// trailing '/'). Empty when neither can be found.
std::string ConfigFolder();

// The user's Documents folder: XDG_DOCUMENTS_DIR from
// <config folder>/user-dirs.dirs ("$HOME/..." or an absolute path; a NUL
// ends a line's value, so such a line counts only if its value closed
// before it), else $HOME/Documents. No trailing '/'.
std::string DocumentsFolder();

// Documents folder + "/TQ2280VX gaming mouse MouseDbFiles/".
std::string DataFolder();

// The data folder's sub-folder that holds the database files.
inline constexpr std::string_view kDatabaseSubfolder = "db";
// DataFolder() + "db/": the store's own folder, where its lock lives too.
std::string DatabaseFolder();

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
[[nodiscard]] bool CreateFolderTree(const std::string& path);
[[nodiscard]] bool CreateFolderTree(std::u16string_view path);
// The same, with the folders made at or below privateRoot closed to others
// (kPrivateFolderMode, whatever the umask).
[[nodiscard]] bool CreatePrivateFolderTree(const std::string& path, const std::string& privateRoot);

// The per-user runtime folder for the lock and the socket, without a
// trailing '/': $XDG_RUNTIME_DIR, else /tmp/tq2280vx-<uid> created with mode
// 0700. Either is taken only when it is a real folder (no symbolic link),
// owned by us and closed to others (no group or other permission bits):
// another user must never hold our lock or socket. Empty when neither is.
std::string RuntimeFolder();
// /tmp/tq2280vx-<uid>: the runtime folder without $XDG_RUNTIME_DIR.
std::string FallbackRuntimeFolder();

} // namespace tq
