// Builds the element index of an XmlDocument from its text. Iterative: an
// explicit stack of open elements, so nesting depth costs heap, not stack.
#pragma once

#include "files/XmlDocument.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace tq {

class XmlParser {
public:
    explicit XmlParser(XmlDocument& document) : doc_(document), text_(document.text_) {}
    // Returns whether the text is well formed.
    bool Run();

private:
    using Position = XmlDocument::Position;
    enum class Step {
        kOk,
        kError, // ill-formed; parsing resumes at pos
        kStop,  // ran off the end of the text: nothing after it can be markup
    };

    Step Markup(size_t lt, size_t& pos);
    Step StartTag(size_t lt, size_t& pos);
    Step EndTag(size_t lt, size_t& pos);
    Step SkipTo(size_t from, std::u16string_view terminator, size_t& pos);
    Step Comment(size_t lt, size_t& pos);
    Step Doctype(size_t lt, size_t& pos);
    void Push(Position pos);
    // Closes the innermost open element; unended ones stop at `end`.
    void Pop(size_t end, size_t endTagLength, bool unended);

    XmlDocument& doc_;
    std::u16string_view text_;
    std::vector<Position> open_;
    // For each name, the depths in open_ where an element of that name is
    // open, so an end tag finds its start tag without scanning the stack.
    std::unordered_map<std::u16string_view, std::vector<size_t>> openByName_;
    bool wellFormed_ = true;
    bool markupSeen_ = false;
    // The "<" being read is the first of the document.
    bool firstTag_ = false;
};

} // namespace tq
