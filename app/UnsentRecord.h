// The changes not on the mouse, kept across runs in the settings file
// (value "UnsentChanges"): a run that ends with changes pending (killed,
// logged out) leaves them there, and the next start restores them, so the
// marker goes on telling the truth. The first read from the mouse after
// such a start replaces some of them with the mouse's settings; that read
// says once which profiles lost their unapplied changes.
//
// User-interface thread only.
#pragma once
#include "settings/UnsentChanges.h"
#include <cstdint>
#include <string>
#include <vector>

namespace tq {

inline constexpr int kTextUnsentReplacedAtStart = 841;

class UnsentRecord {
public:
    // The last run's set into unsent; true when it left changes.
    bool Restore(UnsentChanges& unsent);
    void Save(const UnsentChanges& unsent);
    // A read replaced these profiles' pending changes: what the first read
    // after a restoring start is to report (empty otherwise, and later).
    std::vector<int32_t> TakeReport(const std::vector<int32_t>& replaced);

private:
    bool reportDue_ = false;
};

class DataStore;

// Text 841 naming the profiles as the profile list shows them.
[[nodiscard]] std::u16string ReplacedAtStartText(const std::vector<int32_t>& profiles,
                                                 DataStore& store);

} // namespace tq
