#include "settings/UnsentChanges.h"

namespace tq {

void UnsentChanges::Mark(int32_t profile) {
    if (all_ || !pending_.insert(profile).second)
        return;
    Changed();
}

void UnsentChanges::MarkAll() {
    if (all_)
        return;
    all_ = true;
    pending_.clear();
    Changed();
}

// A write of one profile while every profile was marked: the others stay
// pending, so the set is spelled out first.
void UnsentChanges::Written(int32_t profile) {
    if (all_) {
        all_ = false;
        for (int32_t p = 1; p <= 5; ++p)
            if (p != profile)
                pending_.insert(p);
        Changed();
        return;
    }
    if (pending_.erase(profile) > 0)
        Changed();
}

void UnsentChanges::AllWritten() {
    if (!all_ && pending_.empty())
        return;
    all_ = false;
    pending_.clear();
    Changed();
}

bool UnsentChanges::IsPending(int32_t profile) const {
    return all_ || pending_.count(profile) > 0;
}

void UnsentChanges::Changed() {
    if (listener_)
        listener_();
}

} // namespace tq
