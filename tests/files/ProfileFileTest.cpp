// Profile files against a real store file in a temp folder and real files.
#include "files/ProfileFile.h"

#include "platform/Text.h"
#include "store/ConfigTable.h"
#include "store/StoreFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace tq::test {
namespace {

// Moves one profile between the store and an XML file and checks both ends: the bytes on disk, and
// the rows and settings read back. Bind and BindThree seed button rows in the inherited store,
// ExportProfile or ImportProfile does the work on a path in the test's own temp folder, and
// Bindings and Config fetch the outcome. Failures are provoked by a file-size limit, a read-only
// folder and a database trigger, after which the earlier state must still be there.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProfileFileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        (void)store.RefreshProfileList({});
    }
    // A result of 0 from SaveBinding counts as failure. The ASSERT returns from this helper alone,
    // so after a failed save the test is marked failed but its body runs on.
    void Bind(int32_t profile, int32_t key, int32_t type, int32_t value, int32_t value2,
              std::u16string desc) {
        ButtonBinding b;
        b.profile = profile;
        b.key_code = key;
        b.macro_type = type;
        b.macro_value = value;
        b.macro_value2 = value2;
        b.macro_desc = std::move(desc);
        ASSERT_NE(store.SaveBinding(b), 0);
    }
    // The status of ListBindings is dropped, so a failed read shows up just through the sizes and
    // rows a test checks next.
    std::vector<ButtonBinding> Bindings(int32_t profile) {
        std::vector<ButtonBinding> list;
        (void)store.ListBindings(profile, list);
        return list;
    }
    std::u16string Config(int32_t profile, std::u16string_view key) {
        std::u16string value;
        (void)store.ConfigText(profile, key, value);
        return value;
    }
    // These rows mirror data/three-bindings.xml, so changing one means changing that file too. Key
    // 4 carries a nonzero second value and key 6 a non-ASCII description.
    void BindThree(int32_t profile) {
        Bind(profile, 1, 3, 1, 0, u"122");
        Bind(profile, 4, 22, 4, 2, u"Shift + A");
        Bind(profile, 6, 27, 26, 0, u"流汗");
    }
    // Writes to the same in.xml on each call, so a later text replaces the earlier one.
    ProfileImport ImportText(std::string_view text, int32_t profile = 1) {
        return ImportProfile(store, profile, files.Write("in.xml", text));
    }

    TempFolder files;
};

TEST_F(ProfileFileTest, ExportOfThreeBindingsIsTheHandWrittenFile) {
    BindThree(1);
    const std::filesystem::path out = files.path() / "out.xml";
    ASSERT_TRUE(ExportProfile(store, 1, u"Profile 1", out));
    // Comparing bytes rather than parsed content also pins attribute order, line ends and
    // encoding.
    EXPECT_EQ(ReadBytes(out), ReadBytes(TQ_SOURCE_DIR "/tests/files/data/three-bindings.xml"));
}

TEST_F(ProfileFileTest, ImportOfTheHandWrittenFile) {
    ASSERT_EQ(ImportProfile(store, 2, TQ_SOURCE_DIR "/tests/files/data/three-bindings.xml"),
              ProfileImport::Imported);
    const auto list = Bindings(2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].key_code, 4);
    EXPECT_EQ(list[1].macro_type, 22);
    EXPECT_EQ(list[1].macro_value, 4);
    EXPECT_EQ(list[1].macro_value2, 2);
    EXPECT_EQ(list[1].macro_desc, u"Shift + A");
    EXPECT_EQ(list[2].macro_desc, u"流汗");
}

