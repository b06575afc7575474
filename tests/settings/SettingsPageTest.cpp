// The settings page's own controls: the languages it offers, the language
// change, and the way to the desktop's mouse settings.
#include "i18n/LanguageList.h"
#include "settings/PointerIds.h"
#include "settings/SettingsIds.h"
#include "tests/settings/SettingsPageFixture.h"
#include "ui/ValueControls.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace tq {
namespace {

using Tessel::MComboBox;

// Exercises the language list, the language change and the mouse settings button, with pointer
// settings that offer nothing because they play no part here. The languages come from the files in
// the program folder's language directory, which two tests replace with a folder of their own
// before asking for the list or opening the page. A choice in the combo box sets the current
// language and calls back to the fixture, which only counts; the tests apply the new texts
// themselves. TearDown puts folder and language back.
class SettingsPageOwnTest : public test::SettingsPageTest {
protected:
    std::unique_ptr<PointerSettings> pointer = CreateNoPointerSettings();
};

TEST_F(SettingsPageOwnTest, OffersEveryShippedLanguageByItsOwnName) {
    Open(*pointer);
    auto* combo = Control<MComboBox>(kLanguageCombo);
    // The numbers are Windows language identifiers. The order counts too: 2052 comes before 1028,
    // so the list is not sorted by number.
    const std::pair<std::u16string, int> offered[] = {{u"English", 1033},  {u"简体中文", 2052},
                                                      {u"繁體中文", 1028}, {u"日本語", 1041},
                                                      {u"Русский", 1049},  {u"Español", 3082}};
    // Has to stop the test on a mismatch, since the loop indexes the array by the combo's count.
    ASSERT_EQ(combo->GetCount(), static_cast<int>(std::size(offered)));
    for (int i = 0; i < combo->GetCount(); ++i) {
        EXPECT_EQ(combo->GetItemText(i), offered[i].first) << i;
        EXPECT_EQ(combo->GetItemData(i), offered[i].second) << i;
    }
    EXPECT_EQ(combo->GetCurData(), 1033);
}

TEST_F(SettingsPageOwnTest, TheLanguageFolderDecidesWhatIsOffered) {
    QTemporaryDir program;
    const std::filesystem::path folder = program.path().toStdString() + "/language";
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(folder / name) << text;
    };
    // Text 835 holds the language's own name, which becomes the name on offer.
    write("1049.lan", "[LAN]\n835=Русский\n");
    write("3082.lan", "[LAN]\n5=Cerrar\n"); // no name of its own
    write("readme.txt", "[LAN]\n835=not a language\n");
    write("12x.lan", "[LAN]\n835=not a language either\n");
    // A directory with a well-formed language file name must not count as a language.
    std::filesystem::create_directories(folder / "1041.lan");
    OverrideProgramFolder(FromUtf8(program.path().toStdString() + "/"));
    const std::vector<LanguageChoice> found = AvailableLanguages();
    // English plus 1049 and 3082; the text file, the name that is not a number and the directory
    // drop out.
    ASSERT_EQ(found.size(), 3u);
    // English, where every run starts, stays on offer without its file.
    EXPECT_EQ(found[0].id, 1033);
    EXPECT_EQ(found[0].name, u"English");
    EXPECT_EQ(found[1].id, 1049);
    EXPECT_EQ(found[1].name, u"Русский");
    EXPECT_EQ(found[2].id, 3082);
    // Without text 835 the identifier itself serves as the name.
    EXPECT_EQ(found[2].name, u"3082");
}

TEST_F(SettingsPageOwnTest, ChoosingALanguageMakesItCurrent) {
    Open(*pointer);
    // Entry 1 is Simplified Chinese, 2052.
    Control<MComboBox>(kLanguageCombo)->Choose(1);
    EXPECT_EQ(CurrentLanguageId(), 2052);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_TRUE(host.messages.empty());
    // The fixture's callback does not refresh the page, so the captions change only with this
    // call.
    page->ApplyLanguage();
    EXPECT_EQ(Title(kLanguageCaption), u"语言");
    // Language names are not translated, so users can find their own language whatever the current
    // one is.
    EXPECT_EQ(Control<MComboBox>(kLanguageCombo)->GetItemText(0), u"English");
}

TEST_F(SettingsPageOwnTest, ATextTheLanguageFileLacksShowsEmpty) {
    // The shipped files, the Chinese one without its text 634.
    QTemporaryDir program;
    const std::filesystem::path folder = program.path().toStdString() + "/language";
    std::filesystem::create_directories(folder);
    const std::filesystem::path shipped = TQ_SOURCE_DIR "/resources/language";
    std::filesystem::copy_file(shipped / "1033.lan", folder / "1033.lan");
    std::ifstream in(shipped / "2052.lan");
    std::ofstream out(folder / "2052.lan");
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("634="))
            out << line << "\n";
    // Flushes the buffered lines to disk before the page reads the file.
    out.close();
    OverrideProgramFolder(FromUtf8(program.path().toStdString() + "/"));
    Open(*pointer);
    EXPECT_EQ(Title(kPrecisionCheck), u"Enhance pointer precision");
    Control<MComboBox>(kLanguageCombo)->Choose(1);
    page->ApplyLanguage();
    // Empty, not the English text shown a moment ago: there is no fallback to another language.
    EXPECT_EQ(Title(kPrecisionCheck), u"");
    // Shows that the Chinese file was really loaded, so the empty text above comes from the
    // missing line alone.
    EXPECT_EQ(Title(kPointerHeader), u"指针");
}

TEST_F(SettingsPageOwnTest, WithoutADesktopSettingsProgramTheButtonSaysSo) {
    Open(*pointer); // PATH holds no settings program
    Click(kMouseSettingsButton);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, LookUpText(833));
    EXPECT_EQ(host.messages[0].title, LookUpText(658));
    // A missing text would be empty on both sides of the comparisons above and let them pass.
    EXPECT_FALSE(host.messages[0].text.empty());
}

} // namespace
} // namespace tq
