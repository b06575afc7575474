/*
 * Checks the sentences made for macro steps, first word for word in English and then in other
 * languages. Both tests share one table of steps, and both end up asking whether any text lookup
 * was recorded as missing. Language and recording are global state, so the fixture sets them
 * before each test and puts them back after it.
 */
#include "mouse/MacroStepSpeech.h"

#include "i18n/Language.h"
#include "mouse/MacroModel.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// The program's own language files, as a screen reader hears the step list.
class MacroStepSpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentLanguageId(kEnglishLanguageId);
        SetMissingTextRecording(true);
        // Drops what earlier tests left in the list, so an entry found later comes from this test.
        ClearMissingTextIdentifiers();
    }
    void TearDown() override {
        SetMissingTextRecording(false);
        SetCurrentLanguageId(kEnglishLanguageId);
    }
};

struct Case {
    int32_t type;
    int32_t value;
    int64_t elapsed;
    const char* spoken;
};

// The last row packs 3 left and 4 down into 0x0483, and the sentence must unpack it again.
const Case kSteps[] = {
    {MacroStep::KeyDown, 65, 20, "Key A pressed, after 20 ms"},
    {MacroStep::KeyUp, 65, 0, "Key A released, after 0 ms"},
    {MacroStep::ButtonUp, kMouseLeft, 40, "Left button released, after 40 ms"},
    {MacroStep::ButtonDown, kMouseForward, 0, "Forward button pressed, after 0 ms"},
    {MacroStep::Pause, 20, 5, "Pause of 20 ms, after 5 ms"},
    {MacroStep::WheelDown, 1, 0, "Wheel turned down, after 0 ms"},
    {MacroStep::MoveLeft, 7, 0, "Pointer moved left 7, after 0 ms"},
    {MacroStep::MoveXY, PackMoveXY({3, true, 4, false}), 0,
     "Pointer moved left 3, down 4, after 0 ms"},
};

TEST_F(MacroStepSpeechTest, StepsAreSpokenInWordsWithTheirTime) {
    for (const Case& c : kSteps)
        EXPECT_EQ(ToUtf8(MacroStepSpeech(c.type, c.value, c.elapsed)), c.spoken) << c.type;
    EXPECT_TRUE(MissingTextIdentifiers().empty());
    EXPECT_TRUE(MacroStepSpeech(99, 0, 0).empty());
}

TEST_F(MacroStepSpeechTest, EveryLanguageSpeaksEveryStepWithoutGlyphs) {
    for (int32_t language : {2052, 1028, 1041, 1049, 3082}) {
        SetCurrentLanguageId(language);
        for (const Case& c : kSteps) {
            const std::u16string spoken = MacroStepSpeech(c.type, c.value, c.elapsed);
            // A text equal to the English one would mean the step was not translated.
            EXPECT_NE(ToUtf8(spoken), c.spoken) << language << " " << c.type;
            // Each arrow is a single UTF-16 unit, so find_first_of can look for it; a left-over %
            // would be an unfilled placeholder.
            EXPECT_EQ(spoken.find_first_of(u"↑↓←→%"), std::u16string::npos)
                << language << " " << ToUtf8(spoken);
        }
    }
    EXPECT_TRUE(MissingTextIdentifiers().empty());
}

} // namespace
} // namespace tq