TEST_F(ProfileFileTest, ExportThenImportReproducesTheProfile) {
    BindThree(1);
    // Key 5 is saved after key 6, and the loop below compares by position, so the import has to
    // give the same listing order as the source profile.
    Bind(1, 5, 25, 2, 0, u"179");
    store.SetConfigText(1, ConfigKey::dpi_group2_value, u"3100");
    store.SetConfigText(1, ConfigKey::dpi_group5_rgb, u"123456");
    store.SetConfigText(1, ConfigKey::dpi_index, u"3");
    store.SetConfigText(1, ConfigKey::dpi_count, u"6");
    store.SetConfigText(1, ConfigKey::report_rate, u"4");
    store.SetConfigText(1, ConfigKey::button_respondtime, u"12");
    store.SetConfigText(1, ConfigKey::esports_flag, u"2");
    store.SetConfigText(1, ConfigKey::leftbtn_lock, u"0");
    store.SetConfigText(1, ConfigKey::liftoff_height, u"2");
    store.SetConfigText(1, ConfigKey::scroll_flag, u"1");
    store.SetConfigText(1, ConfigKey::sensor_flag, u"17");
    // These two settings are changed in profile 1 but expected at createValue in profile 2, which
    // shows that the file does not carry them.
    store.SetConfigText(1, ConfigKey::light_mode, u"5");
    store.SetConfigText(1, ConfigKey::sleep_light, u"7");
    Bind(2, 8, 24, 1, 0, u"162"); // replaced by the import
    const std::filesystem::path file = files.path() / "p.xml";
    ASSERT_TRUE(ExportProfile(store, 1, u"P", file));
    ASSERT_EQ(ImportProfile(store, 2, file), ProfileImport::Imported);

    const auto from = Bindings(1);
    const auto to = Bindings(2);
    // Profile 1 has four rows. Had key 8 survived in profile 2, the count there would be five.
    ASSERT_EQ(to.size(), from.size());
    for (size_t i = 0; i < to.size(); ++i) {
        EXPECT_EQ(to[i].key_code, from[i].key_code);
        EXPECT_EQ(to[i].macro_type, from[i].macro_type);
        EXPECT_EQ(to[i].macro_value, from[i].macro_value);
        EXPECT_EQ(to[i].macro_value2, from[i].macro_value2);
        EXPECT_EQ(to[i].macro_desc, from[i].macro_desc);
    }
    // Walks the whole settings table, so a setting added to it is expected to travel unless it is
    // also excluded here.
    for (const ConfigSetting& d : kConfigSettings) {
        const bool travels = d.key != ConfigKey::light_mode && d.key != ConfigKey::sleep_light &&
                             d.key != ConfigKey::version;
        if (travels) {
            EXPECT_EQ(Config(2, d.key), Config(1, d.key)) << ToUtf8(d.key);
        } else {
            EXPECT_EQ(Config(2, d.key), d.createValue) << ToUtf8(d.key);
        }
    }
}

