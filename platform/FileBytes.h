// Whole-file reads and atomic replacement, for the small files of ours
// (settings, autostart entry) and the files we read (language files); and
// what a write past the file-size limit does to the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

// The file's bytes; nullopt when it cannot be opened, is not a regular file
// or is larger than maxBytes.
std::optional<std::string> ReadFileBytes(const std::string& path, size_t maxBytes = 16u << 20);

// Opens the file for appending, creating it with the mode when missing;
// -1 unless it is (or becomes) a regular file. Never blocks on a FIFO.
// The caller owns the descriptor (close-on-exec).
[[nodiscard]] int OpenRegularFileForAppend(const std::string& path, unsigned mode = 0600);

// Writes the bytes to a temporary file in the same folder, flushes it to
// disk and renames it over path, so readers see the old or the new file,
// never a part. The new file gets the given mode.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                                       unsigned mode = 0644);

// What writing a file the user named came to; true when it was written.
struct FileWritten {
    enum class Result : uint8_t { Written, NotARegularFile, Failed };
    Result result = Result::Failed;
    explicit operator bool() const { return result == Result::Written; }
};

// Writes a file the user named (an export): only ever a regular file. A
// FIFO, device, socket or folder at the path is refused, never replaced;
// through a symlink the link's target is written; the bytes go to a
// temporary file beside the file written and are renamed over it once on
// disk. An existing file keeps its mode and, where we may set them, its
// owner and group; a new one gets newMode narrowed by the umask, as any
// program's new file: it is the user's to share or keep.
[[nodiscard]] FileWritten WriteUserFile(const std::string& path, std::string_view bytes,
                                        unsigned newMode = 0666);

// A write past the file-size limit (ulimit -f) then fails with EFBIG and is
// reported as a failed write (the store's with its reason), instead of
// SIGXFSZ ending the process without a word. First thing in main.
void IgnoreFileSizeSignal();

} // namespace tq
