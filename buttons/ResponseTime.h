// The button response time box (85) of the key page: what is stored when
// the box is edited. The key page hosts the box; the rule is the
// performance settings' own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

class DataStore;

// The longest response time the box accepts, in ms.
inline constexpr int32_t kMaxResponseTime = 20;

// committed false: editing ended (code 29), the number is limited to 0 to
// kMaxResponseTime; true: a click (code 2), the text is stored unchanged. Returns the text
// the box should show.
std::u16string StoreResponseTime(DataStore& store, int32_t profile, std::u16string_view text,
                                 bool committed);

} // namespace tq
