// Macro XML files against a store on a real file and real files in a temp
// folder.
#include "files/MacroFile.h"

#include "platform/Text.h"
#include "store/StoreFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tq {
namespace {

namespace fs = std::filesystem;

// Holds the same macro as StoredFire() but not in the layout an export writes: the items follow
// each other without line breaks, and the arrows are character references (8595 is ↓, 8593 is ↑).
// An import therefore has to parse the XML rather than rely on the exporter's formatting.
constexpr char kValidFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<macro><macroinfo macro_name=\"Fire\" macro_type=\"0\" play_times=\"3\" delay_type=\"2\" "
    "delay_time=\"50\"/><macroitems>"
    "<item desc=\"&#8595;  A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"11\"/>"
    "<item desc=\"&#8593;  A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"11\"/>"
    "</macroitems></macro>";

class MacroFileTest : public test::StoreTest {
protected:
    // The call's own result is dropped, so callers assert the size of the list before they index
    // into it.
    std::vector<MacroEvent> Steps(int32_t macro_id) {
        std::vector<MacroEvent> events;
        (void)store.ListMacroEvents(macro_id, events);
        return events;
    }
    // A helper that returns a value cannot use ASSERT, so a missing macro marks the test as failed
    // and the checks go on with a default definition.
    MacroDefinition Macro(int32_t macro_id) {
        MacroDefinition macro;
        EXPECT_TRUE(store.GetMacro(macro_id, macro));
        return macro;
    }
    MacroImport Import(std::string_view text) {
        return ImportMacroFile(store, files.Write("in.xml", text));
    }
    // An event's values run from the third on as type, index, value, delay and text. The delay is
    // what the file calls timestamp.
    int32_t StoredFire() {
        MacroDefinition macro{0, u"Fire", 0, 3, 2, 50};
        MacroEvent down{0, 0, 2, 0, 65, 11, u"↓  A"};
        MacroEvent up{0, 0, 3, 1, 65, 11, u"↑  A"};
        return store.AddMacroWithEvents(macro, {down, up});
    }
    test::TempFolder files;
};

// The file is compared byte for byte, so attribute order, CRLF line ends and the arrows written as
// plain UTF-8 are all part of the format. A change to any of them in the exporter fails here.
TEST_F(MacroFileTest, ExportWritesTheLayoutWithItsAttributeOrder) {
    const int32_t id = StoredFire();
    fs::path written;
    ASSERT_EQ(ExportMacroFile(store, id, u"Fire", files.path(), 4242, &written),
              MacroExport::Saved);
    EXPECT_EQ(written, files.path() / "Fire-4242.xml");
    EXPECT_EQ(files.Read("Fire-4242.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro><macroinfo macro_name=\"Fire\" macro_type=\"0\" play_times=\"3\" "
              "delay_type=\"2\" delay_time=\"50\"/>\r\n"
              "<macroitems>\r\n"
              "<item desc=\"↓  A\" index=\"0\" type=\"2\" value=\"65\" "
              "timestamp=\"11\"/>\r\n"
              "<item desc=\"↑  A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"11\"/>\r\n"
              "</macroitems>\r\n"
              "</macro>\r\n");
}

// The tick count goes into the file name and not into the content, so exporting a macro again at
// another tick leaves the earlier file in place.
TEST_F(MacroFileTest, TwoExportsDifferOnlyInTheTickCount) {
    const int32_t id = StoredFire();
    fs::path first, second;
    ASSERT_EQ(ExportMacroFile(store, id, u"Fire", files.path(), 1000, &first), MacroExport::Saved);
    ASSERT_EQ(ExportMacroFile(store, id, u"Fire", files.path(), 1016, &second), MacroExport::Saved);
    EXPECT_EQ(first.filename(), "Fire-1000.xml");
    EXPECT_EQ(second.filename(), "Fire-1016.xml");
    EXPECT_EQ(files.Read("Fire-1000.xml"), files.Read("Fire-1016.xml"));
}

TEST_F(MacroFileTest, ExportedNamesStayInsideTheChosenFolder) {
    const int32_t id = StoredFire();
    // Separators, control characters and leading dots each become one underscore: the six
    // characters of "../../" give six. A dot further in stays, as in "Fire 1.5", and an empty name
    // becomes "macro". The 7 is the tick count.
    const struct {
        std::u16string name;
        std::string file;
    } cases[] = {
        {u"../../evil", "______evil-7.xml"},
        {u"a/b\\c", "a_b_c-7.xml"},
        {u"..", "__-7.xml"},
        {u".hidden", "_hidden-7.xml"},
        {u"tab\there\x7f", "tab_here_-7.xml"},
        {u"", "macro-7.xml"},
        {u"Fire 1.5", "Fire 1.5-7.xml"},
        // Reordering controls and line separators: "gpj.exe" would show as "exe.jpg".
        {u"a\u202Egpj.exe", "a_gpj.exe-7.xml"},
        {u"b\u2066x\u2069\u2028y\u2029", "b_x__y_-7.xml"},
    };
    for (const auto& c : cases) {
        fs::path written;
        ASSERT_EQ(ExportMacroFile(store, id, c.name, files.path(), 7, &written), MacroExport::Saved)
            << c.file;
        EXPECT_EQ(written, files.path() / c.file);
        EXPECT_TRUE(fs::exists(written)) << c.file;
    }
    // Nothing but those files, and the macro_name keeps the name as shown.
    EXPECT_EQ(std::distance(fs::directory_iterator(files.path()), fs::directory_iterator()),
              std::size(cases));
    // The stored macro is called "Fire", so this also shows that macro_name is taken from the name
    // passed to the export, not from the store.
    EXPECT_NE(files.Read("______evil-7.xml").find("macro_name=\"../../evil\""), std::string::npos);
    EXPECT_FALSE(fs::exists(files.path().parent_path() / "evil-7.xml"));
}

TEST_F(MacroFileTest, FailedSaveIsReportedAndLeavesNoPart) {
    const int32_t id = StoredFire();
    EXPECT_EQ(ExportMacroFile(store, id, u"Fire", files.path() / "gone", 1),
              MacroExport::SaveFailed);
    ASSERT_EQ(chmod(files.path().c_str(), 0500), 0);
    // Root may write whatever the mode says, and then the save would succeed, so the read-only
    // checks run only where the mode takes effect.
    const bool rootIgnoresModes = access(files.path().c_str(), W_OK) == 0;
    if (!rootIgnoresModes) {
        // EXPECT rather than ASSERT, so that a failure still reaches the chmod below that makes
        // the folder writable again.
        EXPECT_EQ(ExportMacroFile(store, id, u"Fire", files.path(), 1), MacroExport::SaveFailed);
    }
    ASSERT_EQ(chmod(files.path().c_str(), 0700), 0);
    if (!rootIgnoresModes) {
        EXPECT_TRUE(fs::is_empty(files.path()));
    }
    // The folder is writable again by now, so the unknown id is the only reason left for this
    // export to fail.
    EXPECT_EQ(ExportMacroFile(store, 999, u"Fire", files.path(), 1), MacroExport::NoMacro);
}

// Importing the same file twice must give two macros with different ids: a name already in the
// store is neither merged nor replaced. The fields are read from the second one, which shows that
// the repeat is complete too.
TEST_F(MacroFileTest, ImportReadsEveryFieldAsANewMacro) {
    const MacroImport first = Import(kValidFile);
    const MacroImport second = Import(kValidFile);
    ASSERT_EQ(first.outcome, MacroImport::Imported);
    ASSERT_EQ(second.outcome, MacroImport::Imported);
    EXPECT_NE(first.macro_id, second.macro_id);
    EXPECT_EQ(first.name, u"Fire");
    const MacroDefinition macro = Macro(second.macro_id);
    EXPECT_EQ(macro.name, u"Fire");
    EXPECT_EQ(macro.play_times, 3);
    EXPECT_EQ(macro.delay_type, 2);
    EXPECT_EQ(macro.delay_time, 50);
    const auto steps = Steps(second.macro_id);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].desc, u"↓  A");
    EXPECT_EQ(steps[1].type, 3);
    EXPECT_EQ(steps[1].value, 65);
    EXPECT_EQ(steps[1].delay_time, 11);
}

