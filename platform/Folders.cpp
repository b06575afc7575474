#include "platform/Folders.h"

#include "platform/AppTitle.h"
#include "platform/FileBytes.h"
#include "platform/PrivateFiles.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tq {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty())
        return home;
    // No HOME (a service started without one): the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ConfigFolderBytes() {
    std::string config = Env("XDG_CONFIG_HOME");
    if (!config.empty() && config.front() == '/')
        return StripTrailingSlashes(config);
    std::string home = HomeFolder();
    return home.empty() ? std::string() : StripTrailingSlashes(home) + "/.config";
}

// One value of user-dirs.dirs: "$HOME/..." or "/...", in double quotation
// marks, with backslash escapes. Empty when the line is not of that form.
std::string ParseUserDirValue(std::string_view value, const std::string& home) {
    if (value.size() < 2 || value.front() != '"')
        return {};
    std::string text;
    size_t i = 1;
    for (; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        text += value[i];
    }
    if (i >= value.size())
        return {}; // no closing quotation mark
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/'))
        return StripTrailingSlashes(home + text.substr(5));
    if (!text.empty() && text.front() == '/')
        return StripTrailingSlashes(text);
    return {};
}

std::string DocumentsFromUserDirs(const std::string& home) {
    std::string config = ConfigFolderBytes();
    if (config.empty())
        return {};
    auto bytes = ReadFileBytes(config + "/user-dirs.dirs", 1u << 20);
    if (!bytes)
        return {};
    std::string result;
    std::string_view rest = *bytes;
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A NUL ends the line's value: what follows it would be cut off at
        // open anyway, so the value must have closed before it.
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.rfind(kKey, 0) != 0)
            continue;
        std::string value = ParseUserDirValue(line.substr(kKey.size()), home);
        if (!value.empty())
            result = value; // the last assignment wins, as in the shell
    }
    return result;
}

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::u16string& OverrideFolder() {
    static std::u16string folder;
    return folder;
}

std::string ReadExecutablePath() {
    std::string path(PATH_MAX, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size())
        return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

// Read once: every text and every skin image asks for the program folder,
// and the running executable does not move.
const std::string& ExecutablePathUtf8() {
    static const std::string path = ReadExecutablePath();
    return path;
}

std::string ExecutableFolderUtf8() {
    const std::string& path = ExecutablePathUtf8();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsPrivateFolderOfOurs(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

std::string ConfigFolder() {
    return ConfigFolderBytes();
}

std::string DocumentsFolder() {
    std::string home = StripTrailingSlashes(HomeFolder());
    std::string documents = DocumentsFromUserDirs(home);
    if (documents.empty() && !home.empty())
        documents = home + "/Documents";
    return documents;
}

std::string DataFolder() {
    return DocumentsFolder() + "/" + ToUtf8(kAppTitle) + " MouseDbFiles/";
}

std::string DatabaseFolder() {
    return DataFolder() + std::string(kDatabaseSubfolder) + "/";
}

std::u16string ExecutablePath() {
    return FromUtf8(ExecutablePathUtf8());
}

std::u16string ExecutableFolder() {
    return FromUtf8(ExecutableFolderUtf8());
}

std::u16string ProgramFolder() {
    {
        std::lock_guard lock(OverrideMutex());
        if (!OverrideFolder().empty())
            return OverrideFolder();
    }
    std::string folder = ExecutableFolderUtf8();
    if (folder.empty() || IsFile(folder + "config.xml"))
        return FromUtf8(folder);
    // An installed copy: <prefix>/bin/program with its data in
    // <prefix>/share/tq2280vx/.
    constexpr std::string_view kBin = "/bin/";
    if (folder.size() > kBin.size() && folder.ends_with(kBin)) {
        std::string share = folder.substr(0, folder.size() - kBin.size()) + "/share/tq2280vx/";
        if (IsFile(share + "config.xml"))
            return FromUtf8(share);
    }
    return FromUtf8(folder);
}

void OverrideProgramFolder(std::u16string_view folder) {
    std::lock_guard lock(OverrideMutex());
    OverrideFolder().assign(folder);
    if (!folder.empty() && folder.back() != u'/')
        OverrideFolder() += u'/';
}

bool CreateFolderTree(std::u16string_view path) {
    return CreateFolderTree(ToUtf8(path));
}

namespace {

// The umask narrows what mkdir gives, so a private mode is set after it.
bool MakeFolder(const std::string& path, bool closed) {
    if (::mkdir(path.c_str(), closed ? kPrivateFolderMode : 0755) != 0)
        return errno == EEXIST;
    return !closed || ::chmod(path.c_str(), kPrivateFolderMode) == 0;
}

// Every missing ancestor first; those at or below privateRoot (when it is
// not empty) closed to others.
bool MakeFolderTree(const std::string& path, const std::string& privateRoot) {
    const std::string target = StripTrailingSlashes(path);
    if (target.empty())
        return false;
    if (IsFolder(target))
        return true;
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !MakeFolderTree(target.substr(0, slash), privateRoot))
        return false;
    const bool closed =
        !privateRoot.empty() && (target == privateRoot || target.starts_with(privateRoot + "/"));
    // A file of that name is no folder, whatever mkdir said.
    return MakeFolder(target, closed) && IsFolder(target);
}

} // namespace

bool CreateFolderTree(const std::string& target) {
    return MakeFolderTree(target, {});
}

bool CreatePrivateFolderTree(const std::string& path, const std::string& privateRoot) {
    const std::string root = StripTrailingSlashes(privateRoot);
    return !root.empty() && MakeFolderTree(path, root);
}

std::string FallbackRuntimeFolder() {
    return "/tmp/tq2280vx-" + std::to_string(::geteuid());
}

std::string RuntimeFolder() {
    std::string runtime = StripTrailingSlashes(Env("XDG_RUNTIME_DIR"));
    if (!runtime.empty() && runtime.front() == '/' && IsPrivateFolderOfOurs(runtime))
        return runtime;
    std::string folder = FallbackRuntimeFolder();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // Someone else may have made it first: use it only when it is ours and
    // closed to others.
    return IsPrivateFolderOfOurs(folder) ? folder : std::string();
}

} // namespace tq
