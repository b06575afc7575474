/*
 * Pins down the texts, packed numbers and pairings that the macro step functions return. Step
 * texts are compared in full as UTF-8, so arrows and double spaces count. Tables of cases drive
 * the text, packing and upgrade tests, where the upgrade changes an event in place. The pairing
 * test feeds one step list to three functions whose answers must agree with each other.
 */
#include "mouse/MacroModel.h"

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
    // A name belongs to exactly one bit: 3 is the bits of LB and RB together and gives an empty
    // name, as 0 does.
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
    // X sits in the low byte and Y in the high byte, each limited to 0 to 15, with 0x80 added for
    // left or up. {20, left, 3, down} gives 0x0F | 0x80 = 0x8F and 0x03, so 0x038F. A negative
    // distance becomes 0 but keeps its direction: -4 left gives 0x80.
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
    // Here a space follows the comma, which MoveXYText does not write.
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

// Rows of earlier versions name the wheel in a button step's text; they
// become wheel steps once, and no other step changes.
TEST(UpgradeWheelStep, OnlyButtonStepsNamingTheWheel) {
    struct Case {
        int32_t type;
        const char16_t* desc;
        int32_t upgraded;
    };
    const Case cases[] = {
        {MacroStep::ButtonDown, u"↑  Scroll Up", MacroStep::WheelUp},
        {MacroStep::ButtonUp, u"↑  Scroll Up", MacroStep::WheelUp},
        {MacroStep::ButtonDown, u"↓  Scroll Down", MacroStep::WheelDown},
        {MacroStep::ButtonDown, u"↓  LB", MacroStep::ButtonDown},
        {MacroStep::KeyDown, u"↓  Scroll Up", MacroStep::KeyDown},
    };
    for (const Case& c : cases) {
        MacroEvent event;
        event.type = c.type;
        event.value = 2;
        event.desc = c.desc;
        // The result must be true exactly when the type was changed, whatever the text says.
        EXPECT_EQ(UpgradeWheelStep(event), c.upgraded != c.type) << ToUtf8(c.desc);
        EXPECT_EQ(event.type, c.upgraded) << ToUtf8(c.desc);
        EXPECT_EQ(event.value, 2);
    }
}

MacroEvent Step(int32_t type, int32_t value) {
    return {0, 0, type, 0, value, 0, type == MacroStep::KeyDown ? u"↓  X" : u"↑  X"};
}

// Each press with the first later release of its own key or button; wheel
// steps of the step editor by their halves; nothing by time stamp.
TEST(PairSteps, PressesWithTheirOwnReleases) {
    using namespace MacroStep;
    const std::vector<MacroEvent> steps = {
        Step(KeyDown, 65), Step(KeyDown, 66),          Step(KeyUp, 65),
        Step(KeyUp, 66),   Step(ButtonDown, 1),        Step(Pause, 10),
        Step(ButtonUp, 1), Step(WheelUp, kWheelFirst), Step(WheelUp, kWheelSecond),
        Step(KeyUp, 67),   Step(KeyDown, 68),
    };
    // Each entry is the index of the partner, or -1: the press at 0 points to 2 and the release at
    // 2 back to 0. The pause at 5 has -1 too, yet UnpairedCount leaves it out and counts only 9
    // and 10.
    EXPECT_EQ(PairSteps(steps), (std::vector<int>{2, 3, 0, 1, 6, -1, 4, 8, 7, -1, -1}));
    EXPECT_EQ(UnpairedCount(steps), 2u); // the stray release and the held press
    const std::vector<MacroEvent> releases = MissingReleases(steps);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].type, KeyUp);
    EXPECT_EQ(releases[0].value, 68);
    // The held press reads "↓  X"; its added release keeps the name and turns the arrow.
    EXPECT_EQ(releases[0].desc, u"↑  X");
}

} // namespace
} // namespace tq
