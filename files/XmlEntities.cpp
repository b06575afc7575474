/*
 * Converts attribute values between their written form and plain text. DecodeAttributeValue makes
 * one pass and hands each '&' to the numeric or the named reader; a result of 0 means no
 * reference, and the '&' is then copied as it stands. EscapeAttributeValue does the reverse for
 * the five characters with XML names. As it escapes every '&' and decoding does not scan its own
 * output again, an escaped value decodes to the same text.
 */
#include "files/XmlEntities.h"

namespace tq::xml {
namespace {

// NamedReference reads one character more than this before it stops, so a length of 10 shows that
// the name is too long.
constexpr size_t kMaxEntityName = 9;

int DigitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (hex && c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (hex && c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Above U+FFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
// give D83D and lower ten bits 0x200 give DE00.
void AppendCodePoint(std::u16string& out, char32_t code) {
    if (code > 0xFFFF) {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<char16_t>(code);
    }
}

// A reference "&#...;" starting at raw[at]; returns its code and sets end
// past the semicolon, or returns 0. NUL, surrogates and codes beyond
// U+10FFFF are not characters and are left as written.
char32_t NumericReference(std::u16string_view raw, size_t at, size_t& end) {
    size_t j = at + 2;
    bool hex = j < raw.size() && (raw[j] == u'x' || raw[j] == u'X');
    if (hex) {
        ++j;
    }
    size_t first = j;
    char32_t code = 0;
    for (; j < raw.size(); ++j) {
        int d = DigitValue(raw[j], hex);
        if (d < 0) {
            break;
        }
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
        // Checked after each digit, so code cannot overflow however many digits follow.
        if (code > 0x10FFFF) {
            return 0;
        }
    }
    // Rejects "&#;" and "&#x;", which have no digits, and a number without its semicolon. In
    // "&#x41;" first is 3, j stops at 5 and end becomes 6.
    if (j == first || j >= raw.size() || raw[j] != u';') {
        return 0;
    }
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    end = j + 1;
    return code;
}

char32_t NamedReference(std::u16string_view raw, size_t at, size_t& end) {
    size_t j = at + 1;
    while (j < raw.size() && j - (at + 1) <= kMaxEntityName && IsAsciiAlnum(raw[j])) {
        ++j;
    }
    size_t length = j - (at + 1);
    if (length == 0 || length > kMaxEntityName || j >= raw.size() || raw[j] != u';') {
        return 0;
    }
    std::u16string_view name = raw.substr(at + 1, length);
    char32_t code = 0;
    // Names are compared exactly, so "LT" is not matched here and goes to the HTML lookup.
    if (name == u"amp") {
        code = u'&';
    } else if (name == u"lt") {
        code = u'<';
    } else if (name == u"gt") {
        code = u'>';
    } else if (name == u"quot") {
        code = u'"';
    } else if (name == u"apos") {
        code = u'\'';
    } else {
        code = LookupHtmlEntity(name);
    }
    if (code != 0) {
        end = j + 1;
    }
    return code;
}

} // namespace

std::u16string DecodeAttributeValue(std::u16string_view raw) {
    std::u16string out;
    out.reserve(raw.size());
    size_t i = 0;
    while (i < raw.size()) {
        if (raw[i] != u'&') {
            out += raw[i++];
            continue;
        }
        size_t end = 0;
        bool numeric = i + 1 < raw.size() && raw[i + 1] == u'#';
        char32_t code = numeric ? NumericReference(raw, i, end) : NamedReference(raw, i, end);
        if (code == 0) {
            // Only the '&' is copied, and the characters after it are read normally: "a & b" comes
            // out unchanged.
            out += raw[i++];
            continue;
        }
        AppendCodePoint(out, code);
        i = end;
    }
    return out;
}

std::u16string EscapeAttributeValue(std::u16string_view value) {
    std::u16string out;
    out.reserve(value.size());
    for (char16_t c : value) {
        switch (c) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'\'':
            out += u"&apos;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace tq::xml
