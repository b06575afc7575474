#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "platform/Folders.h"
#include "platform/Text.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tq {
namespace {

// A program folder of our own with the language files a test writes.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.String();
        OverrideProgramFolder(FromUtf8(folder_));
        SetCurrentLanguageId(kEnglishLanguageId);
    }
    void TearDown() override {
        OverrideProgramFolder(u"");
        SetCurrentLanguageId(kEnglishLanguageId);
        SetMissingTextRecording(false);
        ClearMissingTextIdentifiers();
    }
    void WriteLanguage(int id, const std::string& text) {
        std::filesystem::create_directories(folder_ + "/language");
        std::ofstream(folder_ + "/language/" + std::to_string(id) + ".lan", std::ios::trunc)
            << text;
    }

    test::TempFolder temp_{"tq-language"};
    std::string folder_;
};

TEST_F(LanguageTest, LooksUpTheCurrentLanguageFileAtEveryCall) {
    EXPECT_EQ(ToUtf8(LanguageFilePath(1033)), folder_ + "/language/1033.lan");
    WriteLanguage(1033, "[LAN]\n5=Close\n");
    WriteLanguage(2052, "[LAN]\n5=关闭\n");
    EXPECT_EQ(LookUpText(5), u"Close");
    WriteLanguage(1033, "[LAN]\n5=Shut\n");
    EXPECT_EQ(LookUpText(5), u"Shut") << "rewritten at once, in the same clock tick";
    SetCurrentLanguageId(2052);
    EXPECT_EQ(LookUpText(5), u"关闭");
    EXPECT_EQ(LookUpText(6), u"");
}

// The texts are kept between lookups; every kind of change to the file must
// still show at the next lookup. Files are dated an hour back, so only the
// change itself can tell the versions apart.
TEST_F(LanguageTest, TheTextCacheSeesAChangedFile) {
    const std::string file = folder_ + "/language/1033.lan";
    const timespec hourAgo{::time(nullptr) - 3600, 0};
    auto dateBack = [&](timespec when) {
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    WriteLanguage(1033, "[LAN]\n5=Close\n");
    dateBack(hourAgo);
    ASSERT_EQ(LookUpText(5), u"Close");

    // Same size, newer time.
    WriteLanguage(1033, "[LAN]\n5=Shut!\n");
    dateBack({hourAgo.tv_sec + 1, 0});
    EXPECT_EQ(LookUpText(5), u"Shut!");
    // Another size, the same time.
    WriteLanguage(1033, "[LAN]\n5=Closed\n");
    dateBack({hourAgo.tv_sec + 1, 0});
    EXPECT_EQ(LookUpText(5), u"Closed");
    // Replaced by another file of the same size and time.
    const std::string other = folder_ + "/language/new.lan";
    std::ofstream(other) << "[LAN]\n5=Ended\n";
    const timespec same[2] = {{hourAgo.tv_sec + 1, 0}, {hourAgo.tv_sec + 1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), same, 0), 0);
    std::filesystem::rename(other, file);
    EXPECT_EQ(LookUpText(5), u"Ended");
    // Another language, then the file gone.
    WriteLanguage(2052, "[LAN]\n5=\xE5\x85\xB3\xE9\x97\xAD\n");
    SetCurrentLanguageId(2052);
    EXPECT_EQ(LookUpText(5), u"\u5173\u95ED");
    SetCurrentLanguageId(1033);
    EXPECT_EQ(LookUpText(5), u"Ended");
    std::filesystem::remove(file);
    EXPECT_EQ(LookUpText(5), u"");
}

TEST_F(LanguageTest, NoLanguageFolderGivesEmptyTexts) {
    for (int id : {5, 71, 351, 800})
        EXPECT_EQ(LookUpText(id), u"");
}

TEST_F(LanguageTest, RecordsIdentifiersTheFileLacks) {
    WriteLanguage(1033, "[LAN]\n5=Close\n6=\n");
    (void)LookUpText(7);
    EXPECT_TRUE(MissingTextIdentifiers().empty()) << "only while recording";
    SetMissingTextRecording(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int id : {5, 6, 9, 7, 9, 100 + t})
                (void)LookUpText(id);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(MissingTextIdentifiers(), (std::vector<int32_t>{7, 9, 100, 101, 102, 103}))
        << "an empty value is present, not missing";
    ClearMissingTextIdentifiers();
    EXPECT_TRUE(MissingTextIdentifiers().empty());
}

TEST(LocalizeNameTest, RewritesGeneratedNamesByTheRules) {
    struct Case {
        std::u16string name;
        int32_t language;
        std::u16string expected;
    };
    const std::u16string custom = u"<351>";
    const Case cases[] = {
        // Custom prefix of another language: text 351 and the rest.
        {u"Custom 3", 2052, u"<351> 3"},
        {u"自定义 2", 1033, u"<351> 2"},
        // The Russian word is known by its first nine letters and goes whole.
        {u"Пользовательский 1", 1033, u"<351> 1"},
        {u"Пользоват 1", 2052, u"<351> 1"},
        {u"Пользовательский", 3082, u"<351>"},
        {u"Personalizado 7", 1041, u"<351> 7"},
        {u"カスタム1", 1049, u"<351>1"},
        // L's own custom word stays.
        {u"Custom 3", 1033, u"Custom 3"},
        {u"自定義 4", 1028, u"自定義 4"},
        // Copy suffix of another language: L's pattern, the blank kept.
        {u"Fire Copy", 3082, u"Fire  copia"},
        {u"Fire 复制", 1033, u"Fire  Copy"},
        {u"Fire copia", 1049, u"Fire  копия"},
        {u"Fire Copy", 1028, u"Fire  複製"},
        {u"Fire Copy", 1041, u"Fire Copy"},
        {u"Fire Copy", 1033, u"Fire Copy"},
        {u"Fire копия", 1049, u"Fire копия"},
        {u"Copy of Fire Copy", 3082, u" copia"}, // the first occurrence counts
        // Copies named by earlier versions with a verb read back with the
        // noun, under their own language too; Japanese still leaves them.
        {u"Fire Копировать", 1049, u"Fire  копия"},
        {u"Fire Copiar", 3082, u"Fire  copia"},
        {u"Fire Копировать", 3082, u"Fire  copia"},
        {u"Fire Copiar", 1033, u"Fire  Copy"},
        {u"Fire Copiar", 1041, u"Fire Copiar"},
        {u"Fire Copiar Now", 3082, u"Fire Copiar Now"},
        // A custom prefix ends the rewrite before the copy rule.
        {u"Custom 1 Copy", 3082, u"<351> 1 Copy"},
        // Anything else is left alone.
        {u"Fire Copy Now", 3082, u"Fire Copy Now"},
        {u"My Custom", 2052, u"My Custom"},
        {u"", 2052, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizeName(c.name, c.language, custom), c.expected)
            << ToUtf8(c.name) << " under " << c.language;
}

TEST_F(LanguageTest, LocalizeNameTakesText351OfTheCurrentFile) {
    WriteLanguage(2052, "[LAN]\n351=自定义\n");
    SetCurrentLanguageId(2052);
    EXPECT_EQ(LocalizeName(u"Custom 5"), u"自定义 5");
    SetCurrentLanguageId(3082);
    EXPECT_EQ(LocalizeName(u"Custom 5"), u" 5") << "no 3082 file: the word is empty";
}

} // namespace
} // namespace tq
