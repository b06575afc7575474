// Which profiles hold settings in the store that no completed write has
// sent to the mouse. Every change is stored at once, but apart from the
// light mode the mouse learns of it only with the write button (DeviceTask::ApplyAll) or
// the restore tasks (15, 16); the window shows a marker while the current
// profile has such changes, so a user does not close the window believing
// the mouse has them.
//
// User-interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <set>

namespace tq {

class UnsentChanges {
public:
    // A change of the profile was stored.
    void Mark(int32_t profile);
    // Every profile changed at once (the store was rebuilt).
    void MarkAll();
    // A write of the profile went through whole; a failed one changes nothing.
    void Written(int32_t profile);
    // A write of every profile went through whole.
    void AllWritten();
    [[nodiscard]] bool IsPending(int32_t profile) const;
    // Called after every change of what is pending.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    void Changed();
    std::set<int32_t> pending_;
    bool all_ = false;
    std::function<void()> listener_;
};

} // namespace tq
