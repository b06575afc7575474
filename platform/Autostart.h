// Start with the desktop session: an XDG autostart entry
// <config folder>/autostart/tq2280vx-gaming-mouse.desktop whose Name is the
// application title and whose Exec is the program's full path in double
// quotation marks (escaped as desktop entries require).
#pragma once

#include <string>
#include <string_view>

namespace tq {

class Autostart {
public:
    // The entry under ConfigFolder().
    Autostart();
    // An entry file of the caller's choice (tests).
    explicit Autostart(std::string entryPath);

    const std::string& EntryPath() const { return path_; }

    bool Exists() const;
    // Writes the entry (atomically) for the program at programPath, creating
    // the autostart folder; hidden adds -hide, for a session start that
    // leaves the window in the tray. False for an empty or relative path, a
    // path with control characters (a desktop entry cannot carry them), or a
    // failed write.
    [[nodiscard]] bool Enable(std::u16string_view programPath, bool hidden = false);
    // Whether the entry starts the program hidden.
    bool StartsHidden() const;
    // Removes the entry; true when no entry is left.
    bool Disable();

    // The Exec value for a program path, escaped for a desktop entry; empty
    // when the path cannot be written there.
    static std::string ExecLine(std::u16string_view programPath);

private:
    std::string path_; // the file system's bytes
};

} // namespace tq
