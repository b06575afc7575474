// Assignment texts through the real language files of a program folder.
#include "mouse/CurrentLanguage.h"

#include "i18n/Language.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tq {
namespace {

// Both the program folder and the language id are settings outside the fixture that
// CurrentAssignmentLanguage depends on, so each test sets them and puts them back.
class CurrentLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.path().empty());
        root_ = folder_.path();
        std::filesystem::create_directory(root_ / "language");
        // The file is named after the language id. The stream is a temporary, so the file is
        // written and closed by the end of this statement, before anything reads it.
        std::ofstream(root_ / "language" / "2052.lan") << "[LAN]\n121=左键\n351=自定义\n";
        OverrideProgramFolder(root_.u16string());
        SetCurrentLanguageId(2052);
    }
    // Without this, later tests in the same process would keep looking in a temp folder that goes
    // away with the fixture.
    void TearDown() override {
        SetCurrentLanguageId(kEnglishLanguageId);
        OverrideProgramFolder(u"");
    }

    static ButtonBinding Binding(int32_t type, std::u16string desc) {
        ButtonBinding binding;
        binding.macro_type = type;
        binding.macro_value = 1;
        binding.macro_desc = std::move(desc);
        return binding;
    }

private:
    test::TempFolder folder_{"tq-language"};
    std::filesystem::path root_;
};

TEST_F(CurrentLanguageTest, LabelsAndMacroNamesInTheCurrentLanguage) {
    const AssignmentLanguage language = CurrentAssignmentLanguage();
    EXPECT_EQ(ResolveAssignmentText(Binding(1, u"121"), language), u"左键");
    // The file has no line for 123, so the stored number itself is shown.
    EXPECT_EQ(ResolveAssignmentText(Binding(2, u"123"), language), u"123");
    // Text 351 takes the place of the word "Custom" while the number behind it stays.
    EXPECT_EQ(ResolveAssignmentText(Binding(23, u"Custom 2"), language), u"自定义 2");
    EXPECT_EQ(DescribeBinding(Binding(23, {}), u"Custom 3", language), u"自定义 3");
}

} // namespace
} // namespace tq
