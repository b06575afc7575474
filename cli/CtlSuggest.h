// "Did you mean": the known word nearest to a mistyped one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tq {

// " (did you mean show?)" for "shwo" among the commands: the one word
// within a typo or two (a letter missing, added, changed or two swapped;
// two for words of five letters or more), case aside; empty when none is
// or when two are equally near.
[[nodiscard]] std::string DidYouMean(std::string_view typed, const std::vector<std::string>& known);

} // namespace tq
