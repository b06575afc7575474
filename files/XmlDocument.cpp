/*
 * Keeps an XML text and an index of its elements in step, so that values can be read and edited
 * while the rest of the text stays as written. SetText, or LoadFile followed by Parse, fills the
 * index; FindChild, Enter and Leave move the cursor along its links. AppendElement and
 * SetAttribute edit through Replace, which corrects the start and length of the indexed elements
 * but not their tag lengths, so the callers adjust those themselves. SaveFile encodes the text
 * alone and needs no index.
 */
#include "files/XmlDocument.h"

#include "files/XmlEncoding.h"
#include "files/XmlEntities.h"
#include "files/XmlParser.h"
#include "files/XmlTag.h"
#include "platform/FileBytes.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace tq {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Only a regular file of at most limit bytes is read; it is opened without
// blocking, so a FIFO in its place cannot hang the caller.
bool ReadLimited(const std::filesystem::path& path, size_t limit, std::string& bytes) {
    auto read = ReadFileBytes(path.string(), limit);
    if (!read) {
        return false;
    }
    bytes = std::move(*read);
    return true;
}

} // namespace

// Creates slot 0, the document level, so a search before any text is loaded finds no child instead
// of reading past the vector.
XmlDocument::XmlDocument() : elements_(1) {}

bool XmlDocument::SetText(std::u16string_view text) {
    text_.assign(text);
    return Parse();
}

bool XmlDocument::LoadFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!ReadLimited(path, kMaxFileSize, bytes)) {
        return false;
    }
    text_ = xml::DecodeFileContent(bytes);
    // The old index describes the old text; nothing may point into it.
    elements_.assign(1, Element{});
    // The cursor held positions in the emptied index; kept, they would point past its single slot.
    ResetCursor();
    return true;
}

bool XmlDocument::Parse() {
    return XmlParser(*this).Run();
}

void XmlDocument::ResetCursor() {
    parent_ = 0;
    current_ = 0;
    child_ = 0;
}

// The result views text_, so whoever edits the text must copy the name first.
std::u16string_view XmlDocument::NameOf(Position pos) const {
    const Element& e = elements_[pos];
    return std::u16string_view(text_).substr(e.start + 1, e.nameLength);
}

// New elements go to the end of the vector wherever they stand in the text; document order lives
// in the sibling links. push_back may move the vector, so no Element reference may be held across
// this call.
XmlDocument::Position XmlDocument::AddElement(const Element& element) {
    elements_.push_back(element);
    return static_cast<Position>(elements_.size() - 1);
}

// Works for parent 0 too, as the document level has child links like the others. A last child of 0
// means there were no children, so pos becomes the first as well.
void XmlDocument::LinkLast(Position pos, Position parent) {
    Position last = elements_[parent].lastChild;
    elements_[pos].parent = parent;
    elements_[pos].prev = last;
    elements_[pos].next = 0;
    if (last != 0) {
        elements_[last].next = pos;
    } else {
        elements_[parent].firstChild = pos;
    }
    elements_[parent].lastChild = pos;
}

// The parent is taken from prev, which must already be linked.
void XmlDocument::LinkAfter(Position pos, Position prev) {
    Position parent = elements_[prev].parent;
    Position next = elements_[prev].next;
    elements_[pos].parent = parent;
    elements_[pos].prev = prev;
    elements_[pos].next = next;
    elements_[prev].next = pos;
    if (next != 0) {
        elements_[next].prev = pos;
    } else {
        elements_[parent].lastChild = pos;
    }
}

// Starting behind the current element lets repeated calls walk the siblings: with children a, b, a
// and no current element, searching for "a" gives the first, then the third, then false with the
// cursor still on the third.
bool XmlDocument::FindChildIf(std::u16string_view name, bool anyName) {
    Position p = current_ != 0 ? elements_[current_].next : elements_[parent_].firstChild;
    for (; p != 0; p = elements_[p].next) {
        if (anyName || NameOf(p) == name) {
            current_ = p;
            child_ = 0;
            return true;
        }
    }
    return false;
}

bool XmlDocument::FindChild(std::u16string_view name) {
    return FindChildIf(name, false);
}

bool XmlDocument::FindChild() {
    return FindChildIf({}, true);
}

// Takes up the child that Leave remembered, so going out and in again continues from the same
// place. After a successful FindChild child_ is 0, and the next search begins at the first child.
bool XmlDocument::Enter() {
    if (current_ == 0) {
        return false;
    }
    parent_ = current_;
    current_ = child_;
    child_ = 0;
    return true;
}

// Each position is read before it is overwritten, so the order of the assignments matters. Only
// one level is remembered: a second Leave overwrites child_.
bool XmlDocument::Leave() {
    if (parent_ == 0) {
        return false;
    }
    child_ = current_;
    current_ = parent_;
    parent_ = elements_[parent_].parent;
    return true;
}

std::u16string XmlDocument::GetAttribute(std::u16string_view name) const {
    if (current_ == 0) {
        return {};
    }
    const Element& e = elements_[current_];
    std::u16string_view tag = std::u16string_view(text_).substr(e.start, e.startTagLength);
    xml::AttributeSpan span;
    if (!xml::FindAttribute(tag, 1 + e.nameLength, name, span)) {
        return {};
    }
    return xml::DecodeAttributeValue(tag.substr(span.valueBegin, span.valueEnd - span.valueBegin));
}

