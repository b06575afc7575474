// Text helpers shared by every layer: the core keeps its texts in UTF-16 and
// converts at the edges (database, files, toolkit).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tq {

// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16. Any ill-formed sequence (overlong, surrogate, truncated,
// beyond U+10FFFF) becomes one U+FFFD per maximal bad subpart.
std::u16string FromUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Decimal text to integer as the C library reads it: leading blanks, an
// optional sign, digits up to the first other character; 0 when there are
// none. Values beyond 32 bits saturate.
int32_t ParseDecimal(std::u16string_view text);
int32_t ParseDecimal(std::string_view text);
// Hexadecimal likewise, with an optional 0x or 0X after the sign.
int32_t ParseHex(std::u16string_view text);

// ASCII-only helpers; other characters pass through unchanged.
std::u16string ToUpperAscii(std::u16string_view text);
std::u16string Ascii(std::string_view text);

// printf-style formatting for the few formats the program uses: %s (UTF-16
// text), %d (integer), with the flags - and 0, a width and a precision
// (%05d, %-8s, %.3d, %.10s), and %%. Language files bring their own
// formats, so a format the arguments do not fit (a conversion without an
// argument or of another kind, an unknown conversion, a width or precision
// above 259) comes back as written, unformatted.
using FormatArg = std::variant<int64_t, std::u16string_view>;
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args);

inline FormatArg ToFormatArg(std::u16string_view s) {
    return s;
}
inline FormatArg ToFormatArg(const std::u16string& s) {
    return std::u16string_view(s);
}
inline FormatArg ToFormatArg(const char16_t* s) {
    return std::u16string_view(s);
}
template <typename T>
requires std::is_integral_v<T> FormatArg ToFormatArg(T v) {
    return static_cast<int64_t>(v);
}

template <typename... Args> std::u16string Format(std::u16string_view format, const Args&... args) {
    return FormatText(format, {ToFormatArg(args)...});
}

} // namespace tq
