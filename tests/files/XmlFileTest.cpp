// LoadFile and SaveFile: encoding detection, conversion, limits, and the
// table of encoding names.
#include "files/XmlDocument.h"
#include "files/XmlEncoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace tq {
namespace {

using namespace std::string_literals;

// Checks how XmlDocument turns file bytes into UTF-16 text and back. The load table shows the
// order of detection: a byte order mark decides first, then a known declared encoding; other
// content starting with "<" is read as UTF-8, and the rest as UTF-8 if valid, else as ANSI. The
// save table writes in the declared encoding and loads the result into a second document. Further
// tests cover refused files, failed writes, and the lookup of encoding names and their iconv
// converters.
struct LoadCase {
    const char* label;
    std::string bytes;
    std::u16string text;
};
// A failing case names its row (the bytes of the struct say nothing).
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.label;
}

class LoadFileTest : public testing::TestWithParam<LoadCase> {};

// Compares decoded text alone. LoadFile does not index what it read, so a test that navigates has
// to call Parse first.
TEST_P(LoadFileTest, DecodesTheContent) {
    test::TempFolder folder;
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(folder.Write("in.xml", GetParam().bytes)));
    EXPECT_EQ(doc.GetText(), GetParam().text);
}

// Literals with zero bytes need the s suffix, because a std::string built from a plain pointer
// ends at the first zero. In the little-endian row the bytes 20 9F form the unit 9F20; the
// big-endian row holds them the other way round. Bytes that are invalid in the chosen encoding
// become U+FFFD, and a UTF-16 declaration without a mark is ignored, since the declaration could
// be read as single bytes.
INSTANTIATE_TEST_SUITE_P(
    Encodings, LoadFileTest,
    testing::Values(
        LoadCase{"Utf8MarkSkipped", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a v=\"\xC3\xA9\"/>",
                 u"<?xml version=\"1.0\"?><a v=\"\u00e9\"/>"},
        LoadCase{"Utf16LeMark", "\xFF\xFE<\0a\0 \0v\0=\0'\0\xE9\0\x20\x9F'\0/\0>\0"s,
                 u"<a v='\u00e9\u9f20'/>"},
        LoadCase{"Utf16BeMark", "\xFE\xFF\0<\0a\0 \0v\0=\0'\0\xE9\x9F\x20\0'\0/\0>"s,
                 u"<a v='\u00e9\u9f20'/>"},
        LoadCase{"Utf16NulUnitsRemoved", "\xFF\xFE<\0\0\0a\0/\0>\0"s, u"<a/>"},
        LoadCase{"DeclaredWindows1252",
                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\xE9\x80\"/>",
                 u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\u00e9\u20ac\"/>"},
        LoadCase{"DeclaredNameInOtherCase",
                 "<?xml version='1.0' encoding='ISO-8859-1'?><a v='\xE9'/>",
                 u"<?xml version='1.0' encoding='ISO-8859-1'?><a v='\u00e9'/>"},
        LoadCase{"DeclaredShiftJis",
                 "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a v=\"\x93\xfa\"/>",
                 u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a v=\"\u65e5\"/>"},
        LoadCase{"DeclaredKoi8r", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><a v=\"\xc1\"/>",
                 u"<?xml version=\"1.0\" encoding=\"koi8-r\"?><a v=\"\u0430\"/>"},
        LoadCase{"InvalidBytesInDeclaredEncoding",
                 "<?xml version=\"1.0\" encoding=\"shift_jis\"?><a v=\"\x82\"/>",
                 u"<?xml version=\"1.0\" encoding=\"shift_jis\"?><a v=\"\ufffd\"/>"},
        LoadCase{"UnknownNameReadsAsUtf8",
                 "<?xml version=\"1.0\" encoding=\"x-nonsense\"?><a v=\"\xC3\xA9\"/>",
                 u"<?xml version=\"1.0\" encoding=\"x-nonsense\"?><a v=\"\u00e9\"/>"},
        LoadCase{"DeclaredUtf16WithoutMarkIsUtf8",
                 "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a v=\"\xC3\xA9\"/>",
                 u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a v=\"\u00e9\"/>"},
        LoadCase{"HtmlMetaCharset",
                 "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                 "charset=windows-1251\"></head>\xC0</html>",
                 u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                 u"charset=windows-1251\"></head>\u0410</html>"},
        LoadCase{"MetaOutsideHeadIgnored",
                 "<html><meta http-equiv=\"Content-Type\" content=\"text/html; "
                 "charset=windows-1251\">\xC3\xA9</html>",
                 u"<html><meta http-equiv=\"Content-Type\" content=\"text/html; "
                 u"charset=windows-1251\">\u00e9</html>"},
        LoadCase{"LessThanFirstMeansUtf8", "<a v=\"\xE9\"/>", u"<a v=\"\ufffd\"/>"},
        LoadCase{"ValidUtf8WithoutDeclaration", " <a v=\"\xC3\xA9\"/>", u" <a v=\"\u00e9\"/>"},
        LoadCase{"InvalidUtf8FallsBackToAnsi", " <a v=\"\xE9\x80\"/>", u" <a v=\"\u00e9\u20ac\"/>"},
        LoadCase{"NulBytesRemoved", "<a\0 v='1'\0/>"s, u"<a v='1'/>"}, LoadCase{"Empty", "", u""}),
    [](const auto& info) { return info.param.label; });

