// INI files read the way the language files need: "[Section]" headers and
// "key=value" lines; section and key names match without regard to ASCII
// case and with surrounding blanks ignored; the value loses its surrounding
// blanks and one pair of enclosing quotation marks; lines starting with ';'
// are comments. The first matching section and key win. The file may be
// UTF-8 (with or without a byte-order mark) or UTF-16 LE/BE with a
// byte-order mark.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tq {

// Longest value handed out; longer values are cut (a buffer of 260 with its
// terminator).
inline constexpr size_t kMaxProfileValue = 259;

// The value, cut to kMaxProfileValue characters; nullopt when the file,
// section or key is missing or the file cannot be read.
std::optional<std::u16string> FindProfileString(std::u16string_view filePath,
                                                std::u16string_view section,
                                                std::u16string_view key);

// The same with an empty text for anything missing.
std::u16string ReadProfileString(std::u16string_view filePath, std::u16string_view section,
                                 std::u16string_view key);

// The file's text as UTF-16 after its encoding is recognised; nullopt when
// it cannot be read.
std::optional<std::u16string> ReadIniText(std::u16string_view filePath);

// Every key of the section in the INI text with its value as
// FindProfileString gives it, for lookups without reading the file again.
// Keys are trimmed and in ASCII lower case (ProfileKey); the first
// occurrence of a key wins.
using ProfileSection = std::unordered_map<std::u16string, std::u16string>;
ProfileSection ReadProfileSection(std::u16string_view text, std::u16string_view section);
std::u16string ProfileKey(std::u16string_view key);

} // namespace tq
