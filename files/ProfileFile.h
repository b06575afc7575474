// Profile XML files: one profile's button assignments, light settings, DPI
// levels and performance options, exported to a file and imported into the
// current profile. Settings travel as the stored texts, unchanged.
#pragma once

#include "platform/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tq {

class DataStore;

enum class ProfileImport {
    Imported,
    Missing,     // no such file: nothing to say, nothing changed
    NotAProfile, // unreadable, not well formed, or another root element
    StoreFailed, // a write failed; the profile was left as it was
};

// Reads the file into the profile, in one store transaction: the profile's
// button assignments are replaced (also when the file has none), the other
// sections change what they name.
[[nodiscard]] ProfileImport ImportProfile(DataStore& store, int32_t profile,
                                          const std::filesystem::path& path);
// The same from a document text already in memory (the fuzz target).
[[nodiscard]] ProfileImport ImportProfileText(DataStore& store, int32_t profile,
                                              std::u16string_view text);

// The document of the profile; name is the profile's display text.
[[nodiscard]] std::u16string ProfileDocumentText(DataStore& store, int32_t profile,
                                                 std::u16string_view name);
// Writes the document to path exactly as named (no extension added), as
// WriteUserFile does: only a regular file (through a symlink, its target),
// replaced only once the whole document is on disk, keeping its mode; false
// when it could not be written, the old file untouched then.
[[nodiscard]] FileWritten ExportProfile(DataStore& store, int32_t profile, std::u16string_view name,
                                        const std::filesystem::path& path);
// The same under the profile's display name: what the key page writes and
// what a command-line export writes, byte for byte.
[[nodiscard]] FileWritten ExportProfile(DataStore& store, int32_t profile,
                                        const std::filesystem::path& path);

// The name a profile is shown by in the current language: the text its
// stored name numbers (empty for a profile the store does not hold).
[[nodiscard]] std::u16string ProfileDisplayName(DataStore& store, int32_t profile);

} // namespace tq