TEST(LoadFile, RefusesWhatItCannotOrShouldNotRead) {
    test::TempFolder folder;
    XmlDocument doc;
    // A document with content, so that the refused loads below can be seen to leave it alone.
    ASSERT_TRUE(doc.SetText(u"<kept/>"));
    EXPECT_FALSE(doc.LoadFile(folder.path() / "missing.xml"));
    EXPECT_FALSE(doc.LoadFile(folder.path()));
    EXPECT_FALSE(doc.LoadFile("/dev/zero")) << "a device never ends";

    std::filesystem::path big = folder.Write("big.xml", "<a/>");
    // Extending the file pads it with zero bytes, which gives a file one byte over the limit
    // without building it in memory.
    std::filesystem::resize_file(big, XmlDocument::kMaxFileSize + 1);
    EXPECT_FALSE(doc.LoadFile(big));
    EXPECT_EQ(doc.GetText(), u"<kept/>") << "a failed load leaves the document";

    // Exactly the limit is accepted. The padding disappears because zero bytes are removed on
    // loading, which leaves the four characters written at the start.
    std::filesystem::resize_file(big, XmlDocument::kMaxFileSize);
    EXPECT_TRUE(doc.LoadFile(big));
    EXPECT_EQ(doc.GetText(), u"<a/>");
}

TEST(LoadFile, EmptiesTheIndexOfThePreviousText) {
    test::TempFolder folder;
    XmlDocument doc;
    // The old element lies further along than the four characters of the new text reach, so an
    // index kept from before would point outside it.
    ASSERT_TRUE(doc.SetText(u"<a><b v='long enough to point past the new text'/></a>"));
    ASSERT_TRUE(doc.FindChild(u"a"));
    ASSERT_TRUE(doc.LoadFile(folder.Write("small.xml", "<c/>")));
    // Loading replaces the text and empties index and cursor together, so lookups come back empty
    // until Parse is called.
    EXPECT_EQ(doc.GetTagName(), u"");
    EXPECT_EQ(doc.GetAttribute(u"v"), u"");
    EXPECT_FALSE(doc.FindChild(u"a"));
    ASSERT_TRUE(doc.Parse());
    EXPECT_TRUE(doc.FindChild(u"c"));
}

// Puts the low byte of each unit first whatever the byte order of the machine: 9F20 becomes 20 9F.
// It adds no mark, so the caller has to put FF FE in front.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

constexpr char16_t kUtf16Text[] = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><a v=\"\u9f20\"/>";

struct SaveCase {
    const char* label;
    std::u16string text;
    std::string bytes;
};
// A failing case names its row (the bytes of the struct say nothing).
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.label;
}

class SaveFileTest : public testing::TestWithParam<SaveCase> {};

// Reading back uses a new document, so nothing remembered from saving can help it. The mark
// written for UTF-16 is skipped on loading, which is why the text compares equal.
TEST_P(SaveFileTest, WritesTheDeclaredEncodingAndReadsBack) {
    test::TempFolder folder;
    XmlDocument doc;
    doc.SetText(GetParam().text);
    ASSERT_TRUE(doc.SaveFile(folder.path() / "out.xml"));
    EXPECT_EQ(folder.Read("out.xml"), GetParam().bytes);

    XmlDocument back;
    ASSERT_TRUE(back.LoadFile(folder.path() / "out.xml"));
    EXPECT_EQ(back.GetText(), GetParam().text);
}

