// What the program keeps for its user is that user's alone, whatever the
// umask: the data folder, its db/ sub-folder and every file in it (the
// database with its write-ahead log and shared memory, the lock), the
// settings folder and file. A recorded macro can hold typed keys, passwords
// among them, and homes are often open to every local user. Exports are not
// kept here: they follow the umask, being the user's to share.
#pragma once

#include <string>

namespace tq {

inline constexpr unsigned kPrivateFolderMode = 0700;
inline constexpr unsigned kPrivateFileMode = 0600;

// The data folder and its db/ sub-folder, both private.
[[nodiscard]] bool CreateStoreFolders();

// Creates the file, empty, with kPrivateFileMode; false when it exists or
// cannot be made. SQLite gives the journal, write-ahead log and shared
// memory files the database file's mode, so a database made in such a file
// stays private with all of them.
[[nodiscard]] bool CreatePrivateFile(const std::string& path);

// Takes the group and other permissions off what an older build or a
// looser umask left open: the data folder, db/ and each entry of db/, the
// settings folder and each entry of it; only what is ours and no link.
// Once done, nothing is left to do at the next start. A line for standard
// error naming what was closed; empty when nothing was open.
std::string CloseStoreToOthers();

} // namespace tq
