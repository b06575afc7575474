/*
 * Keeps the program's stored files private in two ways: new files get their exact mode at
 * creation, and existing folders and files lose the permissions of others. CloseStoreToOthers
 * gathers the paths it changed into one line of text. The walk goes one level deep and does not
 * enter sub-folders.
 */
#include "platform/PrivateFiles.h"

#include "platform/AppSettings.h"
#include "platform/Folders.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tq {
namespace {

constexpr mode_t kOpenToOthers = 077;

// The data folders end with their '/'.
std::string WithoutSlash(std::string folder) {
    folder.pop_back();
    return folder;
}

std::string ParentOf(const std::string& path) {
    // "/a/b" gives "/a"; a bare name or "/b" gives empty, so the root folder is never taken for
    // the settings folder.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Closes one folder or regular file of ours (never through a link);
// true when it was open to others.
bool CloseToOthers(const std::string& path) {
    struct stat st {};
    // lstat describes a link itself, which is neither folder nor regular file, so links are
    // skipped.
    if (::lstat(path.c_str(), &st) != 0 || st.st_uid != ::geteuid() ||
        !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) || (st.st_mode & kOpenToOthers) == 0)
        return false;
    // The mask 07777 drops the file-type bits: 0644 becomes 0600 and 0755 becomes 0700. A failed
    // chmod returns false, so the path is not reported as closed.
    return ::chmod(path.c_str(), st.st_mode & 07777 & ~kOpenToOthers) == 0;
}

// The folder, then each of its entries.
void CloseFolderToOthers(const std::string& folder, std::vector<std::string>& closed) {
    if (CloseToOthers(folder))
        closed.push_back(folder);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (CloseToOthers(folder + "/" + name))
            closed.push_back(folder + "/" + name);
    }
    ::closedir(dir);
}

} // namespace

bool CreateStoreFolders() {
    return CreatePrivateFolderTree(DatabaseFolder(), DataFolder());
}

bool CreatePrivateFile(const std::string& path) {
    // O_EXCL makes the call fail when the name is taken, even by a link, so existing content is
    // not touched.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          kPrivateFileMode);
    if (fd < 0)
        return false;
    // The umask can take bits from the mode given to open; fchmod sets it exactly.
    const bool made = ::fchmod(fd, kPrivateFileMode) == 0;
    // close stands first so that it runs even when fchmod failed.
    return ::close(fd) == 0 && made;
}

std::string CloseStoreToOthers() {
    std::vector<std::string> closed;
    const std::string data = WithoutSlash(DataFolder());
    // Only the data folder itself is closed here; its entries other than the database folder keep
    // their modes.
    if (CloseToOthers(data))
        closed.push_back(data);
    CloseFolderToOthers(WithoutSlash(DatabaseFolder()), closed);
    const std::string settings = ParentOf(AppSettings::DefaultFilePath());
    if (!settings.empty())
        CloseFolderToOthers(settings, closed);
    if (closed.empty())
        return {};
    std::string list;
    for (const std::string& path : closed)
        list += (list.empty() ? "" : ", ") + path;
    return "other users could open " + list + "; closed to them now";
}

} // namespace tq
