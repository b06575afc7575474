// The application's own settings file, our stand-in for a per-user registry
// key: <config folder>/tq2280vx-gaming-mouse/settings.ini, holding one
// "Name=decimal" line per value (LCID, DeviceType).
//
// Semantics kept from the key: Create() makes the file at start-up; every
// later write opens the file without creating it, so nothing is written when
// it is gone. A read gives 0 when the file or value is missing, when the
// value is longer than kMaxValueBytes, or when it holds no leading digits.
// A write that changes a value replaces the file atomically (temporary file,
// then rename), so a crash never leaves half a file; a write of the value
// already stored leaves the file alone. The path stays in the file system's
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class AppSettings {
public:
    // 255 bytes with the terminator, as the value buffer of the key reader.
    static constexpr size_t kMaxValueBytes = 254;

    // The default file under ConfigFolder().
    AppSettings();
    // A file of the caller's choice (tests).
    explicit AppSettings(std::string filePath);

    const std::string& FilePath() const { return path_; }
    static std::string DefaultFilePath();

    // Creates the folder and an empty file when they are missing; true when
    // the file exists at the end.
    [[nodiscard]] bool Create();
    bool Exists() const;
    // Removes what a run killed between writing and renaming left behind:
    // our temporary files "settings.ini.XXXXXX" beside the file. Call once
    // the single-instance lock is held, so no write of ours is under way.
    void RemoveStaleTemporaries() const;

    // Writes the value as "%d" when the file exists; false otherwise or on
    // a write failure. True without writing when the value is already so.
    bool StoreValue(std::string_view name, int32_t value);
    // The value read with the C library's decimal conversion; 0 when the
    // file or value is missing or too long.
    int32_t ReadValue(std::string_view name) const;

    bool StoreLanguageId(int32_t id) { return StoreValue("LCID", id); }
    bool StoreDeviceType(int32_t type) { return StoreValue("DeviceType", type); }
    int32_t ReadDeviceType() const { return ReadValue("DeviceType"); }

private:
    std::string path_;
};

} // namespace tq
