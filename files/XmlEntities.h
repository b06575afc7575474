// Character and entity references in attribute values.
#pragma once

#include <string>
#include <string_view>

namespace tq::xml {

// Decodes &#NNN; and &#xHHHH; (codes above U+FFFF become a surrogate pair),
// the five XML entities and the HTML 4 named entities. A reference that is
// not recognised, or whose name is longer than 9 characters, stays as written.
std::u16string DecodeAttributeValue(std::u16string_view raw);

// Escapes & < > ' and " for a value written between double quotes; nothing
// else changes.
std::u16string EscapeAttributeValue(std::u16string_view value);

// The code point of an HTML 4 entity name, or 0. The exact name wins; other
// names are compared in lower case (so "AMP" finds "amp", "AGRAVE" finds the
// first of "Agrave"/"agrave" in the table, which is the capital).
char32_t LookupHtmlEntity(std::u16string_view name);

} // namespace tq::xml
