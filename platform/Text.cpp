/*
 * Converts text between UTF-8 and UTF-16, reads integers out of text and fills printf-style
 * formats. Both conversions pass through one code point at a time, with U+FFFD standing in for
 * ill-formed input. The number readers share one template, set by character type and base.
 * FormatText walks a format, parses each conversion into a Conversion and passes it with the next
 * argument to FormatNumber or FormatString. No state is kept between calls.
 */
#include "platform/Text.h"

#include <climits>

namespace tq {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The caller passes a code point up to 0x10FFFF that is no surrogate; nothing is checked here. The
// first byte holds the length marker and the top bits, each later one six bits: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Leaves 20 bits, ten for each surrogate: U+1F600 gives 0xF600, hence 0xD83D and 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (cp >> 10));
        out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    }
}

// Decodes one code point at bytes[i]; advances i past the sequence or past
// the maximal ill-formed subpart (the Unicode recommendation). Returns
// U+FFFD for an ill-formed sequence.
char32_t DecodeUtf8(std::string_view bytes, size_t& i) {
    const auto b0 = static_cast<unsigned char>(bytes[i++]);
    if (b0 < 0x80) {
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Range allowed for the next byte. Some lead bytes narrow it for the second byte alone, which
    // rules out overlong forms, surrogates and values above 0x10FFFF without a check of cp at the
    // end.
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out: they could only start overlong forms of values below 0x80.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) {
            lo = 0xA0;
        } else if (b0 == 0xED) {
            hi = 0x9F; // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) {
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F;
        }
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= bytes.size()) {
            return kReplacement;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        // i stays on the offending byte, so the next call starts afresh there: E2 41 gives U+FFFD
        // and then 'A'.
        if (b < lo || b > hi) {
            return kReplacement;
        }
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

template <typename Char> int32_t ParseNumber(std::basic_string_view<Char> text, int base) {
    size_t i = 0;
    auto isBlank = [](Char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The prefix is skipped only before a hex digit; "0xg" reads as its 0 and stops at the x.
    if (base == 16 && i + 1 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        const Char next = i + 2 < text.size() ? text[i + 2] : Char(0);
        const bool hexFollows = (next >= '0' && next <= '9') || (next >= 'a' && next <= 'f') ||
                                (next >= 'A' && next <= 'F');
        if (hexFollows) {
            i += 2;
        }
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const Char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        value = value * base + digit;
        // The cap is one above INT32_MAX so that a minus sign still reaches INT32_MIN; positive
        // values are cut to INT32_MAX after the loop. Capping at each digit also keeps the
        // multiplication within 64 bits however long the text is.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) {
            value = static_cast<int64_t>(INT32_MAX) + 1; // saturate, keep scanning
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

} // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string out;
    // Enough for any input: no sequence, well-formed or not, yields more UTF-16 units than it has
    // bytes.
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        AppendUtf16(out, DecodeUtf8(bytes, i));
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t start = i;
        if (DecodeUtf8(bytes, i) == kReplacement) {
            // A literal U+FFFD (EF BF BD) is valid; anything else that decodes to it is not.
            if (!(i - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD")) {
                return false;
            }
        }
    }
    return true;
}

int32_t ParseDecimal(std::u16string_view text) {
    return ParseNumber<char16_t>(text, 10);
}
int32_t ParseDecimal(std::string_view text) {
    return ParseNumber<char>(text, 10);
}
int32_t ParseHex(std::u16string_view text) {
    return ParseNumber<char16_t>(text, 16);
}

std::u16string ToUpperAscii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char16_t>(c - 'a' + 'A');
        }
    }
    return out;
}

std::u16string Ascii(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) {
        // Through unsigned char, since a signed char would extend its sign: byte 0xE9 would become
        // 0xFFE9 instead of 0x00E9.
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return out;
}