std::u16string XmlDocument::GetTagName() const {
    return current_ == 0 ? std::u16string() : std::u16string(NameOf(current_));
}

// An element behind the edit moves, one around it changes length, the others stay. For an
// insertion both bounds are strict: with "<a/>" at 10, inserting 6 characters at 10 moves it to
// 16, while inserting at 14, its end, leaves it alone.
void XmlDocument::Replace(size_t offset, size_t oldLength, std::u16string_view newText) {
    text_.replace(offset, oldLength, newText);
    size_t editEnd = offset + oldLength;
    for (size_t i = 1; i < elements_.size(); ++i) {
        Element& e = elements_[i];
        bool contains = oldLength == 0 ? e.start < offset && offset < e.End()
                                       : e.start <= offset && editEnd <= e.End();
        if (e.start >= editEnd) {
            e.start = e.start - oldLength + newText.size();
        } else if (contains) {
            e.length = e.length - oldLength + newText.size();
        }
    }
}

// Directly after the element, or past the line break and blanks that follow
// it when the next thing is a tag, so the new element gets a line of its own.
size_t XmlDocument::InsertionPointAfter(Position pos) const {
    // With "<a/>", CR LF, "<b/>" the scan runs from 4 to 6, where b begins. If plain text follows
    // instead, the result stays 4.
    size_t end = elements_[pos].End();
    size_t i = end;
    while (i < text_.size() && xml::IsSpace(text_[i])) {
        ++i;
    }
    return i < text_.size() && text_[i] == u'<' ? i : end;
}

// Each branch edits the text before the element joins the index; added earlier, it would be
// shifted by its own insertion.
bool XmlDocument::AppendElement(std::u16string_view name) {
    if (!xml::IsValidName(name)) {
        return false;
    }
    std::u16string tag = std::u16string(u"<").append(name).append(u"/>");
    Element element;
    element.nameLength = name.size();
    element.emptyTag = true;
    element.startTagLength = element.length = tag.size();
    const std::u16string line = tag + u"\r\n";

    if (current_ != 0) {
        element.start = InsertionPointAfter(current_);
        Replace(element.start, 0, line);
        Position added = AddElement(element);
        LinkAfter(added, current_);
        current_ = added;
        child_ = 0;
        return true;
    }
    if (parent_ == 0) {
        element.start = text_.size();
        Replace(element.start, 0, line);
    } else if (elements_[parent_].illFormed) {
        return false; // no end tag to insert before
    } else if (elements_[parent_].emptyTag) {
        // "<p/>" becomes "<p>", CR LF, the new line, "</p>".
        std::u16string close = std::u16string(u"</").append(NameOf(parent_)).append(u">");
        // For "<p/>" at 0 and a new "<a/>", at is 2 and 13 characters replace the "/>". Replace
        // stretches p from 4 to 15, its start tag shrinks from 4 to 3, and the new element starts
        // at 5, past ">" and CR LF.
        size_t at = elements_[parent_].start + elements_[parent_].startTagLength - 2;
        Replace(at, 2, u">\r\n" + line + close);
        Element& parent = elements_[parent_];
        parent.startTagLength -= 1;
        parent.endTagLength = close.size();
        parent.emptyTag = false;
        element.start = at + 3;
    } else {
        element.start = elements_[parent_].End() - elements_[parent_].endTagLength;
        Replace(element.start, 0, line);
    }
    Position added = AddElement(element);
    LinkLast(added, parent_);
    current_ = added;
    child_ = 0;
    return true;
}

bool XmlDocument::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (current_ == 0 || !xml::IsValidName(name)) {
        return false;
    }
    std::u16string attribute =
        std::u16string(name).append(u"=\"").append(xml::EscapeAttributeValue(value)).append(u"\"");
    const Element& e = elements_[current_];
    std::u16string_view tag = std::u16string_view(text_).substr(e.start, e.startTagLength);
    xml::AttributeSpan span;
    size_t start = e.start;
    // Holds the length of the whole text: its change after the edit equals the change of the tag.
    // When a shorter value shrinks the text, the unsigned difference wraps and the addition below
    // wraps back to the right length.
    size_t oldTagLength = text_.size();
    if (xml::FindAttribute(tag, 1 + e.nameLength, name, span)) {
        Replace(start + span.nameBegin, span.end - span.nameBegin, attribute);
    } else {
        // The new attribute goes before the closing "/>" or ">", which take 2 or 1 characters.
        size_t at = start + e.startTagLength - (e.emptyTag ? 2 : 1);
        Replace(at, 0, u" " + attribute);
    }
    elements_[current_].startTagLength += text_.size() - oldTagLength;
    return true;
}

bool XmlDocument::SaveFile(const std::filesystem::path& path) const {
    uint32_t codePage = xml::CodePageOfName(xml::DeclaredEncoding(text_));
    if (codePage == 0) {
        codePage = xml::kCodePageUtf8;
    }
    std::string bytes;
    if (codePage == xml::kCodePageUtf16Le) {
        bytes = "\xFF\xFE";
    } else if (codePage == xml::kCodePageUtf16Be) {
        bytes = "\xFE\xFF";
    }
    bytes += xml::EncodeText(text_, codePage);
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fclose writes out what is still buffered, so its failure counts too. It stands first so that
    // a short write cannot skip it, and release keeps the deleter from closing the file a second
    // time.
    return std::fclose(file.release()) == 0 && written;
}

} // namespace tq
