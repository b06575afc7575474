// XmlDocument checked against libxml2's xmllint, which we did not write: it
// must agree on well-formedness for the faults we detect and read exactly the
// same attribute values.
#include "files/XmlDocument.h"
#include "platform/Text.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace tq {
namespace {

// Runs the same XML through XmlDocument and through the xmllint command and compares the results.
// The helpers build shell commands: one takes xmllint's exit status as its verdict on a file,
// another reads the value of an XPath expression from its output. Each test first puts its text on
// disk, since xmllint reads files, then queries both readers. Three tests go from text to reader;
// the last builds a document with XmlDocument, saves it and lets xmllint read it back.
bool HaveXmllint() {
    return std::system("xmllint --version >/dev/null 2>&1") == 0;
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

bool XmllintAccepts(const std::filesystem::path& file) {
    std::string command = "xmllint --noout " + Quoted(file) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The string value of an XPath expression, as xmllint prints it.
std::string XmllintString(const std::filesystem::path& file, const std::string& xpath) {
    // The XPath string() function gives the text of the first matching node, and turns a number
    // such as count(/root/e) into digits, so one helper serves both uses. The shell's double
    // quotes surround the expression.
    std::string command =
        "xmllint --xpath \"string(" + xpath + ")\" " + Quoted(file) + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // Not an empty string: that would equal the expected value of an element with v="" and
        // hide the failure.
        return "<popen failed>";
    }
    std::string out;
    char buffer[4096];
    size_t got = 0;
    // The buffer is not null-terminated, so each block is appended by the length actually read.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    pclose(pipe);
    if (!out.empty() && out.back() == '\n') {
        out.pop_back(); // xmllint ends its output with a line break
    }
    return out;
}

class XmllintOracle : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing tool shows up as
        // a failed test and not as a skipped one.
        ASSERT_TRUE(HaveXmllint())
            << "xmllint is not installed (libxml2-utils, scripts/install-deps.sh)";
    }
    test::TempFolder folder;
};

// Every `e` element of the root carries attribute v; both sides read each.
TEST_F(XmllintOracle, AttributeValuesMatch) {
    // The harder values test decoding. "a&amp;amp;b &#38;#65;" must read as "a&amp;b &#65;",
    // because references are decoded once only. Tab and line breaks written as references must
    // survive, while literal ones would be normalised to blanks. &#x1F600; and &#128512; are the
    // same character, which takes two UTF-16 units.
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<root>\r\n"
        "<e v=\"double quoted\"/>\r\n"
        "<e v='single quoted with \"double\" inside'/>\r\n"
        "<e v=\"with 'single' inside\"/>\r\n"
        "<e v=\"&amp;&lt;&gt;&quot;&apos;\"/>\r\n"
        "<e v='&#65;&#x42;&#xe9;&#233;&#x1F600;&#128512;'/>\r\n"
        "<e v=\"\xE9\xBC\xA0\xE6\xA0\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xED\x95\x9C\"/>\r\n"
        "<e   v = \"blanks around\"   />\r\n"
        "<e w=\"other\" v=\"second attribute\"></e>\r\n"
        "<e v=\"\"/>\r\n"
        "<e v=\"a&amp;amp;b &#38;#65;\"/>\r\n"
        "<e v=\"&#x9;tab&#xD;&#xA;line\"/>\r\n"
        "<!-- a comment with <e v='not an element'/> -->\r\n"
        "<![CDATA[<e v=\"not an element either\"/>]]>\r\n"
        "<e v=\"after comment and CDATA\">\r\n"
        "<inner v=\"nested\"/>\r\n"
        "</e>\r\n"
        "</root>\r\n";
    std::filesystem::path file = folder.Write("values.xml", document);
    // If xmllint refused the file, its queries would have no values to compare with.
    ASSERT_TRUE(XmllintAccepts(file));

    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(file));
    ASSERT_TRUE(doc.Parse());
    ASSERT_TRUE(doc.FindChild(u"root"));
    doc.Enter();
    int index = 0;
    // Each call goes on from the element found last, so the loop visits the children of root in
    // document order.
    while (doc.FindChild(u"e")) {
        // XPath positions start at 1, so the index is raised before it is used.
        ++index;
        std::string expected = XmllintString(file, "/root/e[" + std::to_string(index) + "]/@v");
        EXPECT_EQ(ToUtf8(doc.GetAttribute(u"v")), expected) << "element " << index;
    }
    // Without this the test would pass if the loop found nothing. The look-alikes in the comment
    // and the CDATA section do not count, nor does the nested inner element.
    EXPECT_EQ(index, 12);
    EXPECT_EQ(XmllintString(file, "count(/root/e)"), "12");
}

