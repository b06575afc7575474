// The commands of the device protocol and the worker's composite operations
// built from them. Values come from and go to the store of the window's
// current profile; what the window shows is changed through DeviceListener.
//
// Reads change nothing unless the answer carries the marker 0xAA, echoes
// the command and holds every byte the read takes; writes do not look at
// answers. Every composite operation
// reports how many of its exchanges went unanswered, so the caller can tell
// the user when the mouse did not take every setting.
#pragma once

#include "device/DeviceLink.h"
#include "device/DeviceListener.h"
#include "device/Protocol.h"
#include "device/SettingsBlock.h"
#include "mouse/MacroImage.h"
#include "mouse/StoredMacros.h"
#include "store/Records.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tq {

class DataStore;

// The profiles the mouse keeps and the window shows (1 to 5); the key
// tables are read for a sixth as well.
inline constexpr int32_t kMouseProfiles = 5;

// One button of one profile.
struct ButtonRef {
    int32_t profile = 0;
    int32_t key_code = 0;
    bool operator==(const ButtonRef&) const = default;
};

// What one operation achieved.
// A field the mouse holds otherwise than a write sent it, found by reading
// the mouse back: a setting of the block (its key, values in the store's
// terms) or a button of a profile's key table (its key code).
struct NotKept {
    int32_t profile = 0;
    std::u16string_view key; // empty for a button
    int32_t keyCode = 0;
    int32_t sent = 0;
    int32_t held = 0;
    // The store now holds what the mouse holds (so the next write sends
    // it, and says nothing of it again); false when the store refused it or
    // the mouse's value is not one to store.
    bool stored = false;
};

struct DeviceResult {
    int exchanges = 0;  // requests sent (or attempted)
    int unanswered = 0; // of those, exchanges that ended without an answer or
                        // were refused (a profile the mouse does not have)
    // Read-backs of what a write sent that were lost or cut: what the mouse
    // kept could not be checked (the write itself was answered). Counted in
    // exchanges, not in unanswered.
    int unchecked = 0;
    // Macros (macro_id, store order) not uploaded because the image was full.
    std::vector<int32_t> macrosLeftOut;
    // Buttons written with their default function instead of their stored
    // binding: bound to a macro the mouse does not hold (left out of the
    // image, or deleted) or to a function no button code carries. (The
    // locked left button goes as left click too, as the lock says.)
    std::vector<ButtonRef> buttonsDefaulted;
    // What a write sent and the mouse, read back, does not hold.
    std::vector<NotKept> notKept;
    // The store did not take what the operation had to store (the store's
    // status says why); it holds what it held before.
    bool storeFailed = false;
    // Of a device read: the profiles whose key table, and whether the
    // current profile's settings block, could not be read (no answer, or a
    // cut one); the store keeps what it held for them.
    std::vector<int32_t> keysUnread;
    bool settingsUnread = false;
    // The record of the image last uploaded no longer agreed with the
    // stored macros (another program rewrote them, or they were reordered):
    // button codes were read and written by the store's order, which the
    // mouse's image may not follow until the next upload.
    bool imageStale = false;
};

// Whether a device read replaced everything the window shows (the key
// tables of profiles 1 to 5 and the current profile's settings) with what
// the mouse holds.
[[nodiscard]] bool ReadWhole(const DeviceResult& read);

// Adds what one more operation achieved to a task's outcome.
void AddResult(DeviceResult& outcome, const DeviceResult& more);

// The buttons by profile, each by its printed digit (PhysicalButton::pageLabel):
// "1: 4, 8; 3: 2" (in the given order, a profile's buttons together).
[[nodiscard]] std::u16string ButtonListText(const std::vector<ButtonRef>& buttons);

// The key-table slot of a button (key_code 1 to 8), -1 for any other key.
[[nodiscard]] int SlotOfKey(int32_t keyCode);

// The default key table (slots 0 to 7) that a write starts from.
[[nodiscard]] std::array<uint8_t, 32> DefaultKeyTable();

class DeviceCommands {
public:
    DeviceCommands(DeviceLink& link, DataStore& store, DeviceListener& window);

    // --- single commands (each one exchange unless said otherwise) ---

    // 0x03: the firmware version "d.d.d" into the first version label.
    bool VersionCommand();
    // The version text of a feature-report query (target 0 the mouse, 1 or
    // 3 the receiver); "0.0.0" when it cannot be had. No command exchange.
    [[nodiscard]] std::u16string FeatureVersion(int target);
    // 0x30: battery level and charging state into the battery control.
    bool BatteryQuery();
    // 0x08 for profiles 1 to 6, decoded into the store's bindings.
    void ReadKeyTables();
    // 0x0E for the current profile, stored field by field; a mouse holding
    // no settings is written from the store instead.
    bool ReadSettings();
    // 0x0F with the settings of the current profile.
    void WriteSettings();
    // 0x09 for profiles 1 to 5. A button whose binding the mouse cannot
    // take, or the locked left button, goes with its default function
    // (listed by WriteAll).
    void WriteKeyTables();
    // 0x21; also becomes the window's current light mode.
    DeviceResult WriteLightMode();
    // 0x22: the active level and its stored value.
    DeviceResult WriteDpiLevel();
    // 0x23.
    void WriteReportRate();
    // The macro image in 56-byte chunks (0x0D), then 0x10.
    DeviceResult MacroUpload();

