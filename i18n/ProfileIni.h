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

// While one lives on a thread, each file is read once on that thread and
// its text reused: a refresh that looks up a hundred texts reads the
// language file once instead of a hundred times. Outside such a scope every
// lookup reads the file, so an edited file shows at the next one. Scopes
// nest; the texts go with the outermost.
class IniReadScope {
public:
    IniReadScope();
    ~IniReadScope();
    IniReadScope(const IniReadScope&) = delete;
    IniReadScope& operator=(const IniReadScope&) = delete;
};

} // namespace tq
