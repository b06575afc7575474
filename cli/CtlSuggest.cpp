/*
 * Measures a typed word against every known word with an edit distance that ignores ASCII case,
 * and turns one clear winner into a hint. No near word, or two different words equally near, gives
 * an empty string.
 */
#include "cli/CtlSuggest.h"

#include <algorithm>

namespace tq {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edits from a to b: insertions, deletions, changes and swaps of two
// neighbours (optimal string alignment).
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // A swap costs 1 on top of the state before both letters: "shwo" against "show" gives
            // d[2][2] + 1 = 1, where two changes would give 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& known) {
    // Long input is no typo of a short name; it also bounds the table.
    if (typed.empty() || typed.size() > 64)
        return {};
    const size_t allowed = typed.size() >= 5 ? 2 : 1;
    // One past the limit, so a word farther away than allowed is never taken; the null check below
    // keeps such words from counting as a tie.
    size_t best = allowed + 1;
    const std::string* found = nullptr;
    bool tie = false;
    for (const std::string& word : known) {
        const size_t distance = Distance(typed, word);
        if (distance < best) {
            best = distance;
            found = &word;
            tie = false;
        } else if (distance == best && found != nullptr && *found != word) {
            tie = true;
        }
    }
    // A word differing only in case has distance 0 but is still suggested.
    if (found == nullptr || tie || *found == typed)
        return {};
    return " (did you mean " + *found + "?)";
}

} // namespace tq
