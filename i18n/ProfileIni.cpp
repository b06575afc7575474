/*
 * Turns the bytes of an INI file into UTF-16 text and that text into a map of one section's keys
 * and values. ReadIniText picks the decoding by the leading bytes, ReadProfileSection makes a
 * single pass over the lines, and FindProfileString runs both and then looks up one key. Nothing
 * is kept between calls, so a caller with many lookups does better to hold on to the map.
 */
#include "i18n/ProfileIni.h"

#include "platform/FileBytes.h"
#include "platform/Text.h"

namespace tq {

namespace {

// Each pair of bytes becomes one code unit, so an odd byte at the end is dropped. The bytes 41 00
// give 0x0041 in little endian and 0x4100 in big endian.
std::u16string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

// The carriage return counts as blank because lines are split at the line feed alone; Trim then
// takes it off the end of a CRLF line.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::u16string_view Unquote(std::u16string_view value) {
    // The size check keeps a lone quotation mark from being taken as both ends of a pair.
    // Mismatched marks stay in the value.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::u16string Cut(std::u16string_view value) {
    if (value.size() <= kMaxProfileValue)
        return std::u16string(value);
    // With a high surrogate as the 259th unit the result is 258 units long.
    size_t size = kMaxProfileValue;
    // Never leave half a surrogate pair at the end.
    if (value[size - 1] >= 0xD800 && value[size - 1] <= 0xDBFF)
        --size;
    return std::u16string(value.substr(0, size));
}

} // namespace

std::optional<std::u16string> ReadIniText(std::u16string_view filePath) {
    auto bytes = ReadFileBytes(ToUtf8(filePath));
    if (!bytes)
        return std::nullopt;
    std::string_view data = *bytes;
    if (data.starts_with("\xFF\xFE"))
        return FromUtf16(data.substr(2), false);
    if (data.starts_with("\xFE\xFF"))
        return FromUtf16(data.substr(2), true);
    if (data.starts_with("\xEF\xBB\xBF"))
        data.remove_prefix(3);
    // Text without a recognised mark is decoded as UTF-8 too.
    return FromUtf8(data);
}

std::optional<std::u16string> FindProfileString(std::u16string_view filePath,
                                                std::u16string_view section,
                                                std::u16string_view key) {
    auto text = ReadIniText(filePath);
    if (!text)
        return std::nullopt;
    ProfileSection values = ReadProfileSection(*text, section);
    // The map holds keys in the form ProfileKey gives them, so the wanted key must pass through it
    // as well.
    auto found = values.find(ProfileKey(key));
    if (found == values.end())
        return std::nullopt;
    return std::move(found->second);
}

std::u16string ProfileKey(std::u16string_view key) {
    std::u16string lower(Trim(key));
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

ProfileSection ReadProfileSection(std::u16string_view text, std::u16string_view section) {
    ProfileSection values;
    section = Trim(section);
    std::u16string_view rest = text;
    bool inSection = false;
    while (!rest.empty()) {
        size_t end = rest.find(u'\n');
        std::u16string_view line = Trim(rest.substr(0, end));
        // A last line without a line feed empties rest, which ends the loop.
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == u';')
            continue;
        if (line.front() == u'[') {
            size_t close = line.find(u']');
            // For "[LAN]" close is 4, so the three characters after the bracket are compared. A
            // header without a closing bracket ends the current section.
            inSection = close != std::u16string_view::npos &&
                        EqualsIgnoringCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        size_t equals = line.find(u'=');
        // Splitting at the first equals sign lets a value contain more of them. try_emplace keeps
        // an earlier value, also when the same section header appears again further down. Unquote
        // runs after Trim, so blanks inside the quotation marks survive.
        if (inSection && equals != std::u16string_view::npos)
            values.try_emplace(ProfileKey(line.substr(0, equals)),
                               Cut(Unquote(Trim(line.substr(equals + 1)))));
    }
    return values;
}

std::u16string ReadProfileString(std::u16string_view filePath, std::u16string_view section,
                                 std::u16string_view key) {
    return FindProfileString(filePath, section, key).value_or(std::u16string());
}

} // namespace tq
