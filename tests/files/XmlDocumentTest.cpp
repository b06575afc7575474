// Parsing, navigation and attribute decoding of XmlDocument.
#include "files/XmlDocument.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Exercises the reading side of XmlDocument: whether a text is well formed, how the cursor moves,
// and how attribute values are decoded. Well-formedness and decoding are tables whose rows become
// separate tests, while navigation uses a fixture that starts inside the root of a small
// profile-like document. SetText parses, FindChild moves to a following sibling, Enter and Leave
// change level, and GetAttribute reads the current element. Two further tests use 100000 elements
// to check that depth and stray end tags are coped with.
struct ParseCase {
    const char* label;
    const char16_t* text;
    bool wellFormed;
};
// A failing case names its row (the bytes of the struct say nothing).
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.label;
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReportsWellFormedness) {
    XmlDocument doc;
    EXPECT_EQ(doc.SetText(GetParam().text), GetParam().wellFormed);
}

// The label becomes part of the test name, so it has to be unique in the table and made of letters
// and digits. The parser is laxer than the XML standard: unquoted values, attributes without a
// value and a bare "<" in text are accepted. In the last row " < " is text, but <b> still opens an
// element that nothing ends, so the result is false.
INSTANTIATE_TEST_SUITE_P(
    Documents, ParseTest,
    testing::Values(ParseCase{"EmptyElement", u"<a/>", true},
                    ParseCase{"WithDeclarationAndCrLf",
                              u"<?xml version=\"1.0\"?>\r\n<a>\r\n<b/>\r\n</a>\r\n", true},
                    ParseCase{"AllQuoteStyles", u"<a x='1' y=\"2\" z=3 w/>", true},
                    ParseCase{"BlankBeforeEndTagClose", u"<a></a >", true},
                    ParseCase{"CommentCdataPi", u"<a><!-- c --><![CDATA[<b>]]><?pi x?></a>", true},
                    ParseCase{"Doctype", u"<!DOCTYPE a [ <!ELEMENT a ANY> ]><a/>", true},
                    ParseCase{"TextAroundElements", u"<a>one<b/>two</a>", true},
                    ParseCase{"NoText", u"", false},
                    ParseCase{"NoElement", u"just text <!-- and a comment -->", false},
                    ParseCase{"TwoRoots", u"<a/><b/>", false},
                    ParseCase{"UnendedChild", u"<a><b></a>", false},
                    ParseCase{"UnendedRoot", u"<a><b/>", false},
                    ParseCase{"StrayEndTag", u"<a></a></b>", false},
                    ParseCase{"StrayEndTagInside", u"<a></c></a>", false},
                    ParseCase{"EndTagNamesAreCaseSensitive", u"<a></A>", false},
                    ParseCase{"DoubleDashInComment", u"<a><!-- x -- y --></a>", false},
                    ParseCase{"UnendedComment", u"<a/><!-- x", false},
                    ParseCase{"UnendedCdata", u"<a><![CDATA[ x </a>", false},
                    ParseCase{"UnendedDoctype", u"<!DOCTYPE a [ <a/>", false},
                    ParseCase{"OtherBangConstruct", u"<a><!x></a>", false},
                    ParseCase{"BlankAfterLessThan", u"< a/>", false},
                    ParseCase{"UnendedQuote", u"<a x='1></a>", false},
                    ParseCase{"UnendedStartTag", u"<a x='1'", false},
                    ParseCase{"EqualsWithoutValue", u"<a x=></a>", false},
                    ParseCase{"LessThanInsideTag", u"<a <b/></a>", false},
                    // A "<" that starts no tag is text, unless it is the first.
                    ParseCase{"LessThanInText", u"<a>x < y, 1 <= 2 <> 3</a>", true},
                    ParseCase{"LessThanBetweenElements", u"<a><b/> < <c/></a>", true},
                    ParseCase{"LessThanAfterRoot", u"<a/>\r\n<", true},
                    ParseCase{"EndTagWithoutNameIsText", u"<a></></a>", true},
                    ParseCase{"FirstTagWithoutName", u"<>text<a/>", false},
                    // Past the first tag a malformed one is text too.
                    ParseCase{"MalformedLaterTag", u"<a><b c=><d/></a>", true},
                    ParseCase{"MalformedLaterTagInsideTag", u"<a><b <c/></a>", true},
                    ParseCase{"TextLessThanThenUnended", u"<a> < <b></a>", false}),
    [](const auto& info) { return info.param.label; });

