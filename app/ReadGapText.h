// What the window says after a read from the mouse that left parts of what
// it shows as this computer's store held them: which key tables and which
// settings block could not be read. The footer shows it in place of the
// line that says the mouse holds the settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tq {

class DataStore;

inline constexpr int kTextReadGaps = 897;
inline constexpr int kTextKeysUnread = 898;
inline constexpr int kTextSettingsUnread = 899;
inline constexpr int kTextImageStale = 902;

// The parts of the last read from the mouse that could not be read.
struct ReadGaps {
    std::vector<int32_t> keyProfiles; // profiles 1 to 5 whose key table
    int32_t settingsProfile = 0;      // the profile whose settings; 0: none
    // The macro image the mouse holds may not be the one the store describes.
    bool imageStale = false;

    [[nodiscard]] bool Any() const {
        return !keyProfiles.empty() || settingsProfile != 0 || imageStale;
    }
};

// The profiles as the profile list names them, separated by commas.
[[nodiscard]] std::u16string ProfileNameList(const std::vector<int32_t>& profiles,
                                             DataStore& store);

// Text 897 with the key tables (898) and the settings (899) that could not
// be read, then text 902 when the image is stale; empty when nothing is missing.
[[nodiscard]] std::u16string ReadGapText(const ReadGaps& gaps, DataStore& store);

} // namespace tq
