// The words the shell may offer where the user is typing, for the bash
// completion: it hands over the words typed so far and the one being typed,
// and gets back one candidate per line. The command line's own reader says
// what is due next, so the completion never disagrees with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// Stand for "any file" and "any folder": the shell completes those itself.
inline constexpr std::string_view kCompleteFile = "@file";
inline constexpr std::string_view kCompleteFolder = "@folder";

// A stored macro as bind and export-macro name it.
struct CtlMacroChoice {
    int32_t id = 0;
    std::string name; // as show lists it
};
// The stored macros, asked for only where a macro is due.
using CtlMacroSource = std::function<std::vector<CtlMacroChoice>()>;

// The candidates that begin with current, after the finished words.
[[nodiscard]] std::vector<std::string> CompleteCtl(const std::vector<std::string>& words,
                                                   std::string_view current,
                                                   const CtlMacroSource& macros = {});

} // namespace tq
