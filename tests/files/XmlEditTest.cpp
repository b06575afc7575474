// Editing in place: AppendElement's line layout and SetAttribute's escaping,
// with the index kept valid across the edits.
#include "files/XmlDocument.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Builds and edits documents through the cursor and compares the complete text afterwards.
// AppendElement inserts after the current child, or as the last child when none is current, and
// makes the new element current, so SetAttribute can follow at once and Enter opens it for
// children. Since an insertion shifts the text behind it, the tests go on reading through the same
// cursor and sometimes parse again to compare. Refused edits must leave the text as it was.
constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(AppendElement, ChildOfAnEmptyElementGivesFourLines) {
    XmlDocument doc;
    // The result is not checked: a declaration without an element is not well formed, yet it can
    // be appended to.
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AppendElement(u"a"));
    ASSERT_TRUE(doc.Enter());
    ASSERT_TRUE(doc.AppendElement(u"b"));
    // The parent was first written as an empty element; its first child splits it into a start tag
    // and an end tag on separate lines.
    EXPECT_EQ(doc.GetText(), std::u16string(kDeclaration) + u"<a>\r\n<b/>\r\n</a>\r\n");
}

// The shape of a profile export: siblings, nested parents, attributes set
// after children were added.
TEST(AppendElement, BuildsOneElementPerLine) {
    XmlDocument doc;
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AppendElement(u"profile"));
    doc.Enter();
    ASSERT_TRUE(doc.AppendElement(u"keyitems"));
    doc.Enter();
    ASSERT_TRUE(doc.AppendElement(u"item"));
    ASSERT_TRUE(doc.SetAttribute(u"n", u"1"));
    ASSERT_TRUE(doc.AppendElement(u"item"));
    ASSERT_TRUE(doc.SetAttribute(u"n", u"2"));
    // Back on keyitems, whose items already exist, the count attribute is inserted in front of
    // them, so their places in the text move.
    doc.Leave();
    ASSERT_TRUE(doc.SetAttribute(u"count", u"2"));
    ASSERT_TRUE(doc.AppendElement(u"Lightitems"));
    ASSERT_TRUE(doc.SetAttribute(u"light_mode", u"0"));
    doc.Leave();
    ASSERT_TRUE(doc.SetAttribute(u"name", u"P1"));

    EXPECT_EQ(doc.GetText(), std::u16string(kDeclaration) + u"<profile name=\"P1\">\r\n"
                                                            u"<keyitems count=\"2\">\r\n"
                                                            u"<item n=\"1\"/>\r\n"
                                                            u"<item n=\"2\"/>\r\n"
                                                            u"</keyitems>\r\n"
                                                            u"<Lightitems light_mode=\"0\"/>\r\n"
                                                            u"</profile>\r\n");

    // The index followed every insertion: the cursor still reads the right
    // elements, and a fresh parse sees the same tree.
    EXPECT_EQ(doc.GetAttribute(u"name"), u"P1");
    ASSERT_TRUE(doc.Enter());
    EXPECT_EQ(doc.GetTagName(), u"Lightitems") << "Enter resumes at the child it left";
    EXPECT_EQ(doc.GetAttribute(u"light_mode"), u"0");

    ASSERT_TRUE(doc.Parse());
    ASSERT_TRUE(doc.FindChild(u"profile"));
    doc.Enter();
    ASSERT_TRUE(doc.FindChild(u"keyitems"));
    EXPECT_EQ(doc.GetAttribute(u"count"), u"2");
    doc.Enter();
    // The second search goes on from the first item, so the value read is 2.
    ASSERT_TRUE(doc.FindChild(u"item"));
    ASSERT_TRUE(doc.FindChild(u"item"));
    EXPECT_EQ(doc.GetAttribute(u"n"), u"2");
    doc.Leave();
    ASSERT_TRUE(doc.FindChild(u"Lightitems"));
}

