/*
 * Turns a file's bytes into UTF-16 text and text back into bytes. DecodeFileContent chooses the
 * encoding: a byte-order mark decides first, then what the file declares, then a leading '<', and
 * last whether the bytes are valid UTF-8. UTF-16 is converted unit by unit here, and the other
 * encodings go through DecodeBytes, which uses iconv where the code page has a name for it.
 * EncodeText is the way back, for a code page its caller has chosen. Both iconv loops replace what
 * cannot be converted and carry on, so bad input does not make a conversion fail.
 */
#include "files/XmlEncoding.h"

#include "files/XmlTag.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace tq::xml {
namespace {

// A declaration or meta charset that starts beyond this many bytes is not seen.
constexpr size_t kDetectionPrefix = 1024;

// Owns one iconv descriptor.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    // A copy would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure as -1 cast to the descriptor type, not as null. Test this before
    // Run, Reset or Flush.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns the input bytes consumed. errno
    // tells why it stopped when that is less than the input.
    size_t Run(std::string_view in, std::string& out) {
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            // Saved at once, because the append may allocate and change errno.
            int error = errno;
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            // E2BIG only means the buffer is full: its content has been appended, so the loop goes
            // on with an empty one. Other errors leave the input at the sequence that failed, so
            // the returned count covers just what was converted.
            if (rc == static_cast<size_t>(-1) && error != E2BIG) {
                errno = error;
                break;
            }
        }
        return in.size() - inLeft;
    }
    void Reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    // Appends what returns a stateful encoding (ISO-2022) to its initial state.
    void Flush(std::string& out) {
        char buffer[64];
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
    }

private:
    iconv_t cd_;
};

// An odd last byte is dropped, as it makes no whole unit.
std::u16string FromUtf16LeBytes(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                      static_cast<uint8_t>(bytes[i + 1]) << 8);
    }
    return text;
}

std::string ToUtf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        char low = static_cast<char>(c & 0xFF);
        char high = static_cast<char>(c >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

bool IsUtf16(uint32_t codePage) {
    return codePage == kCodePageUtf16Le || codePage == kCodePageUtf16Be;
}

// substr shortens itself to the bytes there are, so input shorter than the prefix compares
// unequal.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

std::u16string WithoutNul(std::u16string text) {
    text.erase(std::remove(text.begin(), text.end(), u'\0'), text.end());
    return text;
}

// NUL is dropped as a whole unit, not as a byte, since ordinary letters have a zero byte: 41 00 in
// little endian and 00 41 in big endian both give U+0041. An odd last byte is ignored.
std::u16string DecodeUtf16File(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<uint8_t>(bytes[i]);
        auto second = static_cast<uint8_t>(bytes[i + 1]);
        auto unit = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
        if (unit != 0) {
            text += unit;
        }
    }
    return text;
}

// The encoding a file without a byte-order mark names for itself, as a code
// page; 0 when it names none.
uint32_t DeclaredCodePage(std::string_view bytes) {
    // Decoded as UTF-8 just to search it; the names looked for are ASCII, which the supported
    // 8-bit declarations share. The XML declaration wins over the meta charset.
    std::u16string prefix = FromUtf8(bytes.substr(0, kDetectionPrefix));
    std::u16string name = DeclaredEncoding(prefix);
    if (name.empty()) {
        name = HtmlMetaCharset(prefix);
    }
    if (name.empty()) {
        return 0;
    }
    uint32_t codePage = CodePageOfName(name);
    // We could read the declaration as 8-bit text, so the file is not
    // UTF-16 whatever it says; unknown names read as UTF-8.
    if (codePage == 0 || IsUtf16(codePage)) {
        return kCodePageUtf8;
    }
    return codePage;
}

} // namespace

// UTF-16 code pages have no iconv name and would be read as UTF-8 here, so DecodeFileContent
// handles such files before it calls this.
std::u16string DecodeBytes(std::string_view bytes, uint32_t codePage) {
    const char* name = IconvNameOf(codePage);
    if (codePage == kCodePageUtf8 || name == nullptr) {
        return FromUtf8(bytes);
    }
    Iconv cd("UTF-16LE", name);
    if (!cd.ok()) {
        return FromUtf8(bytes);
    }
    std::string out;
    // Each round drops at least one byte, so the loop ends even when Run converts nothing. The
    // replacement is U+FFFD in little-endian order, matching the other output.
    while (!bytes.empty()) {
        size_t used = cd.Run(bytes, out);
        bytes.remove_prefix(used);
        if (bytes.empty()) {
            break;
        }
        // An invalid or truncated sequence: one replacement character per
        // byte we cannot read, then carry on from a fresh state.
        out += "\xFD\xFF";
        bytes.remove_prefix(1);
        cd.Reset();
    }
    return FromUtf16LeBytes(out);
}

