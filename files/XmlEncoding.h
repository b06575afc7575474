// Encodings of XML files: the table of encoding names with their Windows code
// pages, the conversions (through iconv for everything but UTF-8 and UTF-16)
// and the detection LoadFile applies to a file's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tq::xml {

constexpr uint32_t kCodePageUtf8 = 65001;
constexpr uint32_t kCodePageUtf16Le = 1200;
constexpr uint32_t kCodePageUtf16Be = 1201;
// The system's ANSI code page on Windows; on Linux we take windows-1252.
constexpr uint32_t kCodePageAnsi = 1252;

struct EncodingName {
    std::string_view name; // lower case
    uint32_t codePage;
};

// Every name and alias the table knows.
std::span<const EncodingName> EncodingNames();

// Code page of an encoding name (ASCII case and surrounding blanks ignored);
// 0 when the name is not in the table.
uint32_t CodePageOfName(std::u16string_view name);

// The name iconv accepts for a code page; nullptr for code pages it does not
// convert through iconv (UTF-8, UTF-16) or does not know.
const char* IconvNameOf(uint32_t codePage);

// 8-bit bytes to UTF-16. Bytes that are invalid in the encoding become U+FFFD;
// an unknown code page reads as UTF-8.
std::u16string DecodeBytes(std::string_view bytes, uint32_t codePage);

// UTF-16 to bytes, without a byte-order mark. Characters the encoding cannot
// express become its question mark; an unknown code page writes UTF-8.
std::string EncodeText(std::u16string_view text, uint32_t codePage);

// The encoding value of an XML declaration at the very start of the text, or
// the empty text.
std::u16string DeclaredEncoding(std::u16string_view text);

// The charset of a <meta http-equiv="Content-Type" content="...; charset=X">
// inside <head>, or the empty text.
std::u16string HtmlMetaCharset(std::u16string_view text);

// A whole file's bytes to the document text: byte-order mark, declaration or
// meta charset, UTF-8 validity, ANSI fallback; NUL characters removed.
std::u16string DecodeFileContent(std::string_view bytes);

} // namespace tq::xml
