/*
 * Builds the element tree of a document in one pass from left to right. Run looks for the next
 * "<", Markup picks the reader for what starts there, and that reader sets pos to where the search
 * goes on. Start tags add an element and put it on the stack of open ones, and end tags take it
 * off and fix its length. An error only clears wellFormed_, while markup cut off by the end of the
 * text ends the pass. Either way the elements found so far stay in the index.
 */
#include "files/XmlParser.h"

#include "files/XmlTag.h"

namespace tq {
namespace {

// substr cuts off at the end of the text, so a tail shorter than what compares unequal; pos itself
// must not lie past the end, or substr throws.
bool HasAt(std::u16string_view text, size_t pos, std::u16string_view what) {
    return text.substr(pos, what.size()) == what;
}

} // namespace

bool XmlParser::Run() {
    // Entry 0 stands for the document itself, so real elements start at 1 and a parent of 0 means
    // top level.
    doc_.elements_.assign(1, XmlDocument::Element{});
    doc_.ResetCursor();
    size_t pos = 0;
    while (true) {
        size_t lt = text_.find(u'<', pos);
        if (lt == std::u16string_view::npos) {
            break;
        }
        Step step = Markup(lt, pos);
        if (step != Step::kOk) {
            wellFormed_ = false;
        }
        if (step == Step::kStop) {
            break;
        }
    }
    // Elements still open reach to the end of the text. Pop clears wellFormed_ for them, so this
    // must come before the result is worked out.
    while (!open_.empty()) {
        Pop(text_.size(), 0, true);
    }
    return wellFormed_ && doc_.elements_.size() > 1;
}

XmlParser::Step XmlParser::Markup(size_t lt, size_t& pos) {
    // A prolog or comment uses up the first place too: after "<?xml?>" a stray "<" already counts
    // as text.
    firstTag_ = !markupSeen_;
    markupSeen_ = true;
    if (HasAt(text_, lt, u"<?")) {
        return SkipTo(lt + 2, u"?>", pos);
    }
    if (HasAt(text_, lt, u"<!--")) {
        return Comment(lt, pos);
    }
    if (HasAt(text_, lt, u"<![CDATA[")) {
        return SkipTo(lt + 9, u"]]>", pos);
    }
    if (xml::EqualsIgnoreAsciiCase(text_.substr(lt, 9), u"<!DOCTYPE")) {
        return Doctype(lt, pos);
    }
    // Must stay below the three longer forms that also begin with "<!".
    if (HasAt(text_, lt, u"<!")) {
        pos = lt + 2;
        return Step::kError;
    }
    if (HasAt(text_, lt, u"</")) {
        return EndTag(lt, pos);
    }
    return StartTag(lt, pos);
}

XmlParser::Step XmlParser::SkipTo(size_t from, std::u16string_view terminator, size_t& pos) {
    size_t found = text_.find(terminator, from);
    if (found == std::u16string_view::npos) {
        pos = text_.size();
        return Step::kStop;
    }
    pos = found + terminator.size();
    return Step::kOk;
}

// "--" may only appear as the start of the closing "-->".
XmlParser::Step XmlParser::Comment(size_t lt, size_t& pos) {
    size_t dashes = text_.find(u"--", lt + 4);
    if (dashes == std::u16string_view::npos) {
        pos = text_.size();
        return Step::kStop;
    }
    if (HasAt(text_, dashes, u"-->")) {
        pos = dashes + 3;
        return Step::kOk;
    }
    // For "<!--a--b-->" the search goes on to the real end, so the rest of the comment is not read
    // as tags, but the error is still reported.
    Step step = SkipTo(dashes, u"-->", pos);
    return step == Step::kOk ? Step::kError : step;
}

// Skips quoted literals and the internal subset in brackets.
XmlParser::Step XmlParser::Doctype(size_t lt, size_t& pos) {
    size_t depth = 0;
    for (size_t i = lt + 9; i < text_.size(); ++i) {
        char16_t c = text_[i];
        if (c == u'"' || c == u'\'') {
            // Leaves i on the closing quote, so a "]" or ">" inside the literal is not counted.
            i = text_.find(c, i + 1);
            if (i == std::u16string_view::npos) {
                break;
            }
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && depth > 0) {
            --depth;
        } else if (c == u'>' && depth == 0) {
            pos = i + 1;
            return Step::kOk;
        }
    }
    pos = text_.size();
    return Step::kStop;
}

XmlParser::Step XmlParser::EndTag(size_t lt, size_t& pos) {
    size_t nameAt = lt + 2;
    size_t nameLength = xml::NameLength(text_, nameAt);
    size_t i = nameAt + nameLength;
    while (i < text_.size() && xml::IsSpace(text_[i])) {
        ++i;
    }
    if (i >= text_.size()) {
        pos = text_.size();
        return Step::kStop;
    }
    if (nameLength == 0 && !firstTag_) {
        pos = lt + 1;
        return Step::kOk; // "</" that starts no end tag is text
    }
    if (nameLength == 0 || text_[i] != u'>') {
        pos = lt + 1;
        return Step::kError;
    }
    pos = i + 1;
    auto found = openByName_.find(text_.substr(nameAt, nameLength));
    // A name whose elements have all been closed keeps an empty list in the map, hence the second
    // test.
    if (found == openByName_.end() || found->second.empty()) {
        return Step::kError; // no start tag to end
    }
    size_t depth = found->second.back();
    bool nestedUnended = open_.size() > depth + 1;
    // In "<a><b><c></a>" the depth of a is 0 and three elements are open, so c and b are popped
    // first and end where "</a>" begins.
    while (open_.size() > depth + 1) {
        Pop(lt, 0, true);
    }
    Pop(pos, pos - lt, false);
    return nestedUnended ? Step::kError : Step::kOk;
}

XmlParser::Step XmlParser::StartTag(size_t lt, size_t& pos) {
    size_t nameAt = lt + 1;
    size_t nameLength = xml::NameLength(text_, nameAt);
    if (nameLength == 0) {
        // A "<" that starts no tag ("a < b") is text; only the document's
        // first tag must be one.
        pos = lt + 1;
        return firstTag_ ? Step::kError : Step::kOk;
    }
    size_t i = nameAt + nameLength;
    xml::AttributeSpan span;
    xml::AttributeScan scan;
    // Only moves i to the end of the attributes; their spans are not kept.
    while ((scan = xml::NextAttribute(text_, i, span)) == xml::AttributeScan::kAttribute) {
    }
    // Also catches an unclosed quote, which leaves i at the end. Ruling out a final "/" makes
    // reading text_[i + 1] below valid.
    if (i >= text_.size() || (text_[i] == u'/' && i + 1 >= text_.size())) {
        pos = text_.size();
        return Step::kStop;
    }
    bool empty = text_[i] == u'/' && text_[i + 1] == u'>';
    if (scan == xml::AttributeScan::kError || (!empty && text_[i] != u'>')) {
        // Past the first tag a malformed one ("<b c=>") is text, as a "<"
        // that starts no tag is.
        pos = lt + 1;
        return firstTag_ ? Step::kError : Step::kOk;
    }
    size_t end = i + (empty ? 2 : 1);

    XmlDocument::Element element;
    element.start = lt;
    element.startTagLength = end - lt;
    element.length = end - lt;
    element.nameLength = nameLength;
    element.emptyTag = empty;
    Position parent = open_.empty() ? 0 : open_.back();
    // Asked before the new element is linked, or it would count itself. A second root is still
    // added.
    bool secondRoot = parent == 0 && doc_.elements_[0].firstChild != 0;
    Position added = doc_.AddElement(element);
    doc_.LinkLast(added, parent);
    if (!empty) {
        Push(added);
    }
    pos = end;
    return secondRoot ? Step::kError : Step::kOk;
}

void XmlParser::Push(Position pos) {
    // The size before the push is the index the element is about to get in open_.
    openByName_[doc_.NameOf(pos)].push_back(open_.size());
    open_.push_back(pos);
}

void XmlParser::Pop(size_t end, size_t endTagLength, bool unended) {
    Position pos = open_.back();
    open_.pop_back();
    // The innermost element is also the deepest of its name, so the last depth in the list is its
    // own.
    openByName_[doc_.NameOf(pos)].pop_back();
    XmlDocument::Element& element = doc_.elements_[pos];
    element.length = end - element.start;
    element.endTagLength = endTagLength;
    if (unended) {
        element.illFormed = true;
        wellFormed_ = false;
    }
}

} // namespace tq
