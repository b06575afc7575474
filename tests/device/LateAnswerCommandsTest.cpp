// The device read and the macro upload when one request is answered late
// and the next one of its command is lost.
#include "DeviceFixture.h"

#include "device/DeviceCommands.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroModel.h"

namespace tq::test {
namespace {

constexpr uint32_t kLate = 1500;

class LateAnswerCommandsTest : public DeviceTest {
protected:
    DeviceCommands commands{link, store, window};
};
TQ_FOR_EACH_ANSWER_HEADER(LateAnswerCommandsTest);

// Profile 2's buttons must not become profile 1's.
TEST_P(LateAnswerCommandsTest, ReadKeepsTheLostProfileOld) {
    auto table = SimulatedMouse::DefaultKeyTable();
    table[1] = 0x02; // profile 1's left button clicks right
    mouse->SetKeyTable(0, table);
    mouse->DelayThenDrop({0x08, 0}, -1, kLate, {0x08, 1}, 3);
    const DeviceResult r = commands.DeviceRead();
    EXPECT_EQ(r.unanswered, 1);
    ButtonBinding b;
    ASSERT_TRUE(store.GetBinding(1, 1, b));
    EXPECT_EQ(b.macro_type, FunctionType::RightClick);
    EXPECT_FALSE(store.GetBinding(2, 1, b)) << b.macro_type; // a new store's: none
}

// The second chunk's loss is counted, not hidden by the first chunk's late answer.
TEST_P(LateAnswerCommandsTest, UploadCountsTheLostChunk) {
    const int32_t id = store.AddMacro(u"m");
    for (int32_t i = 0; i < 4; ++i)
        (void)store.AddMacroEvent({0, id, MacroStep::KeyDown, i, 65 + i, 0, u"k"});
    mouse->DelayThenDrop({0x0D, -1, 0}, -1, kLate, {0x0D, -1, 56}, 3);
    const DeviceResult r = commands.MacroUpload();
    EXPECT_EQ(r.exchanges, 3);
    EXPECT_EQ(r.unanswered, 1);
}

} // namespace
} // namespace tq::test