// One change to the valid file per case.
TEST_F(MacroFileTest, ImportOfChangedFiles) {
    // Each row replaces the first occurrence of from with to. firstIndex is the position at which
    // the file's first step is read back, and firstTimestamp is the delay expected of steps[0].
    // Rows that are refused leave the loop before these are looked at, so their values there do
    // not matter.
    const struct {
        const char* what;
        std::string from, to;
        MacroImport::Outcome outcome;
        std::u16string name;
        int32_t firstIndex, firstTimestamp;
    } cases[] = {
        {"no macro_name", "macro_name=\"Fire\" ", "", MacroImport::Imported, u"", 0, 11},
        {"no timestamp", "value=\"65\" timestamp=\"11\"/><item", "value=\"65\"/><item",
         MacroImport::Imported, u"Fire", 0, 0},
        {"index 7 first", "index=\"0\"", "index=\"7\"", MacroImport::Imported, u"Fire", 1, 11},
        {"not a number", "play_times=\"3\"", "play_times=\"x\"", MacroImport::Imported, u"Fire", 0,
         11},
        {"other root", "<macro>", "<profile>", MacroImport::NotAMacroFile, u"", 0, 0},
        {"ill-formed", "</macroitems>", "", MacroImport::NotAMacroFile, u"", 0, 0},
    };
    for (const auto& c : cases) {
        std::string text = kValidFile;
        // If from no longer occurs in kValidFile, find returns npos and replace throws, so a stale
        // row cannot pass by importing the unchanged file.
        text.replace(text.find(c.from), c.from.size(), c.to);
        // The closing tag has to change along with the opening one. Otherwise the file would be
        // ill-formed, and it would be refused for that rather than for its root element. The 8 is
        // the length of "</macro>".
        if (std::string(c.what) == "other root")
            text.replace(text.find("</macro>"), 8, "</profile>");
        const MacroImport result = Import(text);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        if (result.outcome != MacroImport::Imported)
            continue;
        EXPECT_EQ(Macro(result.macro_id).name, c.name) << c.what;
        const auto steps = Steps(result.macro_id);
        ASSERT_EQ(steps.size(), 2u) << c.what;
        // Read back in index order: index 7 sorts last.
        EXPECT_EQ(steps[c.firstIndex].record_index, c.firstIndex == 1 ? 7 : 0) << c.what;
        EXPECT_EQ(steps[0].delay_time, c.firstTimestamp) << c.what;
    }
    std::vector<MacroDefinition> macros;
    // Four of the six rows are imported, each as a new macro.
    EXPECT_EQ(store.ListMacros(macros), 4); // the refused files made nothing
    EXPECT_EQ(ImportMacroFile(store, files.path() / "none.xml").outcome, MacroImport::Missing);
}

