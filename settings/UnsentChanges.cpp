/*
 * Tracks which stored changes the mouse has yet to receive, as a set of profiles plus a flag for
 * the key tables and one for the macro image. The Mark calls add to this state; completed writes
 * and reads take from it. The flag all_ stands for everything at once and is spelled out into the
 * parts before a single one is cleared. Whatever alters the state ends in Changed, which runs the
 * listener.
 */
#include "settings/UnsentChanges.h"

namespace tq {

namespace {

// Profiles count from 1, so their bits are 2 to 32 and stay clear of kKeysBit (64).
constexpr int32_t kProfiles = 5;
// Bits of the encoded state: 1 << profile for the blocks, then these.
constexpr int32_t kKeysBit = 1 << 6;
constexpr int32_t kImageBit = 1 << 7;

} // namespace

void UnsentChanges::Mark(int32_t profile) {
    if (all_ || !pending_.insert(profile).second)
        return;
    Changed();
}

void UnsentChanges::MarkKeys() {
    if (all_ || keys_)
        return;
    keys_ = true;
    Changed();
}

void UnsentChanges::MarkImage() {
    if (all_ || image_)
        return;
    image_ = true;
    Changed();
}

void UnsentChanges::MarkAll() {
    if (all_)
        return;
    all_ = true;
    pending_.clear();
    Changed();
}

// Every profile marked at once: the parts are spelled out, so one profile's
// write or read can leave the others pending.
void UnsentChanges::SpellOutAll() {
    if (!all_)
        return;
    all_ = false;
    for (int32_t p = 1; p <= kProfiles; ++p)
        pending_.insert(p);
    keys_ = true;
    image_ = true;
}

void UnsentChanges::Written(int32_t profile, bool imageSent) {
    if (!AnyPending())
        return;
    SpellOutAll();
    pending_.erase(profile);
    keys_ = false; // every write carries the key tables of all profiles
    if (imageSent)
        image_ = false;
    Changed();
}

void UnsentChanges::AllWritten() {
    if (!AnyPending())
        return;
    all_ = keys_ = image_ = false;
    pending_.clear();
    Changed();
}

std::vector<int32_t> UnsentChanges::ReadFromMouse(int32_t profile) {
    std::vector<int32_t> replaced;
    if (!AnyPending())
        return replaced;
    SpellOutAll();
    // Collected before the erase below. Pending keys name every profile, since the read replaces
    // all key tables: after MarkAll, reading profile 2 returns 1 to 5 and leaves 1, 3, 4, 5 and
    // the image pending.
    for (int32_t p = 1; p <= kProfiles; ++p)
        if (keys_ || (p == profile && pending_.count(p) > 0))
            replaced.push_back(p);
    pending_.erase(profile);
    keys_ = false;
    Changed();
    return replaced;
}

bool UnsentChanges::IsPending(int32_t profile) const {
    return all_ || keys_ || image_ || pending_.count(profile) > 0;
}

bool UnsentChanges::AnyPending() const {
    return all_ || keys_ || image_ || !pending_.empty();
}

int32_t UnsentChanges::Encode() const {
    // 64 + 128 + 62 = 254. Restore turns this into the spelled-out parts, never into all_.
    if (all_)
        return kKeysBit | kImageBit | (((1 << kProfiles) - 1) << 1);
    int32_t bits = (keys_ ? kKeysBit : 0) | (image_ ? kImageBit : 0);
    for (const int32_t p : pending_)
        if (p >= 1 && p <= kProfiles)
            bits |= 1 << p;
    return bits;
}

void UnsentChanges::Restore(int32_t encoded) {
    all_ = false;
    pending_.clear();
    for (int32_t p = 1; p <= kProfiles; ++p)
        if ((encoded & (1 << p)) != 0)
            pending_.insert(p);
    keys_ = (encoded & kKeysBit) != 0;
    image_ = (encoded & kImageBit) != 0;
    Changed();
}

void UnsentChanges::Changed() {
    if (listener_)
        listener_();
}

} // namespace tq
