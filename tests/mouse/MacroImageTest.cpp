#include "mouse/MacroImage.h"
#include "mouse/MacroModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace tq {
namespace {

MacroEvent Step(int32_t type, int32_t value, std::u16string desc = {}) {
    MacroEvent e;
    e.type = type;
    e.value = value;
    e.desc = std::move(desc);
    return e;
}

constexpr int32_t kVkA = 65; // usage 4
constexpr int32_t kVkB = 66; // usage 5

std::vector<uint8_t> Slice(const MacroImage& image, size_t from, size_t count) {
    auto bytes = image.Bytes();
    return {bytes.begin() + static_cast<long>(from),
            bytes.begin() + static_cast<long>(from + count)};
}

MacroImage BuildOne(const std::vector<MacroEvent>& events) {
    MacroImage image;
    const MacroImageInput input{7, events};
    image.Build({&input, 1});
    return image;
}

TEST(MacroImage, NoMacrosIsTheBareTableInTwoChunks) {
    MacroImage image;
    image.Build({});
    EXPECT_EQ(image.Length(), 64u);
    EXPECT_EQ(image.ChunkCount(), 2u);
    EXPECT_EQ(image.Bytes().size(), kMacroImageSize);
    EXPECT_TRUE(image.LeftOut().empty());
}

TEST(MacroImage, KeyDownPauseKeyUp) {
    const MacroImage image = BuildOne(
        {Step(MacroStep::KeyDown, kVkA), Step(MacroStep::Pause, 50), Step(MacroStep::KeyUp, kVkA)});
    EXPECT_EQ(Slice(image, 0, 2), (std::vector<uint8_t>{0x40, 0x00}));
    EXPECT_EQ(Slice(image, 64, 8),
              (std::vector<uint8_t>{0x32, 0x00, 0x42, 0x04, 0x00, 0x00, 0x82, 0x04}));
    EXPECT_EQ(image.Length(), 72u);
    EXPECT_EQ(image.ChunkCount(), 2u);
}

// Each step alone: one record at 64 carrying the last-record bit; a press
// alone is followed by the release added for it.
TEST(MacroImage, KindAndValueOfEveryStepType) {
    struct Case {
        const char* name;
        MacroEvent step;
        std::vector<uint8_t> record;
        size_t length = 68;
    };
    const Case cases[] = {
        {"key down", Step(MacroStep::KeyDown, kVkB), {10, 0, 0x42, 0x05}, 72},
        {"key up", Step(MacroStep::KeyUp, kVkB), {0, 0, 0x82, 0x05}},
        {"key down 224..231", Step(MacroStep::KeyDown, 225), {10, 0, 0x41, 0x00}, 72},
        {"key up 224..231", Step(MacroStep::KeyUp, 231), {0, 0, 0x81, 0x00}},
        {"left ctrl converted", Step(MacroStep::KeyDown, 162), {10, 0, 0x42, 224}, 72},
        {"button down", Step(MacroStep::ButtonDown, 4, u"↓  MB"), {10, 0, 0x43, 0x04}, 72},
        {"button up", Step(MacroStep::ButtonUp, 2, u"↑  RB"), {0, 0, 0x83, 0x02}},
        // The text plays no part: a wheel step is known by its type.
        {"button named scroll", Step(MacroStep::ButtonUp, 4, u"↑  Scroll Down"), {0, 0, 0x83, 4}},
        {"wheel up", Step(MacroStep::WheelUp, kWheelFirst), {0, 0, 0xC4, 0x01}},
        {"wheel down", Step(MacroStep::WheelDown, kWheelSecond), {0, 0, 0xC4, 0xFF}},
        {"move up", Step(MacroStep::MoveUp, 0x107), {0, 0, 0xC6, 0x07}},
        {"move right", Step(MacroStep::MoveRight, 12), {0, 0, 0xC6, 0x0C}},
        // X 3 going left (0x83), Y 5 going up (0x85).
        {"move xy", Step(MacroStep::MoveXY, 0x8583), {0, 0xC0, 0xC6, 0x35}},
        {"move xy right down", Step(MacroStep::MoveXY, 0x0F0F), {0, 0, 0xC6, 0xFF}},
        {"unknown type", Step(13, 9), {0, 0, 0x80, 0x00}},
    };
    for (const Case& c : cases) {
        const MacroImage image = BuildOne({c.step});
        EXPECT_EQ(Slice(image, 64, 4), c.record) << c.name;
        EXPECT_EQ(image.Length(), c.length) << c.name;
    }
}

// A record's kind byte: bit 0x40 a press, 0x80 the macro's last record.
struct Decoded {
    uint8_t kind;
    uint8_t value;
};
std::vector<Decoded> DecodeMacro(const MacroImage& image, size_t slot) {
    const auto bytes = image.Bytes();
    size_t at = bytes[2 * slot] | (bytes[2 * slot + 1] << 8);
    std::vector<Decoded> records;
    while (at + 4 <= image.Length()) {
        records.push_back({static_cast<uint8_t>(bytes[at + 2] & 0x7F), bytes[at + 3]});
        if (bytes[at + 2] & 0x80)
            break;
        at += 4;
    }
    return records;
}

// Steps that hold a key or button down (an imported file, a recording cut
// short) get their releases at the end of the image's macro, newest first.
TEST(MacroImage, EveryPressIsReleasedOnTheMouse) {
    const std::vector<MacroEvent> held = {
        Step(MacroStep::KeyDown, kVkA), Step(MacroStep::ButtonDown, 1), Step(MacroStep::Pause, 20),
        Step(MacroStep::KeyDown, kVkB), Step(MacroStep::KeyUp, kVkB)};
    const std::vector<MacroEvent> after = {Step(MacroStep::KeyUp, kVkB)};
    const MacroImageInput macros[] = {{1, held}, {2, after}};
    MacroImage image;
    image.Build(macros);
    const std::vector<Decoded> records = DecodeMacro(image, 0);
    ASSERT_EQ(records.size(), 6u);
    // Each press (kind with 0x40) has a release of the same kind and value later.
    for (size_t i = 0; i < records.size(); ++i) {
        if ((records[i].kind & 0x40) == 0)
            continue;
        const auto release = std::find_if(
            records.begin() + static_cast<long>(i) + 1, records.end(), [&](const Decoded& r) {
                return r.kind == (records[i].kind & 0x3F) && r.value == records[i].value;
            });
        EXPECT_NE(release, records.end()) << "record " << i;
    }
    EXPECT_EQ(records[4].kind, 0x03); // the button, pressed last of the two
    EXPECT_EQ(records[5].kind, 0x02);
    EXPECT_EQ(MacroRecordCount(held), 6u);
    // The next macro starts where the added releases end.
    EXPECT_EQ(Slice(image, 2, 2), (std::vector<uint8_t>{64 + 24, 0}));
}

TEST(MacroImage, DelaysBetweenActionsAndAcrossMacros) {
    const std::vector<MacroEvent> first = {
        Step(MacroStep::KeyDown, kVkA), Step(MacroStep::KeyUp, kVkA), Step(MacroStep::Pause, 30)};
    const std::vector<MacroEvent> empty;
    const std::vector<MacroEvent> third = {Step(MacroStep::Pause, 100),
                                           Step(MacroStep::KeyUp, kVkB)};
    const MacroImageInput macros[] = {{1, first}, {2, empty}, {3, third}};
    MacroImage image;
    image.Build(macros);
    EXPECT_EQ(Slice(image, 0, 6), (std::vector<uint8_t>{64, 0, 72, 0, 76, 0}));
    const std::vector<uint8_t> records = {
        10,   0, 0x42, 4, // another action follows at once
        30,   0, 0x82, 4, // trailing pause; the empty macro adds nothing
        0x65, 0, 0x80, 0, // empty macro's record gets the next start value 1 + 100
        0,    0, 0x82, 5,
    };
    EXPECT_EQ(Slice(image, 64, 16), records);
    EXPECT_EQ(image.Length(), 80u);
}

TEST(MacroImage, StartValueOrsIntoThePreviousMacrosTrailingPause) {
    const std::vector<MacroEvent> first = {Step(MacroStep::KeyUp, kVkA),
                                           Step(MacroStep::Pause, 0x30)};
    const std::vector<MacroEvent> second = {Step(MacroStep::Pause, 0x0E),
                                            Step(MacroStep::KeyUp, kVkA)};
    const MacroImageInput macros[] = {{1, first}, {2, second}};
    MacroImage image;
    image.Build(macros);
    // 0x30 | (1 + 0x0E): or-ed, not added.
    EXPECT_EQ(Slice(image, 64, 8), (std::vector<uint8_t>{0x3F, 0, 0x82, 4, 0, 0, 0x82, 4}));
}

TEST(MacroImage, LongPauseFillsBothDelayBytes) {
    const MacroImage image =
        BuildOne({Step(MacroStep::KeyDown, kVkA), Step(MacroStep::Pause, 15000),
                  Step(MacroStep::KeyUp, kVkA)});
    EXPECT_EQ(Slice(image, 64, 2), (std::vector<uint8_t>{0x98, 0x3A}));
}

// A record's delay is 16 bits: longer waits play as the longest, never as
// their low bits (70 000 ms would otherwise become 4 464 ms).
TEST(MacroImage, PausesAbove65535msSaturate) {
    struct Case {
        std::vector<int32_t> pauses;
        bool trailing; // the pauses end the macro
        std::vector<uint8_t> delay;
    };
    const Case cases[] = {
        {{65534}, false, {0xFE, 0xFF}},
        {{65535}, false, {0xFF, 0xFF}},
        {{65536}, false, {0xFF, 0xFF}},
        {{15000, 15000, 15000, 15000, 10000}, false, {0xFF, 0xFF}}, // 70 000 in steps
        {{70000}, true, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pauses.size() << " pauses, first " << c.pauses[0]);
        std::vector<MacroEvent> events = {Step(MacroStep::KeyDown, kVkA)};
        for (int32_t pause : c.pauses)
            events.push_back(Step(MacroStep::Pause, pause));
        if (!c.trailing)
            events.push_back(Step(MacroStep::KeyUp, kVkA));
        const MacroImage image = BuildOne(events);
        EXPECT_EQ(Slice(image, 64, 2), c.delay);
    }
}

// A pause of 0 or less (only an imported file holds one) adds nothing: the
// wait is the 10 ms between two actions, never 1 ms (shorter than one
// report) nor a wrapped 16-bit delay; pauses beside it still count.
TEST(MacroImage, PausesOfZeroOrLessGoOutAsTenMs) {
    for (int32_t pause : {0, -5, -70000}) {
        SCOPED_TRACE(pause);
        // A down, pause, A up: the press lasts 10 ms.
        const MacroImage between =
            BuildOne({Step(MacroStep::KeyDown, kVkA), Step(MacroStep::Pause, pause),
                      Step(MacroStep::KeyUp, kVkA)});
        EXPECT_EQ(Slice(between, 64, 8), (std::vector<uint8_t>{10, 0, 0x42, 4, 0, 0, 0x82, 4}));
        const MacroImage trailing =
            BuildOne({Step(MacroStep::KeyUp, kVkA), Step(MacroStep::Pause, pause)});
        EXPECT_EQ(Slice(trailing, 64, 4), (std::vector<uint8_t>{10, 0, 0x82, 4}));
        const MacroImage beside =
            BuildOne({Step(MacroStep::KeyUp, kVkA), Step(MacroStep::Pause, 30),
                      Step(MacroStep::Pause, pause), Step(MacroStep::KeyUp, kVkB)});
        EXPECT_EQ(Slice(beside, 64, 2), (std::vector<uint8_t>{30, 0}));
    }
}

TEST(MacroImage, PauseOnlyMacroGetsTheEmptyRecord) {
    const std::vector<MacroEvent> pauses = {Step(MacroStep::Pause, 20), Step(MacroStep::Pause, 40)};
    const std::vector<MacroEvent> keys = {Step(MacroStep::KeyUp, kVkA)};
    const MacroImageInput macros[] = {{1, pauses}, {2, keys}};
    MacroImage image;
    image.Build(macros);
    EXPECT_EQ(Slice(image, 0, 4), (std::vector<uint8_t>{64, 0, 68, 0}));
    EXPECT_EQ(Slice(image, 64, 8), (std::vector<uint8_t>{1, 0, 0x80, 0, 0, 0, 0x82, 4}));
}

TEST(MacroImage, ThirtyThirdMacroIsLeftOut) {
    const std::vector<MacroEvent> keys = {Step(MacroStep::KeyDown, kVkA),
                                          Step(MacroStep::KeyUp, kVkA)};
    std::vector<MacroImageInput> macros;
    for (int32_t id = 1; id <= 33; ++id)
        macros.push_back({id, keys});
    MacroImage image;
    image.Build(macros);
    EXPECT_EQ(image.LeftOut(), std::vector<int32_t>{33});
    EXPECT_TRUE(image.IsLeftOut(33));
    EXPECT_FALSE(image.IsLeftOut(32));
    EXPECT_EQ(image.Length(), 64u + 32u * 8u);
    // Slot 31 is the last table entry; nothing past the table was touched.
    EXPECT_EQ(Slice(image, 62, 2), (std::vector<uint8_t>{static_cast<uint8_t>(64 + 31 * 8), 1}));
}

TEST(MacroImage, MacroTooLongForTheImageKeepsItsSlotEmpty) {
    const std::vector<MacroEvent> small = {Step(MacroStep::KeyUp, kVkA)};
    // 4160 bytes of records would fit alone; after the first macro they do not.
    const std::vector<MacroEvent> huge(1040, Step(MacroStep::KeyUp, kVkB));
    const MacroImageInput macros[] = {{1, small}, {2, huge}, {3, small}};
    MacroImage image;
    image.Build(macros);
    EXPECT_EQ(image.LeftOut(), std::vector<int32_t>{2});
    EXPECT_EQ(Slice(image, 0, 6), (std::vector<uint8_t>{64, 0, 68, 0, 72, 0}));
    EXPECT_EQ(Slice(image, 64, 12),
              (std::vector<uint8_t>{0, 0, 0x82, 4, 1, 0, 0x80, 0, 0, 0, 0x82, 4}));
    EXPECT_EQ(image.Length(), 76u);
}

TEST(MacroImage, ExactlyFullImageAndNothingBeyond) {
    const std::vector<MacroEvent> full(1040, Step(MacroStep::KeyUp, kVkB));
    const std::vector<MacroEvent> one = {Step(MacroStep::KeyUp, kVkA)};
    const MacroImageInput macros[] = {{1, full}, {2, one}, {3, one}};
    MacroImage image;
    image.Build(macros);
    EXPECT_EQ(image.Length(), kMacroImageSize);
    EXPECT_EQ(image.ChunkCount(), 76u);
    EXPECT_EQ(image.LeftOut(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Slice(image, kMacroImageSize - 4, 4), (std::vector<uint8_t>{0, 0, 0x82, 5}));
}

TEST(MacroImage, RebuildStartsFromAClearImage) {
    MacroImage image;
    const std::vector<MacroEvent> keys = {Step(MacroStep::KeyDown, kVkA)};
    const MacroImageInput input{1, keys};
    image.Build({&input, 1});
    image.Build({});
    EXPECT_EQ(image.Length(), 64u);
    EXPECT_EQ(Slice(image, 0, 68), std::vector<uint8_t>(68, 0));
}

} // namespace
} // namespace tq
