/*
 * Splits tags into names and attributes as offsets into the text, copying nothing. NextAttribute
 * measures a name with NameLength and leaves what follows "=" to ScanValue. Callers repeat it with
 * the same pos until it returns something other than kAttribute, as FindAttribute does. No state
 * is kept between calls: pos alone carries the progress.
 */
#include "files/XmlTag.h"

namespace tq::xml {

bool IsNameEnd(char16_t c) {
    switch (c) {
    case u'<':
    case u'>':
    case u'=':
    case u'\\':
    case u'/':
    case u'?':
    case u'!':
    case u'"':
    case u'\'':
    case u';':
        return true;
    // Other characters may stand anywhere in a name, even first, so "1a" is a valid name.
    default:
        return IsSpace(c);
    }
}

size_t NameLength(std::u16string_view text, size_t pos) {
    size_t end = pos;
    while (end < text.size() && !IsNameEnd(text[end])) {
        ++end;
    }
    return end - pos;
}

bool IsValidName(std::u16string_view name) {
    return !name.empty() && NameLength(name, 0) == name.size();
}

namespace {

void SkipSpace(std::u16string_view text, size_t& pos) {
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
}

// Reads the value after "=" at pos; false when a quote is never closed or
// there is no value.
bool ScanValue(std::u16string_view text, size_t& pos, AttributeSpan& span) {
    if (pos < text.size() && (text[pos] == u'"' || text[pos] == u'\'')) {
        // Only the same kind of quote closes the value, so it may hold the other kind as well as
        // "<" and ">".
        size_t close = text.find(text[pos], pos + 1);
        if (close == std::u16string_view::npos) {
            pos = text.size();
            return false;
        }
        span.valueBegin = pos + 1;
        span.valueEnd = close;
        pos = close + 1;
        return true;
    }
    // Unquoted: stops at '<' as well, so a tag that is never closed cannot
    // swallow the markup that follows it.
    span.valueBegin = pos;
    // A "/" does not stop the value: in "<a b=c/>" it is "c/", and the tag is then not an empty
    // one.
    while (pos < text.size() && !IsSpace(text[pos]) && text[pos] != u'>' && text[pos] != u'<') {
        ++pos;
    }
    span.valueEnd = pos;
    // "=" with no value at all is an error, not an empty value: a blank and
    // another attribute written after it would otherwise become its value.
    return span.valueEnd > span.valueBegin;
}

} // namespace

AttributeScan NextAttribute(std::u16string_view text, size_t& pos, AttributeSpan& span) {
    SkipSpace(text, pos);
    if (pos >= text.size()) {
        return AttributeScan::kEnd;
    }
    size_t nameLength = NameLength(text, pos);
    if (nameLength == 0) {
        char16_t c = text[pos];
        // Other characters that cannot start a name, such as a stray "=" or quote, are errors. In
        // both cases pos stays on the character.
        bool endsTag = c == u'>' || c == u'/' || c == u'?' || c == u'<';
        return endsTag ? AttributeScan::kEnd : AttributeScan::kError;
    }
    span = AttributeSpan{};
    span.nameBegin = pos;
    span.nameEnd = pos + nameLength;
    pos = span.nameEnd;
    size_t afterName = pos;
    SkipSpace(text, pos);
    if (pos < text.size() && text[pos] == u'=') {
        ++pos;
        SkipSpace(text, pos);
        if (!ScanValue(text, pos, span)) {
            return AttributeScan::kError;
        }
    } else {
        // Gives back the blanks skipped while looking for "=": for "a  b" the first attribute ends
        // at 1, not at 3.
        pos = afterName;
        span.valueBegin = span.valueEnd = afterName;
    }
    span.end = pos;
    return AttributeScan::kAttribute;
}

bool EqualsIgnoreAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so accented letters must match exactly.
        char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? char16_t(a[i] + 32) : a[i];
        char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? char16_t(b[i] + 32) : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

bool FindAttribute(std::u16string_view text, size_t pos, std::u16string_view name,
                   AttributeSpan& span, bool ignoreCase) {
    AttributeSpan candidate;
    // The first match wins, and a syntax error ends the search, so attributes after it are not
    // found. span is left untouched when nothing matches.
    while (NextAttribute(text, pos, candidate) == AttributeScan::kAttribute) {
        std::u16string_view found =
            text.substr(candidate.nameBegin, candidate.nameEnd - candidate.nameBegin);
        if (ignoreCase ? EqualsIgnoreAsciiCase(found, name) : found == name) {
            span = candidate;
            return true;
        }
    }
    return false;
}

} // namespace tq::xml