// The expected bytes are spelled out, because a round trip alone would also pass if saving and
// loading shared the same mistake.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SaveFileTest,
    testing::Values(
        SaveCase{"Utf8WithoutMark",
                 u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a v=\"\u00e9\U0001F600\"/>\r\n",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a "
                 "v=\"\xC3\xA9\xF0\x9F\x98\x80\"/>\r\n"},
        SaveCase{"NoDeclarationIsUtf8", u"<a v=\"\u00e9\"/>", "<a v=\"\xC3\xA9\"/>"},
        SaveCase{"Windows1252",
                 u"<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\u00e9\u20ac\"/>",
                 "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a v=\"\xE9\x80\"/>"},
        SaveCase{"ShiftJis", u"<?xml version=\"1.0\" encoding=\"shift_jis\"?><a v=\"\u65e5\"/>",
                 "<?xml version=\"1.0\" encoding=\"shift_jis\"?><a v=\"\x93\xfa\"/>"},
        SaveCase{"Utf16GetsItsMark", kUtf16Text, "\xFF\xFE" + Utf16Le(kUtf16Text)}),
    [](const auto& info) { return info.param.label; });

TEST(SaveFile, CharactersTheEncodingLacksBecomeQuestionMarks) {
    test::TempFolder folder;
    XmlDocument doc;
    // U+1F600 takes two UTF-16 units but counts as one character, so together with U+9F20 it gives
    // two question marks and not three; é exists in the encoding and is kept as E9.
    doc.SetText(
        u"<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a v=\"\u9f20\U0001F600\u00e9\"/>");
    ASSERT_TRUE(doc.SaveFile(folder.path() / "out.xml"));
    EXPECT_EQ(folder.Read("out.xml"),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a v=\"??\xE9\"/>");
}

TEST(SaveFile, FailsWhenTheFileCannotBeWritten) {
    test::TempFolder folder;
    XmlDocument doc;
    doc.SetText(u"<a/>");
    EXPECT_FALSE(doc.SaveFile(folder.path() / "no-such-folder" / "out.xml"));
    EXPECT_FALSE(doc.SaveFile(folder.path()));
    // This Linux device can be opened, but writing to it fails as on a full disk, so the error
    // appears after the open has succeeded.
    EXPECT_FALSE(doc.SaveFile("/dev/full"));
    EXPECT_EQ(doc.GetText(), u"<a/>");
}

TEST(EncodingTable, EveryCodePageConvertsThroughIconv) {
    for (const xml::EncodingName& entry : xml::EncodingNames()) {
        SCOPED_TRACE(std::string(entry.name));
        // The Unicode code pages are left out of the iconv check.
        if (entry.codePage == xml::kCodePageUtf8 || entry.codePage == xml::kCodePageUtf16Le ||
            entry.codePage == xml::kCodePageUtf16Be) {
            continue;
        }
        const char* name = xml::IconvNameOf(entry.codePage);
        // A fatal check, because the name is passed straight to iconv_open.
        ASSERT_NE(name, nullptr);
        iconv_t cd = iconv_open("UTF-16LE", name);
        // Not fatal, so one unsupported name does not hide the entries after it.
        EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
        // The error value is no open descriptor and must not be closed.
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
        }
    }
}

TEST(EncodingTable, LooksNamesUpIgnoringCaseAndBlanks) {
    struct Case {
        const char16_t* name;
        uint32_t codePage;
    };
    // A result of 0 stands for an unknown name. Several names may share a code page, as gbk and
    // GB2312 do with 936, and blanks around a name are ignored. The last entry has a character
    // outside ASCII and must simply fail to match.
    for (Case c :
         {Case{u"utf-8", 65001}, Case{u"UTF8", 65001}, Case{u"Unicode", 1200},
          Case{u"utf-16BE", 1201}, Case{u" ISO-8859-1 ", 28591}, Case{u"X-ANSI", 1252},
          Case{u"us-ascii", 20127}, Case{u"SHIFT_JIS", 932}, Case{u"gbk", 936},
          Case{u"GB2312", 936}, Case{u"Big5", 950}, Case{u"EUC-KR", 51949}, Case{u"koi8-r", 20866},
          Case{u"utf-9", 0}, Case{u"", 0}, Case{u"utf\u00e9", 0}}) {
        EXPECT_EQ(xml::CodePageOfName(c.name), c.codePage)
            << testing::PrintToString(std::u16string(c.name));
    }
}

} // namespace
} // namespace tq