// A document shaped like a profile file, with look-alike names.
constexpr char16_t kProfile[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                u"<profile>\r\n"
                                u"<mouse value=\"lower\"/>\r\n"
                                u"<Mouse_DPI value=\"dpi\"/>\r\n"
                                u"<Mouse value=\"first\"/>\r\n"
                                u"<Mouse value=\"second\">\r\n"
                                u"<child value=\"inner\"/>\r\n"
                                u"</Mouse>\r\n"
                                u"</profile>\r\n";

class NavigationTest : public testing::Test {
protected:
    // Leaves the cursor inside profile with no child current, so the first FindChild of a test
    // begins at the first child. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(doc.SetText(kProfile));
        ASSERT_TRUE(doc.FindChild(u"profile"));
        ASSERT_TRUE(doc.Enter());
    }
    XmlDocument doc;
};

TEST_F(NavigationTest, FindChildMatchesTheWholeNameExactly) {
    // The search passes "mouse", which differs in case, and "Mouse_DPI", which merely begins with
    // the name. Repeating the call goes on from the match, which is how a caller walks elements of
    // equal name.
    ASSERT_TRUE(doc.FindChild(u"Mouse"));
    EXPECT_EQ(doc.GetAttribute(u"value"), u"first");
    ASSERT_TRUE(doc.FindChild(u"Mouse"));
    EXPECT_EQ(doc.GetAttribute(u"value"), u"second");
    EXPECT_FALSE(doc.FindChild(u"Mouse"));
    EXPECT_EQ(doc.GetAttribute(u"value"), u"second") << "a failed search leaves the cursor";
}

TEST_F(NavigationTest, FindChildSearchesOnlyAfterTheCurrentElement) {
    ASSERT_TRUE(doc.FindChild(u"Mouse_DPI"));
    // The lowercase element stands before the current one, so it is out of reach. The miss does
    // not move the cursor, and the next search still finds Mouse.
    EXPECT_FALSE(doc.FindChild(u"mouse"));
    EXPECT_TRUE(doc.FindChild(u"Mouse"));
}

TEST_F(NavigationTest, EnterOnAChildlessElementThenLeaveReturnsToIt) {
    ASSERT_TRUE(doc.FindChild(u"Mouse"));
    ASSERT_TRUE(doc.Enter());
    // A child element does exist, but under the second Mouse; finding it here would mean that the
    // search had left the entered element.
    EXPECT_FALSE(doc.FindChild(u"child"));
    EXPECT_FALSE(doc.FindChild());
    EXPECT_EQ(doc.GetAttribute(u"value"), u"") << "no current element inside";
    ASSERT_TRUE(doc.Leave());
    EXPECT_EQ(doc.GetAttribute(u"value"), u"first");
    EXPECT_TRUE(doc.FindChild(u"Mouse"));
}

TEST_F(NavigationTest, LeaveThenEnterResumesAtTheChildItLeft) {
    // The search runs twice because the second Mouse is the one that has a child.
    ASSERT_TRUE(doc.FindChild(u"Mouse"));
    ASSERT_TRUE(doc.FindChild(u"Mouse"));
    ASSERT_TRUE(doc.Enter());
    ASSERT_TRUE(doc.FindChild(u"child"));
    ASSERT_TRUE(doc.Leave());
    // Entering again restores the child that was current at Leave instead of starting before the
    // first one, so a search from here would look only past that child.
    ASSERT_TRUE(doc.Enter());
    EXPECT_EQ(doc.GetTagName(), u"child");
    EXPECT_EQ(doc.GetAttribute(u"value"), u"inner");
}

TEST_F(NavigationTest, TheDocumentLevelBounds) {
    // The fixture is one level down, so the first Leave makes the root current and the second has
    // nowhere to go.
    ASSERT_TRUE(doc.Leave());
    EXPECT_EQ(doc.GetTagName(), u"profile");
    EXPECT_FALSE(doc.Leave());
    EXPECT_FALSE(doc.FindChild(u"profile")) << "the root has no following sibling";
    // Parse indexes the same text again and drops the cursor, so FindChild has to run before Enter
    // can work.
    ASSERT_TRUE(doc.Parse());
    EXPECT_FALSE(doc.Enter()) << "no current element after Parse";
    EXPECT_EQ(doc.GetAttribute(u"value"), u"");
}

struct AttributeCase {
    const char* label;
    const char16_t* tag;
    const char16_t* name;
    std::u16string expected;
};
// A failing case names its row (the bytes of the struct say nothing).
void PrintTo(const AttributeCase& c, std::ostream* out) {
    *out << c.label;
}

class AttributeTest : public testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeTest, DecodesTheValue) {
    XmlDocument doc;
    // The result is not asserted because the "Unquoted" row never closes its element. SetText
    // returns false for it, yet the element can still be found and read.
    doc.SetText(GetParam().tag);
    ASSERT_TRUE(doc.FindChild(u"e"));
    EXPECT_EQ(doc.GetAttribute(GetParam().name), GetParam().expected);
}

