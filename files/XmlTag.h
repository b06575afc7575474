// Low-level scanning of XML markup shared by the parser, the encoding
// detection of LoadFile and SaveFile. Works on UTF-16 views; never reads
// outside the view it is given.
#pragma once

#include <cstddef>
#include <string_view>

namespace tq::xml {

inline bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A tag or attribute name ends at whitespace or at one of < > = \ / ? ! " ' ;
bool IsNameEnd(char16_t c);

// Length of the name starting at text[pos] (0 when text[pos] ends a name).
size_t NameLength(std::u16string_view text, size_t pos);

// True when the name is non-empty and holds no character that ends a name.
bool IsValidName(std::u16string_view name);

// One attribute of a tag, as offsets into the scanned text.
struct AttributeSpan {
    size_t nameBegin = 0;
    size_t nameEnd = 0;
    size_t valueBegin = 0; // raw value, quotes excluded
    size_t valueEnd = 0;
    size_t end = 0; // one past the attribute (past its closing quote)
};

enum class AttributeScan {
    kAttribute, // span filled, pos moved past it
    kEnd,       // pos at the first character that cannot start an attribute
    kError,     // syntax error at pos (unended quote, "=" without a value, no name)
};

// Scans the next attribute from pos: skips whitespace, reads a name, then an
// optional "=" and a value in double or single quotes or unquoted up to
// whitespace, '>' or '<'. An attribute without "=" has an empty value.
AttributeScan NextAttribute(std::u16string_view text, size_t& pos, AttributeSpan& span);

// Finds an attribute by name among the attributes that start at pos.
// Names compare exactly, or ASCII case-insensitively when asked.
bool FindAttribute(std::u16string_view text, size_t pos, std::u16string_view name,
                   AttributeSpan& span, bool ignoreCase = false);

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b);

} // namespace tq::xml
