/*
 * Parses the box's text and stores the number for the profile through one of two store calls,
 * chosen by how the edit ended.
 */
#include "buttons/ResponseTime.h"

#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>

namespace tq {

std::u16string StoreResponseTime(DataStore& store, int32_t profile, std::u16string_view text,
                                 bool committed) {
    if (committed) {
        (void)store.KeepConfig(profile, ConfigKey::button_respondtime, ParseDecimal(text));
        return std::u16string(text);
    }
    // A parsed 35 is stored and shown as 20, a parsed -4 as 0.
    const int32_t limited = std::clamp(ParseDecimal(text), 0, kMaxResponseTime);
    (void)store.SetConfig(profile, ConfigKey::button_respondtime, limited);
    return Format(u"%d", limited);
}

} // namespace tq