TEST_F(ProfileFileTest, SectionsByFileShape) {
    const std::string head = "<?xml version=\"1.0\"?>\r\n<profile><profileinfo name=\"x\">";
    const std::string tail = "</profileinfo></profile>";
    // The file numbers DPI stages from 1 and the store keys from 0: DPI1 with value 500 ends up in
    // dpi_group0_value.
    const std::string dpi = "<Mouse_DPI dpi_flag=\"1\" dpi_index=\"2\" dpi_count=\"3\">"
                            "<DPI1 value=\"500\" color=\"9\"/></Mouse_DPI>";
    const std::string mouse = "<Mouse><report_rate value=\"1\"/></Mouse>";
    struct Case {
        const char* what;
        std::string text;
        ProfileImport result;
        size_t bindings;
        std::u16string dpi1;
        std::u16string rate;
    };
    // Each case starts from three bindings, DPI 800 and rate 2. A readable profile clears the
    // bindings even when it has no keyitems, while a refused text changes nothing. Order matters
    // too: a Mouse section placed before Mouse_DPI is passed over and the rate stays 2, whereas
    // after it the rate becomes 1.
    const Case cases[] = {
        {"empty keyitems", head + "<keyitems/>" + tail, ProfileImport::Imported, 0, u"800", u"2"},
        {"no keyitems", head + dpi + tail, ProfileImport::Imported, 0, u"500", u"2"},
        {"Mouse before Mouse_DPI", head + mouse + dpi + tail, ProfileImport::Imported, 0, u"500",
         u"2"},
        {"Mouse after Mouse_DPI", head + dpi + mouse + tail, ProfileImport::Imported, 0, u"500",
         u"1"},
        {"without profileinfo",
         "<profile><keyitems><item key_code=\"2\" macro_type=\"24\" "
         "macro_value=\"1\"/></keyitems>" +
             mouse + "</profile>",
         ProfileImport::Imported, 1, u"800", u"1"},
        {"not well formed", head + "<keyitems>" + tail, ProfileImport::NotAProfile, 3, u"800",
         u"2"},
        {"another root", "<macro><keyitems/></macro>", ProfileImport::NotAProfile, 3, u"800", u"2"},
        {"no XML at all", "\x01\x02 not xml", ProfileImport::NotAProfile, 3, u"800", u"2"},
    };
    for (const Case& c : cases) {
        // The cases share one profile, so it is reset each time; otherwise the 500 stored by one
        // case would be taken for the result of the next.
        store.DeleteProfileBindings(1);
        BindThree(1);
        store.SetConfigText(1, ConfigKey::dpi_group0_value, u"800");
        store.SetConfigText(1, ConfigKey::report_rate, u"2");
        EXPECT_EQ(ImportText(c.text), c.result) << c.what;
        EXPECT_EQ(Bindings(1).size(), c.bindings) << c.what;
        EXPECT_EQ(Config(1, ConfigKey::dpi_group0_value), c.dpi1) << c.what;
        EXPECT_EQ(Config(1, ConfigKey::report_rate), c.rate) << c.what;
    }
    // An absent file has its own result, distinct from NotAProfile, and leaves the three rows of
    // the last case in place.
    EXPECT_EQ(ImportProfile(store, 1, files.path() / "missing.xml"), ProfileImport::Missing);
    EXPECT_EQ(Bindings(1).size(), 3u);
}

TEST_F(ProfileFileTest, MarkupCharactersInDescriptionsRoundTrip) {
    Bind(1, 3, 22, 4, 0, u"a & b < c > d ' e \" f");
    const std::filesystem::path file = files.path() / "m.xml";
    // The profile name is markup as well; written unescaped it would make the file malformed and
    // the import below would be refused.
    ASSERT_TRUE(ExportProfile(store, 1, u"<&>", file));
    // The searched text stops before the quote characters, so the raw bytes pin the escapes of &,
    // < and >, and the round trip covers the quotes.
    EXPECT_NE(ReadBytes(file).find("macro_desc=\"a &amp; b &lt; c &gt; d"), std::string::npos);
    ASSERT_EQ(ImportProfile(store, 2, file), ProfileImport::Imported);
    ASSERT_EQ(Bindings(2).size(), 1u);
    EXPECT_EQ(Bindings(2)[0].macro_desc, u"a & b < c > d ' e \" f");
}

TEST_F(ProfileFileTest, NameIsKeptAsTypedAndAnOldFileReplaced) {
    const std::filesystem::path file = files.path() / "noextension";
    files.Write("noextension", "old");
    ASSERT_TRUE(ExportProfile(store, 1, u"P", file));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(files.path() / "noextension.xml"));
    EXPECT_EQ(ReadBytes(file).rfind("<?xml", 0), 0u);
    // One entry in the folder means that the save left no helper file beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()), {}), 1);
}