namespace {

// Widths and precisions beyond the longest text a caption holds would only
// pad: a format asking for more does not fit and shows as written.
constexpr size_t kMaxFormatField = 259;

// One conversion: %[-0][width][.precision](d|s).
struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    size_t width = 0;
    // Kept apart from the value because "%.s" means precision 0 and prints nothing, while "%s" has
    // no limit.
    bool hasPrecision = false;
    size_t precision = 0;
    char16_t kind = 0;
};

// Reads a field of digits at format[i]; false when it is beyond the bound.
bool ReadField(std::u16string_view format, size_t& i, size_t& value) {
    // Without digits the field is 0 and still counts as read.
    value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        value = value * 10 + static_cast<size_t>(format[i] - '0');
        if (value > kMaxFormatField)
            return false;
        ++i;
    }
    return true;
}

// Parses the conversion after the '%' at format[i - 1]; i ends on its kind.
bool ParseConversion(std::u16string_view format, size_t& i, Conversion& c) {
    // Flags may repeat and come in either order. Leading zeros end here, so "%05d" yields zeroPad
    // and width 5.
    for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i) {
        c.leftAlign = c.leftAlign || format[i] == '-';
        c.zeroPad = c.zeroPad || format[i] == '0';
    }
    if (!ReadField(format, i, c.width))
        return false;
    if (i < format.size() && format[i] == '.') {
        ++i;
        c.hasPrecision = true;
        if (!ReadField(format, i, c.precision))
            return false;
    }
    // i is left on the kind, not past it, because the loop in FormatText steps over it.
    if (i >= format.size() || (format[i] != 'd' && format[i] != 's'))
        return false;
    c.kind = format[i];
    return true;
}

std::u16string FormatNumber(const Conversion& c, int64_t v) {
    // Negated as unsigned, so the lowest int64_t has a magnitude too; negating it as signed would
    // overflow.
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::u16string digits = Ascii(std::to_string(magnitude));
    if (c.hasPrecision && digits.size() < c.precision)
        digits.insert(0, c.precision - digits.size(), u'0');
    const std::u16string sign = v < 0 ? u"-" : u"";
    const size_t length = digits.size() + sign.size();
    if (length >= c.width)
        return sign + digits;
    const size_t pad = c.width - length;
    if (c.leftAlign)
        return sign + digits + std::u16string(pad, u' ');
    // Zeros go between sign and digits: -5 with "%05d" gives "-0005". A precision turns this
    // padding off, so 5 with "%06.3d" gives three blanks and "005"; left alignment has already won
    // above.
    if (c.zeroPad && !c.hasPrecision)
        return sign + std::u16string(pad, u'0') + digits;
    return std::u16string(pad, u' ') + sign + digits;
}

std::u16string FormatString(const Conversion& c, std::u16string_view text) {
    // Cut first, then padded, both counted in UTF-16 units. The 0 flag has no effect on text.
    std::u16string piece(c.hasPrecision ? text.substr(0, c.precision) : text);
    if (piece.size() < c.width)
        piece.insert(c.leftAlign ? piece.size() : 0, c.width - piece.size(), u' ');
    return piece;
}

} // namespace

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args) {
    std::u16string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' that ends the format is copied as it stands.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        ++i;
        if (format[i] == '%') {
            out += u'%';
            continue;
        }
        Conversion c;
        // Drops what was built so far and returns the whole format: "%d of %d" with one argument
        // comes back unchanged. Surplus arguments are ignored.
        if (!ParseConversion(format, i, c) || next == args.end())
            return std::u16string(format);
        const FormatArg& arg = *next++;
        if (c.kind == 'd' && std::holds_alternative<int64_t>(arg))
            out += FormatNumber(c, std::get<int64_t>(arg));
        else if (c.kind == 's' && std::holds_alternative<std::u16string_view>(arg))
            out += FormatString(c, std::get<std::u16string_view>(arg));
        else
            return std::u16string(format);
    }
    return out;
}

} // namespace tq
