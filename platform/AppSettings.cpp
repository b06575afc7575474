#include "platform/AppSettings.h"

#include "platform/AppTitle.h"
#include "platform/FileBytes.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tq {

namespace {

constexpr size_t kMaxFileBytes = 64u << 10;

// Splits the file into lines; the line of a value starts with "Name=".
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsLineOf(std::string_view line, std::string_view name) {
    return line.size() > name.size() && line.starts_with(name) && line[name.size()] == '=';
}

std::string Folder(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The names WriteFileAtomically gives its temporary files: the file's name,
// a dot and six letters or digits (mkostemp's "XXXXXX").
bool IsTemporaryOf(std::string_view entry, std::string_view file) {
    if (entry.size() != file.size() + 7 || !entry.starts_with(file) || entry[file.size()] != '.')
        return false;
    for (char c : entry.substr(file.size() + 1))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The file as last read, kept while it is the same file unchanged (the
// same inode, size and modification time: our writes rename a new file into
// place), so that the values a start reads come from one read.
struct KeptFile {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    std::string bytes;
};

std::optional<std::string> ReadSettingsFile(const std::string& path) {
    static std::mutex mutex;
    static KeptFile kept;
    struct stat st {};
    const bool found = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    std::lock_guard lock(mutex);
    if (found && kept.path == path && kept.device == st.st_dev && kept.inode == st.st_ino &&
        kept.size == st.st_size && kept.modified.tv_sec == st.st_mtim.tv_sec &&
        kept.modified.tv_nsec == st.st_mtim.tv_nsec)
        return kept.bytes;
    std::optional<std::string> bytes = ReadFileBytes(path, kMaxFileBytes);
    kept = {};
    if (found && bytes && static_cast<off_t>(bytes->size()) == st.st_size)
        kept = {path, st.st_dev, st.st_ino, st.st_size, st.st_mtim, *bytes};
    return bytes;
}

} // namespace

AppSettings::AppSettings() : path_(DefaultFilePath()) {}

AppSettings::AppSettings(std::string filePath) : path_(std::move(filePath)) {}

std::string AppSettings::DefaultFilePath() {
    std::string config = ConfigFolder();
    if (config.empty())
        return {};
    return config + "/" + std::string(kAppFileStem) + "/settings.ini";
}

bool AppSettings::Exists() const {
    struct stat st {};
    return !path_.empty() && ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void AppSettings::RemoveStaleTemporaries() const {
    const std::string folder = Folder(path_);
    const std::string name = path_.substr(folder.size() + 1);
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name))
            continue;
        // Only regular files of ours: never follow a link someone put there.
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool AppSettings::Create() {
    if (Exists())
        return true;
    const std::string& path = path_;
    if (path.empty() || !CreatePrivateFolderTree(Folder(path), Folder(path)))
        return false;
    std::string header = "# Settings of the " + ToUtf8(kAppTitle) + " application\n";
    return WriteFileAtomically(path, header, 0600);
}

bool AppSettings::StoreValue(std::string_view name, int32_t value) {
    const std::string& path = path_;
    auto bytes = ReadSettingsFile(path);
    if (!bytes) // opened without creating: a missing file stays missing
        return false;
    std::string line = std::string(name) + "=" + std::to_string(value);
    std::vector<std::string> lines = Lines(*bytes);
    bool replaced = false;
    for (auto& existing : lines) {
        if (!replaced && IsLineOf(existing, name)) {
            if (existing == line)
                return true; // unchanged: no rewrite, no flush to disk
            existing = line;
            replaced = true;
        }
    }
    if (!replaced)
        lines.push_back(line);
    std::string text;
    for (const auto& l : lines)
        text += l + "\n";
    return WriteFileAtomically(path, text, 0600);
}

int32_t AppSettings::ReadValue(std::string_view name) const {
    auto bytes = ReadSettingsFile(path_);
    if (!bytes)
        return 0;
    for (const auto& line : Lines(*bytes)) {
        if (!IsLineOf(line, name))
            continue;
        std::string_view value = std::string_view(line).substr(name.size() + 1);
        return value.size() > kMaxValueBytes ? 0 : ParseDecimal(value);
    }
    return 0;
}

} // namespace tq
