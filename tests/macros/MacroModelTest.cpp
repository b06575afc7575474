/*
 * Checks the text and number forms of macro steps as pure functions, with no page, store or
 * device. Step texts are converted to UTF-8 so the arrows compare with plain literals. Most tests
 * walk a table of cases and stream the input, so a failure names its row.
 */
#include "macros/MacroModel.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(MacroStepText, PauseKeyAndButtonSteps) {
    EXPECT_EQ(ToUtf8(PauseStepText(300)), " -   300 ms");
    EXPECT_EQ(ToUtf8(PressStepText(u"A")), "↓  A");
    EXPECT_EQ(ToUtf8(ReleaseStepText(MouseButtonName(kMouseLeft))), "↑  LB");
}

TEST(MacroStepText, MouseButtonNames) {
    struct Case {
        int32_t bit;
        const char* name;
    };
    // A name needs exactly one known bit: 3, which is left and right together, gives an empty
    // text, as 0 does.
    const Case cases[] = {{1, "LB"},       {2, "RB"}, {4, "MB"}, {8, "Backward"},
                          {16, "Forward"}, {3, ""},   {0, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(MouseButtonName(c.bit)), c.name) << c.bit;
    }
}

TEST(MacroStepText, MoveSteps) {
    struct Case {
        int32_t type;
        const char* text;
    };
    // MoveXY and Pause are not single-direction moves, so they yield an empty text.
    const Case cases[] = {{MacroStep::MoveUp, "↑  7"},   {MacroStep::MoveDown, "↓  7"},
                          {MacroStep::MoveLeft, "←  7"}, {MacroStep::MoveRight, "→  7"},
                          {MacroStep::MoveXY, ""},       {MacroStep::Pause, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(MoveStepText(c.type, 7)), c.text) << c.type;
    }
}

TEST(MoveXY, ValueAndTextsOfTheMoveEditor) {
    struct Case {
        MoveXYValue move;
        int32_t value;
        const char* text;
    };
    // X sits in the low byte and Y in the high byte, each limited to 0..15, with 0x80 marking left
    // or up. So 20 left and 3 down give 0x8F and 0x03, hence 0x038F; -4 becomes 0 but keeps its
    // left bit.
    const Case cases[] = {
        {{20, true, 3, false}, 0x038F, "←  15,↓  3"}, // X limited to 15
        {{1, false, 1, false}, 257, "→  1,↓  1"},
        {{0, false, 15, true}, 0x8F00, "→  0,↑  15"},
        {{-4, true, 99, true}, 0x8F80, "←  0,↑  15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackMoveXY(c.move), c.value) << c.text;
        EXPECT_EQ(ToUtf8(MoveXYText(c.move)), c.text);
    }
    // This form has a space after the comma, unlike MoveXYText.
    EXPECT_EQ(ToUtf8(InsertedMoveXYText(1, 1)), "→  1, ↓  1");
}

TEST(MoveXY, UnpackReadsBothDirectionBits) {
    const MoveXYValue move = UnpackMoveXY(0x838F);
    EXPECT_EQ(move.x, 15);
    EXPECT_TRUE(move.left);
    EXPECT_EQ(move.y, 3);
    EXPECT_TRUE(move.up);
    EXPECT_EQ(PackMoveXY(UnpackMoveXY(0x0305)), 0x0305);
}

TEST(ScrollDirection, OnlyButtonStepsNamingTheWheel) {
    struct Case {
        int32_t type;
        const char16_t* desc;
        int direction;
    };
    // Both type and text decide: a key step with the wheel's text gives 0.
    const Case cases[] = {
        {MacroStep::ButtonDown, u"↑  Scroll Up", 1},    {MacroStep::ButtonUp, u"↑  Scroll Up", 1},
        {MacroStep::ButtonDown, u"↓  Scroll Down", -1}, {MacroStep::ButtonDown, u"↓  LB", 0},
        {MacroStep::KeyDown, u"↓  Scroll Up", 0},
    };
    for (const Case& c : cases) {
        MacroEvent event;
        event.type = c.type;
        event.desc = c.desc;
        EXPECT_EQ(ScrollDirection(event), c.direction) << ToUtf8(c.desc);
    }
}

} // namespace
} // namespace tq
