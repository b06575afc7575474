#include "buttons/ResponseTime.h"

#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>

namespace tq {

std::u16string StoreResponseTime(DataStore& store, int32_t profile, std::u16string_view text,
                                 bool committed) {
    std::u16string shown(text);
    if (!committed) {
        shown = Format(u"%d", std::clamp(ParseDecimal(text), 0, kMaxResponseTime));
    }
    (void)store.SetConfig(profile, ConfigKey::button_respondtime, shown);
    return shown;
}

} // namespace tq
