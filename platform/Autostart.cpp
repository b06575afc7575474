/*
 * Keeps the desktop entry that starts the program with the session. The constructors only settle
 * path_; the methods that read, write or remove the entry go to the file each time and keep no
 * copy. Enable puts the program path through ExecLine and adds the hidden switch, and StartsHidden
 * later recognizes that ending in the file.
 */
#include "platform/Autostart.h"

#include "platform/AppTitle.h"
#include "platform/FileBytes.h"
#include "platform/Folders.h"
#include "platform/Text.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tq {

Autostart::Autostart() {
    std::string config = ConfigFolder();
    // Without a config folder path_ stays empty: the other methods test for that, and Enable fails
    // because it finds no slash.
    if (!config.empty())
        path_ = config + "/autostart/" + std::string(kAppFileStem) + ".desktop";
}

Autostart::Autostart(std::string entryPath) : path_(std::move(entryPath)) {}

bool Autostart::Exists() const {
    return !path_.empty() && ReadFileBytes(path_, 1u << 20).has_value();
}

std::string Autostart::ExecLine(std::u16string_view programPath) {
    if (programPath.empty() || programPath.front() != u'/')
        return {};
    std::string quoted = "\"";
    for (char c : ToUtf8(programPath)) {
        // Where char is signed, UTF-8 bytes from 0x80 up would compare as negative without the
        // cast, and every non-ASCII path would be refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return {}; // no escape for these inside an Exec argument
        // Inside the quotation marks these four take a backslash; the value
        // itself then doubles every backslash; '%' would start a field code.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '%')
            quoted += '%';
        // The character follows its prefix: $ is written as \\$, one backslash as four, % as %%.
        quoted += c;
    }
    return quoted + "\"";
}

bool Autostart::StartsHidden() const {
    const auto bytes = path_.empty() ? std::nullopt : ReadFileBytes(path_, 1u << 20);
    if (!bytes)
        return false;
    const std::string& entry = *bytes;
    const size_t exec = entry.find("\nExec=");
    if (exec == std::string::npos)
        return false;
    const std::string line = entry.substr(exec + 1, entry.find('\n', exec + 1) - exec - 1);
    // The switch stands after the closing quotation mark, so a path that itself ends in " -hide"
    // does not match: its line ends in the mark.
    return line.ends_with("\" -hide");
}

bool Autostart::Enable(std::u16string_view programPath, bool hidden) {
    std::string exec = ExecLine(programPath);
    // A refused path must stay empty, or the check below would let a bare switch through as the
    // command.
    if (!exec.empty() && hidden)
        exec += " -hide";
    const std::string& path = path_;
    size_t slash = path.rfind('/');
    if (exec.empty() || slash == std::string::npos || !CreateFolderTree(path.substr(0, slash)))
        return false;
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" +
                        ToUtf8(kAppTitle) + "\nExec=" + exec +
                        "\n"
                        "Terminal=false\n"
                        "X-GNOME-Autostart-enabled=true\n";
    return WriteFileAtomically(path, entry);
}

bool Autostart::Disable() {
    if (path_.empty())
        return false;
    return ::unlink(path_.c_str()) == 0 || errno == ENOENT;
}

} // namespace tq
