// Which stored settings no completed write has sent to the mouse. Every
// change is stored at once, but apart from the light mode the mouse learns
// of it only with the write button or the restores. Two kinds:
// a profile's settings block, which only a write of that profile carries,
// and what every write carries whatever the profile (the key tables of all
// profiles, the macro image). A read from the mouse replaces the key tables
// and the current profile's block in the store, never the macro image.
// The window shows a marker while the current profile has such changes, so
// a user does not close the window believing the mouse has them.
//
// User-interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string_view>
#include <vector>

namespace tq {

// The value of the settings file that keeps the state (Encode) across runs
// of the window and of the command-line tool, so both show the same marker.
inline constexpr std::string_view kUnsentChangesValue = "UnsentChanges";

class UnsentChanges {
public:
    // A change of the profile's settings block was stored.
    void Mark(int32_t profile);
    // A button assignment of any profile was stored.
    void MarkKeys();
    // A macro change that alters the macro image was stored.
    void MarkImage();
    // Every profile changed at once (the store was rebuilt).
    void MarkAll();
    // A write of the profile went through whole; a failed one changes nothing.
    // The restore of defaults writes no macro image (imageSent false).
    void Written(int32_t profile, bool imageSent = true);
    // A write of every profile went through whole.
    void AllWritten();
    // A read from the mouse replaced the key tables and the profile's block
    // in the store. Returns the profiles whose pending changes it replaced.
    std::vector<int32_t> ReadFromMouse(int32_t profile);
    [[nodiscard]] bool IsPending(int32_t profile) const;
    [[nodiscard]] bool AnyPending() const;

    // The whole state as one number (a settings value), and back.
    [[nodiscard]] int32_t Encode() const;
    void Restore(int32_t encoded);

    // Called after every change of what is pending.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void SpellOutAll();
    void Changed();
    std::set<int32_t> pending_;
    bool keys_ = false;
    bool image_ = false;
    bool all_ = false;
    std::function<void()> listener_;
};

} // namespace tq
