// The XML document facility behind config.xml, profile files and macro files.
//
// The document is one UTF-16 text plus an index of its elements, navigated by
// a cursor of three positions (parent, current, child) and edited in place by
// inserting text. Positions are indexes into the element index; 0 stands for
// the document level. They stay valid while elements are added.
//
// Limits: LoadFile refuses files larger than kMaxFileSize (16 MiB) without
// reading them whole. Parsing, navigation and destruction use no recursion,
// so nesting depth is bounded only by memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

class XmlDocument {
public:
    static constexpr size_t kMaxFileSize = size_t{16} << 20;

    XmlDocument();

    // Replaces the text and parses it; returns whether it is well formed.
    bool SetText(std::u16string_view text);
    const std::u16string& GetText() const { return text_; }

    // Reads a file, detects its encoding (byte-order mark, XML declaration,
    // HTML meta charset, UTF-8 validity, else windows-1252) and makes its
    // content the text, NUL characters removed. The index is emptied; run
    // Parse next. Fails, leaving the document as it was, when the file cannot
    // be read or is larger than kMaxFileSize.
    [[nodiscard]] bool LoadFile(const std::filesystem::path& path);

    // Rebuilds the index from the text and puts the cursor at the document
    // level. False when the document is not well formed: no element, a
    // second root, a syntax error in markup, an end tag without its start
    // tag, or a start tag never ended. The index of what was found is kept.
    [[nodiscard]] bool Parse();

    // Looks among the children of the cursor's parent, after the current
    // element (or from the first child), for the next element with exactly
    // this name; it becomes current. The cursor stays put when none is found.
    bool FindChild(std::u16string_view name);
    // The same for the next child element whatever its name.
    bool FindChild();

    // Steps into the current element.
    bool Enter();
    // Steps out to the parent, which becomes current again.
    bool Leave();

    // The decoded value of an attribute of the current element; empty when
    // there is no current element or no such attribute.
    std::u16string GetAttribute(std::u16string_view name) const;
    // The tag name of the current element, or empty.
    std::u16string GetTagName() const;

    // Inserts "<name/>" and CR LF after the current element, or as the last
    // child of the cursor's parent, and makes it current. False for a name a
    // tag could not carry, or a parent that was never ended.
    bool AppendElement(std::u16string_view name);
    // Replaces or appends an attribute of the current element; the value is
    // escaped and written between double quotation marks.
    bool SetAttribute(std::u16string_view name, std::u16string_view value);

    // Writes the text in the encoding its XML declaration names (UTF-8 when
    // none or unknown), creating or replacing the file. No byte-order mark,
    // except for UTF-16, which cannot be read back without one.
    [[nodiscard]] bool SaveFile(const std::filesystem::path& path) const;

private:
    using Position = uint32_t;

    struct Element {
        size_t start = 0;  // offset of '<' in the text
        size_t length = 0; // through the end tag, or the start tag when empty
        size_t startTagLength = 0;
        size_t endTagLength = 0;
        size_t nameLength = 0;
        Position parent = 0;
        Position firstChild = 0;
        Position lastChild = 0;
        Position prev = 0;
        Position next = 0;
        bool emptyTag = false; // written as "<name .../>"
        bool illFormed = false;
        size_t End() const { return start + length; }
    };

    std::u16string_view NameOf(Position pos) const;
    Position AddElement(const Element& element);
    void LinkAfter(Position pos, Position prev);
    void LinkLast(Position pos, Position parent);
    // Edits the text and moves or stretches every element the edit affects.
    void Replace(size_t offset, size_t oldLength, std::u16string_view newText);
    size_t InsertionPointAfter(Position pos) const;
    void ResetCursor();
    bool FindChildIf(std::u16string_view name, bool anyName);

    std::u16string text_;
    std::vector<Element> elements_; // [0] is the document level
    Position parent_ = 0;
    Position current_ = 0;
    Position child_ = 0;

    friend class XmlParser;
};

} // namespace tq
