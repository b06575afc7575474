#include "platform/AppSettings.h"

#include "platform/AppTitle.h"
#include "platform/FileBytes.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <sys/stat.h>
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

} // namespace

AppSettings::AppSettings() : path_(DefaultFilePath()) {}

AppSettings::AppSettings(std::u16string filePath) : path_(std::move(filePath)) {}

std::u16string AppSettings::DefaultFilePath() {
    std::u16string config = ConfigFolder();
    if (config.empty())
        return {};
    return config + u"/" + Ascii(kAppFileStem) + u"/settings.ini";
}

bool AppSettings::Exists() const {
    struct stat st {};
    return !path_.empty() && ::stat(ToUtf8(path_).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool AppSettings::Create() {
    if (Exists())
        return true;
    std::string path = ToUtf8(path_);
    if (path.empty() || !CreateFolderTree(FromUtf8(Folder(path))))
        return false;
    std::string header = "# Settings of the " + ToUtf8(kAppTitle) + " application\n";
    return WriteFileAtomically(path, header, 0600);
}

bool AppSettings::StoreValue(std::string_view name, int32_t value) {
    std::string path = ToUtf8(path_);
    auto bytes = ReadFileBytes(path, kMaxFileBytes);
    if (!bytes) // opened without creating: a missing file stays missing
        return false;
    std::string line = std::string(name) + "=" + std::to_string(value);
    std::vector<std::string> lines = Lines(*bytes);
    bool replaced = false;
    for (auto& existing : lines) {
        if (!replaced && IsLineOf(existing, name)) {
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
    auto bytes = ReadFileBytes(ToUtf8(path_), kMaxFileBytes);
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