// References that cannot be decoded stay as written instead of being dropped. Among them are zero,
// the lone surrogate D800, and 110000 hex, which is one past the last Unicode code point. 1F600
// hex and 128512 are the same character and give one surrogate pair each. Entity names match in
// other case too, so &EURO; gives the euro sign, whereas attribute names must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Values, AttributeTest,
    testing::Values(
        AttributeCase{"FiveXmlEntities", u"<e v=\"&amp;&lt;&gt;&quot;&apos;\"/>", u"v", u"&<>\"'"},
        AttributeCase{"DecimalAndHex", u"<e v='&#65;&#x42;&#X43;&#x00e9;'/>", u"v", u"ABC\u00e9"},
        AttributeCase{"AstralBecomesSurrogatePair", u"<e v='&#x1F600;&#128512;'/>", u"v",
                      u"\U0001F600\U0001F600"},
        AttributeCase{"HtmlEntities", u"<e v='&eacute;&nbsp;&euro;&thetasym;&Omega;'/>", u"v",
                      u"\u00e9\u00a0\u20ac\u03d1\u03a9"},
        AttributeCase{"HtmlNamesInOtherCase", u"<e v='&AMP;&EURO;&Nbsp;'/>", u"v",
                      u"&\u20ac\u00a0"},
        AttributeCase{"UnknownStays", u"<e v='&bogus; &amp'/>", u"v", u"&bogus; &amp"},
        AttributeCase{"NameLongerThanNineStays", u"<e v='&thetasymxx;'/>", u"v", u"&thetasymxx;"},
        AttributeCase{"NonCharactersStay",
                      u"<e v='&#; &#x; &#0; &#xD800; &#x110000; &#99999999999;'/>", u"v",
                      u"&#; &#x; &#0; &#xD800; &#x110000; &#99999999999;"},
        AttributeCase{"BareAmpersand", u"<e v='a & b'/>", u"v", u"a & b"},
        AttributeCase{"SingleQuotesHoldDoubleQuotes", u"<e v='say \"hi\"'/>", u"v", u"say \"hi\""},
        AttributeCase{"Unquoted", u"<e v=12 w=x>", u"v", u"12"},
        AttributeCase{"BlanksAroundEquals", u"<e v = \"1\" />", u"v", u"1"},
        AttributeCase{"CjkKeptAsIs", u"<e v='\u9f20\u6807'/>", u"v", u"\u9f20\u6807"},
        AttributeCase{"WithoutValue", u"<e v w='1'/>", u"v", u""},
        AttributeCase{"Missing", u"<e vv='1' w='2'/>", u"v", u""},
        AttributeCase{"NameIsCaseSensitive", u"<e V='1'/>", u"v", u""},
        AttributeCase{"FirstOfTwo", u"<e v='1' v='2'/>", u"v", u"1"},
        AttributeCase{"NotFromAChild", u"<e><c v='1'/></e>", u"v", u""}),
    [](const auto& info) { return info.param.label; });

// Parse, walk and tear down must not recurse per level: a deep document
// would overflow the stack (the sanitizer builds have less of it).
TEST(DeepNesting, HundredThousandLevelsParseNavigateAndDestroy) {
    constexpr int kDepth = 100000;
    std::u16string text;
    for (int i = 0; i < kDepth; ++i) {
        // Each level stores its own number, 0 for the outermost and 99999 for the innermost, so
        // the cursor's depth can be checked later.
        text += u"<n d=\"" + Format(u"%d", i) + u"\">";
    }
    for (int i = 0; i < kDepth; ++i) {
        text += u"</n>";
    }
    // Held by pointer so that the destructor can be run inside the test body.
    auto doc = std::make_unique<XmlDocument>();
    ASSERT_TRUE(doc->SetText(text));
    int depth = 0;
    // Each round goes one level down. The loop ends inside the innermost element, which has no
    // child to find, after 100000 rounds.
    while (doc->FindChild(u"n")) {
        ++depth;
        doc->Enter();
    }
    EXPECT_EQ(depth, kDepth);
    // The cursor is inside the innermost element with nothing current; leaving makes that element
    // current, so d reads 99999.
    doc->Leave();
    EXPECT_EQ(doc->GetAttribute(u"d"), Format(u"%d", kDepth - 1));
    doc.reset();
}

TEST(DeepNesting, ManyUnendedElementsAndStrayEndTags) {
    constexpr int kCount = 100000;
    std::u16string text;
    for (int i = 0; i < kCount; ++i) {
        text += u"<n>";
    }
    // None of these end tags matches an open element. Comparing each with all the open ones would
    // take 100000 times 100000 steps, so the test would also expose a quadratic search by its
    // running time.
    for (int i = 0; i < kCount; ++i) {
        text += u"</m>";
    }
    // This one does match, but it closes a single element and leaves 99999 open, so the text is
    // still not well formed.
    text += u"</n>";
    XmlDocument doc;
    EXPECT_FALSE(doc.SetText(text));
}

} // namespace
} // namespace tq