TEST_F(XmllintOracle, BothRejectTheFaultsWeDetect) {
    struct Case {
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"TwoRoots", "<a/>\r\n<b/>\r\n"},
        {"UnendedStartTag", "<a>\r\n<b>\r\n</a>\r\n"},
        {"UnendedRoot", "<a>\r\n<b/>\r\n"},
        {"StrayEndTag", "<a>\r\n</b>\r\n</a>\r\n"},
        {"StrayEndTagAfterRoot", "<a/>\r\n</a>\r\n"},
        {"DoubleDashInComment", "<a><!-- x -- y --></a>"},
        {"CommentEndingInDash", "<a><!-- x ---></a>"},
        {"UnendedComment", "<a/><!-- x"},
        {"UnendedCdata", "<a><![CDATA[ x </a>"},
        {"NoElement", "<?xml version=\"1.0\"?>\r\n"},
        {"MalformedFirstTag", "< a/>"},
        {"UnendedQuote", "<a v='1/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The label doubles as the file name, so labels must differ and be valid in a path.
        std::filesystem::path file = folder.Write(std::string(c.label) + ".xml", c.text);
        EXPECT_FALSE(XmllintAccepts(file)) << "the oracle should reject this case";
        XmlDocument doc;
        // Loading succeeds even for malformed text; it is Parse that must report the fault.
        ASSERT_TRUE(doc.LoadFile(file));
        EXPECT_FALSE(doc.Parse());
    }
}

// Where we knowingly part from the oracle: a "<" that starts no tag is text
// to our reader (only the first tag must be one), as the catalogues and
// profiles written by other tools expect; xmllint rejects it.
TEST_F(XmllintOracle, KnownDifferencesAreOnlyTheStrayLessThan) {
    struct Case {
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {"LessThanInText", "<a>x < y</a>\r\n"},
        {"LessThanBeforeEquals", "<a>\r\n<b/>1 <= 2\r\n</a>\r\n"},
        {"EndTagWithoutName", "<a></></a>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::path file = folder.Write(std::string(c.label) + ".xml", c.text);
        EXPECT_FALSE(XmllintAccepts(file)) << "no longer a difference";
        XmlDocument doc;
        ASSERT_TRUE(doc.LoadFile(file));
        EXPECT_TRUE(doc.Parse());
        // Accepting the text is not enough: the stray "<" must not keep the root from being found
        // either.
        EXPECT_TRUE(doc.FindChild(u"a"));
    }
}

TEST_F(XmllintOracle, AcceptsWhatWeWrite) {
    XmlDocument doc;
    doc.SetText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    ASSERT_TRUE(doc.AppendElement(u"macro"));
    // An appended element becomes the current one, so Enter makes the next ones its children.
    doc.Enter();
    ASSERT_TRUE(doc.AppendElement(u"macroinfo"));
    // Mixes the characters that markup reserves, both kinds of quote, and letters outside ASCII,
    // the last needing a surrogate pair.
    const std::u16string value = u"<&>'\" \u00e9\u9f20\U0001F600";
    ASSERT_TRUE(doc.SetAttribute(u"macro_name", value));
    // Added without another Enter, so it becomes a sibling of macroinfo, as the XPath expressions
    // below require.
    ASSERT_TRUE(doc.AppendElement(u"macroitems"));
    doc.Enter();
    ASSERT_TRUE(doc.AppendElement(u"item"));
    ASSERT_TRUE(doc.SetAttribute(u"type", u"1"));
    std::filesystem::path file = folder.path() / "written.xml";
    ASSERT_TRUE(doc.SaveFile(file));

    EXPECT_TRUE(XmllintAccepts(file));
    EXPECT_EQ(XmllintString(file, "/macro/macroinfo/@macro_name"), ToUtf8(value));
    EXPECT_EQ(XmllintString(file, "/macro/macroitems/item/@type"), "1");
}

} // namespace
} // namespace tq
