/*
 * Builds a tree of command results and renders it in two ways. Add and Append grow a node only
 * when it already holds members or items; ToJson and ToText then walk the tree recursively, each
 * choosing its branch by the type the variant holds. JSON strings are checked sequence by sequence
 * as UTF-8, so that bytes of another encoding come out as escapes, while the text form writes
 * strings unchanged.
 */
#include "cli/CtlValue.h"

#include <cstdio>
#include <string_view>

namespace tq {

namespace {

// The length of the well-formed UTF-8 sequence at text[at], 0 when the
// bytes there are not one (a stray byte, an overlong form, a surrogate,
// beyond U+10FFFF, cut short).
size_t Utf8SequenceAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    // Only the second byte's range depends on the lead byte; later bytes always lie in 80 to BF.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the final else,
    // as do stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
        // surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test must come first: it keeps byte(1) and the loop below from reading past the
    // end of the text.
    if (at + length > text.size() || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

void AppendEscape(std::string& out, unsigned code) {
    // Holds the six characters of an escape and the terminator; a code above FFFF would need more
    // digits and be cut.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
    out += escaped;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const size_t length = Utf8SequenceAt(text, i);
        if (length == 0) {
            // The byte as the lone surrogate U+DC80..U+DCFF that stands for it.
            AppendEscape(out, 0xDC00u + static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                AppendEscape(out, static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    out += '"';
}

} // namespace

// On a value that holds no members the call changes nothing. Names are not checked for duplicates:
// adding one twice prints it twice. Returning the value itself lets calls be chained.
CtlValue& CtlValue::Add(std::string name, CtlValue value) {
    if (auto* members = std::get_if<Members>(&value_))
        members->emplace_back(std::move(name), std::move(value));
    return *this;
}

// Has an effect only on a value made by List(); a default-constructed value holds members and
// ignores it.
CtlValue& CtlValue::Append(CtlValue value) {
    if (auto* items = std::get_if<Items>(&value_))
        items->push_back(std::move(value));
    return *this;
}

std::string CtlValue::ToJson() const {
    std::string out;
    if (const auto* b = std::get_if<bool>(&value_)) {
        out = *b ? "true" : "false";
    } else if (const auto* n = std::get_if<int64_t>(&value_)) {
        out = std::to_string(*n);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        AppendJsonString(out, *s);
    } else if (const auto* items = std::get_if<Items>(&value_)) {
        out += '[';
        for (size_t i = 0; i < items->size(); ++i)
            out += (i > 0 ? "," : "") + (*items)[i].ToJson();
        out += ']';
    } else if (const auto* members = std::get_if<Members>(&value_)) {
        out += '{';
        for (size_t i = 0; i < members->size(); ++i) {
            if (i > 0)
                out += ',';
            AppendJsonString(out, (*members)[i].first);
            out += ':' + (*members)[i].second.ToJson();
        }
        out += '}';
    }
    return out;
}

// Members and items end their own lines, whereas a scalar returns bare text without indent or
// newline, which the parent's line supplies. A member "dpi" holding "level" 2 gives "dpi:" and,
// two blanks deeper, "level: 2". An empty nested value leaves just its heading line.
std::string CtlValue::ToText(int indent) const {
    // The indent must not be negative: the cast would turn it into a huge length.
    const std::string pad(static_cast<size_t>(indent), ' ');
    std::string out;
    auto nested = [&](const CtlValue& value) {
        return std::holds_alternative<Members>(value.value_) ||
               std::holds_alternative<Items>(value.value_);
    };
    if (const auto* members = std::get_if<Members>(&value_)) {
        for (const auto& [name, value] : *members)
            out += nested(value) ? pad + name + ":\n" + value.ToText(indent + 2)
                                 : pad + name + ": " + value.ToText() + "\n";
    } else if (const auto* items = std::get_if<Items>(&value_)) {
        for (const CtlValue& item : *items)
            out += nested(item) ? pad + "-\n" + item.ToText(indent + 2)
                                : pad + "- " + item.ToText() + "\n";
    } else if (const auto* b = std::get_if<bool>(&value_)) {
        out = *b ? "yes" : "no";
    } else if (const auto* n = std::get_if<int64_t>(&value_)) {
        out = std::to_string(*n);
    } else if (const auto* s = std::get_if<std::string>(&value_)) {
        out = *s;
    }
    return out;
}

} // namespace tq