TEST(AppendElement, IntoAParsedDocument) {
    // The expected text leaves out the attribute, which the loop adds itself. hasNext tells
    // whether a sibling follows the new element.
    struct Case {
        const char* label;
        const char16_t* text;
        const char16_t* before; // child to make current first, or null
        const char16_t* expected;
        bool hasNext;
    };
    // With no current child the element goes in just before the end tag. In the third row the line
    // break is added after the new element and not before it, because a was not followed by one.
    const Case cases[] = {
        {"LastChildBeforeEndTag", u"<r>\r\n<a/>\r\n</r>\r\n", nullptr,
         u"<r>\r\n<a/>\r\n<n/>\r\n</r>\r\n", false},
        {"AfterCurrentBeforeItsSibling", u"<r>\r\n<a/>\r\n<b/>\r\n</r>", u"a",
         u"<r>\r\n<a/>\r\n<n/>\r\n<b/>\r\n</r>", true},
        {"AfterCurrentFollowedByText", u"<r><a/>text</r>", u"a", u"<r><a/><n/>\r\ntext</r>", false},
        {"EmptyParentWithAttributes", u"<r x=\"1\"/>\r\n", nullptr,
         u"<r x=\"1\">\r\n<n/>\r\n</r>\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        XmlDocument doc;
        ASSERT_TRUE(doc.SetText(c.text));
        ASSERT_TRUE(doc.FindChild(u"r"));
        doc.Enter();
        if (c.before != nullptr) {
            ASSERT_TRUE(doc.FindChild(c.before));
        }
        ASSERT_TRUE(doc.AppendElement(u"n"));
        ASSERT_TRUE(doc.SetAttribute(u"v", u"new"));
        EXPECT_EQ(doc.GetTagName(), u"n");
        std::u16string expected(c.expected);
        // Skipping the two characters of "<n" lands just past the name, so <n/> becomes <n
        // v="new"/>.
        expected.insert(expected.find(u"<n") + 2, u" v=\"new\"");
        EXPECT_EQ(doc.GetText(), expected);
        EXPECT_EQ(doc.FindChild(), c.hasNext) << "the new element is linked before its sibling";
    }
}

TEST(AppendElement, RefusesNamesATagCannotCarryAndUnendedParents) {
    XmlDocument doc;
    doc.SetText(u"<r/>");
    ASSERT_TRUE(doc.FindChild(u"r"));
    doc.Enter();
    // Each name is empty or holds a character that would end the name or the tag, so writing it
    // would change the structure of the document.
    for (const char16_t* bad : {u"", u"a b", u"a/", u"a>", u"<a", u"a=\"1\""}) {
        EXPECT_FALSE(doc.AppendElement(bad)) << testing::PrintToString(std::u16string(bad));
    }
    EXPECT_EQ(doc.GetText(), u"<r/>");

    // The text is refused as a whole, but r is still indexed and can be entered. With no end tag
    // there is no defined place for a new child, so the append fails.
    EXPECT_FALSE(doc.SetText(u"<r><a>"));
    ASSERT_TRUE(doc.FindChild(u"r"));
    doc.Enter();
    EXPECT_FALSE(doc.AppendElement(u"n"));
}

TEST(SetAttribute, EscapesAndReadsBackTheSameValue) {
    // The value already contains the text "&amp;". Its ampersand has to be escaped again, giving
    // "&amp;amp;", or it would read back as a single "&".
    const std::u16string value = u"a&b<c>d'e\"f \u00e9\u9f20 &amp;";
    XmlDocument doc;
    doc.SetText(u"<r/>");
    ASSERT_TRUE(doc.FindChild(u"r"));
    ASSERT_TRUE(doc.SetAttribute(u"v", value));
    EXPECT_EQ(doc.GetText(), u"<r v=\"a&amp;b&lt;c&gt;d&apos;e&quot;f \u00e9\u9f20 &amp;amp;\"/>");
    EXPECT_EQ(doc.GetAttribute(u"v"), value);
    // The first read used the index kept up to date by the edit; this one uses an index rebuilt
    // from the text.
    ASSERT_TRUE(doc.Parse());
    ASSERT_TRUE(doc.FindChild(u"r"));
    EXPECT_EQ(doc.GetAttribute(u"v"), value);
}

TEST(SetAttribute, ReplacesAnExistingValueAndKeepsTheRestOfTheIndex) {
    XmlDocument doc;
    ASSERT_TRUE(doc.SetText(u"<r a='old value' b=\"2\">\r\n<c v=\"child\"/>\r\n</r>"));
    ASSERT_TRUE(doc.FindChild(u"r"));
    // The value shrinks from 9 characters to 1, which moves b to the left. Then b grows from 1 to
    // 18, so the child ends up 9 characters further right, and the lookup of c below depends on
    // that shift being tracked. Single quotes become double ones on the way.
    ASSERT_TRUE(doc.SetAttribute(u"a", u"x"));
    ASSERT_TRUE(doc.SetAttribute(u"b", u"longer than before"));
    EXPECT_EQ(doc.GetText(), u"<r a=\"x\" b=\"longer than before\">\r\n<c v=\"child\"/>\r\n</r>");
    EXPECT_EQ(doc.GetAttribute(u"a"), u"x");
    doc.Enter();
    ASSERT_TRUE(doc.FindChild(u"c"));
    EXPECT_EQ(doc.GetAttribute(u"v"), u"child");
    ASSERT_TRUE(doc.AppendElement(u"d"));
    EXPECT_EQ(doc.GetText(),
              u"<r a=\"x\" b=\"longer than before\">\r\n<c v=\"child\"/>\r\n<d/>\r\n</r>");
}

TEST(SetAttribute, NeedsACurrentElementAndAValidName) {
    XmlDocument doc;
    doc.SetText(u"<r/>");
    // After SetText the cursor is before the first element, so there is nothing to set an
    // attribute on until FindChild succeeds.
    EXPECT_FALSE(doc.SetAttribute(u"v", u"1"));
    ASSERT_TRUE(doc.FindChild(u"r"));
    EXPECT_FALSE(doc.SetAttribute(u"a b", u"1"));
    EXPECT_FALSE(doc.SetAttribute(u"", u"1"));
    EXPECT_EQ(doc.GetText(), u"<r/>");
}

} // namespace
} // namespace tq