    // --- composite operations of the worker ---

    // Battery, key tables of profiles 1 to 6, settings of the current
    // profile; what was read is stored in one transaction.
    DeviceResult DeviceRead();
    // Key tables of profiles 1 to 5, settings, DPI level, report rate.
    DeviceResult WriteAll();
    // The feature-report versions into the two labels, then (the initial
    // read, an arrival) the version command into the first.
    DeviceResult VersionDisplay(bool withVersionCommand);
    // After the store was rebuilt with defaults: the changes reported, rate 4 and
    // light mode 0 stored, then macro upload, key tables, settings, light
    // mode and the battery query.
    DeviceResult RestoreDefaults();

    // Whether writes are read back and compared (on); the apply benchmark
    // turns it off to print what the check adds.
    void CheckWrites(bool check) { checkWrites_ = check; }

    // The image of the last upload or key-table write, for inspection.
    [[nodiscard]] const MacroImage& Image() const { return image_; }

private:
    // One exchange, counted. True when the answer to it came with at least
    // needed bytes: every byte the read takes (a shorter, cut answer counts
    // as not answered).
    bool Exchange(CommandBuffer& buffer, size_t needed = 2);
    // A read-back of a write, counted: a lost or cut answer is unchecked.
    bool CheckExchange(CommandBuffer& buffer, size_t needed);
    // One exchange, counted in exchanges_; a lost or cut answer in failures.
    bool Counted(CommandBuffer& buffer, size_t needed, int& failures);
    [[nodiscard]] int32_t Profile() const;
    // True (and counted as an unanswered exchange) when the current profile
    // is not one the mouse has.
    [[nodiscard]] bool RefusedProfile();
    [[nodiscard]] int32_t ConfigValue(std::u16string_view key, int32_t profile);
    [[nodiscard]] int32_t ConfigValue(std::u16string_view key);
    // The byte a single-setting command carries for the key (SentValue).
    [[nodiscard]] uint8_t SentByte(std::u16string_view key);
    bool StoreValue(std::u16string_view key, int32_t value); // false: nothing stored
    bool StoreValue(int32_t profile, std::u16string_view key, int32_t value);
    // The exchanges of the reads, and the store writes of their answers (in
    // the caller's transaction).
    [[nodiscard]] std::optional<CommandBuffer> FetchKeyTable(int32_t profile);
    void StoreKeyTable(int32_t profile, const CommandBuffer& answer,
                       std::span<const MacroDefinition> macros);
    // The settings answer, when it holds settings to store; unread says
    // whether it could not be read at all.
    [[nodiscard]] std::optional<CommandBuffer> FetchSettings(bool* unread = nullptr);
    [[nodiscard]] bool StoreSettings(const CommandBuffer& answer);
    [[nodiscard]] bool LeftButtonLocked(int32_t profile);
    [[nodiscard]] bool CannotSend(const ButtonBinding& binding,
                                  std::span<const MacroDefinition> imageMacros) const;
    // Lists the macros and their steps and builds image_ from them.
    void LoadImage();
    // The stored macro at each position of the image the mouse holds: by the
    // record of the last upload while it agrees with the stored macros,
    // otherwise by the store's order (counted in staleImages_).
    [[nodiscard]] std::vector<MacroDefinition> HeldMacros();
    // Reads back what this write sent (the settings block, the key tables)
    // and names every field the mouse holds otherwise.
    [[nodiscard]] std::vector<NotKept> CheckWritten();
    void CheckSettingsKept(std::vector<NotKept>& notKept);
    void CheckKeyTableKept(int32_t profile, std::vector<NotKept>& notKept);
    // What the exchanges since the counts given achieved.
    struct Counts {
        int exchanges = 0;
        int unanswered = 0;
        int unchecked = 0;
        int staleImages = 0;
    };
    [[nodiscard]] Counts Now() const { return {exchanges_, unanswered_, unchecked_, staleImages_}; }
    DeviceResult Since(Counts before, std::vector<int32_t> leftOut = {}) const;

    DeviceLink& link_;
    DataStore& store_;
    DeviceListener& window_;
    MacroImage image_;
    StoredMacros stored_;
    std::vector<ButtonRef> buttonsDefaulted_; // of the last key-table write
    // What the writes since the last check sent and the mouse answered.
    std::optional<CommandBuffer> settingsSent_;
    int32_t settingsProfile_ = 0;
    std::map<int32_t, std::array<uint8_t, 32>> keysSent_; // by profile
    // The key tables the mouse was last seen to hold (read, or checked): a
    // table sent again as it is there needs no check.
    std::map<int32_t, std::array<uint8_t, 32>> keysHeld_;
    bool checkWrites_ = true;
    int exchanges_ = 0;
    int unanswered_ = 0;
    int unchecked_ = 0;
    int staleImages_ = 0; // records of the image found not to agree with the store
};

} // namespace tq