// A write that fails half way (the disk full, here a file-size limit) leaves
// the old file as it was and no partial file beside it.
TEST_F(ProfileFileTest, FailingSaveLeavesTheOldFile) {
    const std::filesystem::path file = files.Write("old.xml", "old content");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit returns an error that the export can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered; the hard limit stays, so the old value can be restored
    // without privileges. The export is longer than 64 bytes, so its write starts and then fails.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = static_cast<bool>(ExportProfile(store, 1, u"P", file));
    // Limit and signal action belong to the whole process, so both are put back before the checks,
    // which may themselves write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(file), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path()), {}), 1);

    if (geteuid() != 0) { // root writes into read-only folders all the same
        // The folder loses its write permission but old.xml keeps its own, so rewriting that file
        // in place would still work. The expected failure pins that a save needs to create an
        // entry in the folder.
        chmod(files.path().c_str(), 0555);
        EXPECT_FALSE(ExportProfile(store, 1, u"P", file));
        // Restored so that the TempFolder destructor can delete the contents; it ignores errors
        // and would leave the folder behind.
        chmod(files.path().c_str(), 0755);
        EXPECT_EQ(ReadBytes(file), "old content");
    }
}

// A write refused half way through the import (a trigger here) undoes the
// whole import: the old bindings and settings stay.
TEST_F(ProfileFileTest, ImportIsOneTransaction) {
    BindThree(1);
    // The trigger refuses key 7 alone, so the seeded keys 1, 4 and 6 are unaffected and the item
    // for key 2, listed first in the text, is acceptable by itself.
    Exec(Path(), "CREATE TRIGGER refuse BEFORE INSERT ON t_key_macro_data "
                 "WHEN NEW.key_code = 7 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string text = "<profile><profileinfo><keyitems>"
                             "<item key_code=\"2\" macro_type=\"24\" macro_value=\"1\"/>"
                             "<item key_code=\"7\" macro_type=\"24\" macro_value=\"1\"/>"
                             "</keyitems><Mouse_DPI dpi_index=\"4\"/></profileinfo></profile>";
    EXPECT_EQ(ImportText(text), ProfileImport::StoreFailed);
    const auto list = Bindings(1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key_code, 1);
    // The text asks for 4, so 1 is the value the profile had before the import.
    EXPECT_EQ(Config(1, ConfigKey::dpi_index), u"1");
}

// Values from outside are stored as read, but never more than one row per
// button, whatever the file repeats.
TEST_F(ProfileFileTest, AbsurdValuesNeverCrashNorDuplicateButtons) {
    std::string items;
    for (int i = 0; i < 10000; ++i) {
        // i % 12 - 3 runs from -3 (i = 0) to 8 (i = 11) and starts again at i = 12, giving twelve
        // distinct keys, some of them negative.
        items += "<item key_code=\"" + std::to_string(i % 12 - 3) +
                 "\" macro_type=\"22\" macro_value=\"-7\" macro_value2=\"2147483647\"/>";
    }
    const std::string longDesc(100000, 'x');
    const std::string text =
        "<profile><profileinfo><keyitems>" + items + "<item key_code=\"3\" macro_type=\"99\" " +
        "macro_value=\"99999999999\" macro_desc=\"" + longDesc + "\"/></keyitems>" +
        "<Mouse_DPI dpi_flag=\"-1\" dpi_index=\"99\" dpi_count=\"2147483648\">"
        "<DPI1 value=\"0\"/><DPI2 value=\"2147483648\"/></Mouse_DPI></profileinfo></profile>";
    ASSERT_EQ(ImportText(text), ProfileImport::Imported);
    EXPECT_EQ(Scalar(Path(), "SELECT count(*) FROM (SELECT key_code FROM t_key_macro_data "
                             "WHERE profile = 1 GROUP BY key_code HAVING count(*) > 1)"),
              "0");
    // The final item repeats key 3, which the loop already produced, so the count stays at twelve.
    EXPECT_EQ(Bindings(1).size(), 12u);
    EXPECT_EQ(Config(1, ConfigKey::dpi_index), u"99");
    // One more than the largest int32_t comes back digit for digit, neither clamped nor wrapped.
    EXPECT_EQ(Config(1, ConfigKey::dpi_group1_value), u"2147483648");
    ButtonBinding three;
    // The generated items have no description, so finding the long one shows that the last item
    // for a repeated key wins.
    ASSERT_TRUE(store.GetBinding(1, 3, three));
    EXPECT_EQ(three.macro_desc.size(), 100000u);
}

} // namespace
} // namespace tq::test