std::string EncodeText(std::u16string_view text, uint32_t codePage) {
    const char* name = IconvNameOf(codePage);
    if (codePage == kCodePageUtf16Le || codePage == kCodePageUtf16Be) {
        return ToUtf16Bytes(text, codePage == kCodePageUtf16Be);
    }
    if (codePage == kCodePageUtf8 || name == nullptr) {
        return ToUtf8(text);
    }
    Iconv cd(name, "UTF-16LE");
    if (!cd.ok()) {
        return ToUtf8(text);
    }
    std::string question;
    // The length 2 is spelled out because the string is one UTF-16LE unit, '?' and a zero byte;
    // without it the view would end before the zero and hold half a unit.
    cd.Run(std::string_view("?\0", 2), question);
    cd.Reset();
    std::string in = ToUtf16Bytes(text, false);
    std::string_view rest = in;
    std::string out;
    while (!rest.empty()) {
        size_t used = cd.Run(rest, out);
        rest.remove_prefix(used);
        if (rest.empty()) {
            break;
        }
        // Skip the whole character: a surrogate pair is one character.
        auto unit = static_cast<char16_t>(static_cast<uint8_t>(rest[0]) |
                                          static_cast<uint8_t>(rest.size() > 1 ? rest[1] : 0) << 8);
        // U+1F600 is stored as 3D D8 00 DE: the first unit is D83D and the fourth byte, masked
        // with FC, gives DC, so 4 bytes go and one question mark is written. A lone surrogate
        // takes 2 bytes.
        bool pair = unit >= 0xD800 && unit <= 0xDBFF && rest.size() >= 4 &&
                    (static_cast<uint8_t>(rest[3]) & 0xFC) == 0xDC;
        rest.remove_prefix(std::min(rest.size(), size_t(pair ? 4 : 2)));
        out += question;
    }
    // Has to follow the last Run, as later output would start from the wrong state.
    cd.Flush(out);
    return out;
}

std::u16string DeclaredEncoding(std::u16string_view text) {
    constexpr std::u16string_view kOpen = u"<?xml";
    // The blank is required so that "<?xml-stylesheet" is not taken for a declaration.
    if (text.substr(0, kOpen.size()) != kOpen || text.size() <= kOpen.size() ||
        !IsSpace(text[kOpen.size()])) {
        return {};
    }
    // Limits the search to the declaration, so an encoding attribute of a later element is not
    // found. Without "?>" the whole text is searched.
    size_t close = text.find(u"?>");
    std::u16string_view declaration = text.substr(0, close);
    AttributeSpan span;
    if (!FindAttribute(declaration, kOpen.size(), u"encoding", span)) {
        return {};
    }
    return std::u16string(declaration.substr(span.valueBegin, span.valueEnd - span.valueBegin));
}

// Goes from '<' to '<' and keeps track of whether it is between the head tags; a meta elsewhere is
// ignored, and one without a charset lets the search go on.
std::u16string HtmlMetaCharset(std::u16string_view text) {
    bool inHead = false;
    for (size_t lt = text.find(u'<'); lt != std::u16string_view::npos;
         lt = text.find(u'<', lt + 1)) {
        bool end = lt + 1 < text.size() && text[lt + 1] == u'/';
        size_t nameAt = lt + (end ? 2 : 1);
        std::u16string_view name = text.substr(nameAt, NameLength(text, nameAt));
        if (EqualsIgnoreAsciiCase(name, u"head")) {
            inHead = !end;
            continue;
        }
        if (!inHead || end || !EqualsIgnoreAsciiCase(name, u"meta")) {
            continue;
        }
        size_t attributes = nameAt + name.size();
        AttributeSpan equiv;
        AttributeSpan content;
        if (!FindAttribute(text, attributes, u"http-equiv", equiv, true) ||
            !EqualsIgnoreAsciiCase(text.substr(equiv.valueBegin, equiv.valueEnd - equiv.valueBegin),
                                   u"Content-Type") ||
            !FindAttribute(text, attributes, u"content", content, true)) {
            continue;
        }
        std::u16string_view value =
            text.substr(content.valueBegin, content.valueEnd - content.valueBegin);
        constexpr std::u16string_view kCharset = u"charset=";
        // In "text/html; charset=iso-8859-1" the match is at 11 and the name runs from 19 to the
        // end. Adding on the left of the comparison keeps a value shorter than "charset=" from
        // wrapping the unsigned size.
        for (size_t i = 0; i + kCharset.size() <= value.size(); ++i) {
            if (EqualsIgnoreAsciiCase(value.substr(i, kCharset.size()), kCharset)) {
                std::u16string_view rest = value.substr(i + kCharset.size());
                size_t stop = rest.find_first_of(u"; \t\r\n");
                return std::u16string(rest.substr(0, stop));
            }
        }
    }
    return {};
}

std::u16string DecodeFileContent(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        return WithoutNul(FromUtf8(bytes));
    }
    if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
        bool bigEndian = bytes[0] == '\xFE';
        return DecodeUtf16File(bytes.substr(2), bigEndian);
    }
    uint32_t codePage = DeclaredCodePage(bytes);
    // Markup that names no encoding is read as UTF-8 even if some bytes are invalid; the validity
    // test below therefore decides only for content that starts with something else, such as a
    // blank line.
    if (codePage == 0 && StartsWith(bytes, "<")) {
        codePage = kCodePageUtf8;
    }
    std::string content(bytes);
    // Removing single zero bytes is possible only because UTF-16 with a byte-order mark has
    // already returned, and DeclaredCodePage does not answer UTF-16.
    content.erase(std::remove(content.begin(), content.end(), '\0'), content.end());
    if (codePage == 0) {
        codePage = IsValidUtf8(content) ? kCodePageUtf8 : kCodePageAnsi;
    }
    return DecodeBytes(content, codePage);
}

} // namespace tq::xml