// A file past the size an import reads is said to be too large, not to be
// no macro file, however valid it is; at the limit it is read.
TEST_F(MacroFileTest, ImportOfAFileTooLargeSaysSo) {
    for (const size_t size : {kMaxMacroFileSize + 1, kMaxMacroFileSize}) {
        std::string text = kValidFile;
        const std::string tail = "</macro>";
        // The closing tag is cut off, spaces are added and the tag is put back, so the file stays
        // well-formed at exactly the wanted size. For a text of 400 bytes and a size of 1000, 392
        // bytes remain, 600 spaces follow and the tag's 8 bytes complete it.
        text.resize(text.size() - tail.size());
        text += std::string(size - text.size() - tail.size(), ' ') + tail;
        ASSERT_EQ(text.size(), size);
        const MacroImport result = Import(text);
        EXPECT_EQ(result.outcome,
                  size > kMaxMacroFileSize ? MacroImport::TooLarge : MacroImport::Imported);
    }
}

// The list shows a name on one line and without reordering controls; the
// store keeps the name as it was.
TEST(MacroListText, OneLineWithoutReorderingControls) {
    // The reordering control is removed without a trace, whereas line breaks, U+2028 among them,
    // each turn into a space. File names differ: there both kinds become underscores.
    EXPECT_EQ(MacroListText(u"a\u202Egpj.exe"), u"agpj.exe");
    EXPECT_EQ(MacroListText(u"one\ntwo\u2028three\r"), u"one two three ");
    EXPECT_EQ(MacroListText(u"Fire 1"), u"Fire 1");
}

TEST_F(MacroFileTest, ImportStoresTheMacroWithAllItsStepsOrNothing) {
    // A step the store refuses halfway through the file.
    test::Exec(Path(), "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN "
                       "NEW.record_index = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // SQLite's ABORT undoes only the statement that raised it and leaves the transaction open.
    // Rows written by earlier statements, such as the macro itself, disappear only if the whole
    // import is rolled back, which the two zero counts check.
    EXPECT_EQ(Import(kValidFile).outcome, MacroImport::StoreFailed);
    EXPECT_EQ(Count("t_macro_data"), "0");
    EXPECT_EQ(Count("t_macrorecord"), "0");
    test::Exec(Path(), "DROP TRIGGER refuse;");
    // The same file goes in once the trigger is gone, so the failed import left the store usable.
    // Exactly two steps show that nothing of the first attempt came back.
    EXPECT_EQ(Import(kValidFile).outcome, MacroImport::Imported);
    EXPECT_EQ(Count("t_macrorecord"), "2");
}

} // namespace
} // namespace tq
