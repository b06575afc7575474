// The permission bits of a file or folder, not following a link.
#pragma once

#include <string>
#include <sys/stat.h>

namespace tq::test {

// 0 when nothing is there.
inline unsigned FileModeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

} // namespace tq::test
