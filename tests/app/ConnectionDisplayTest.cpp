// The window's row for each connection the device layer can report, the
// receiver's second mode and a receiver without its mouse included.
#include "app/ConnectionDisplay.h"

#include <gtest/gtest.h>

namespace tq::test {
namespace {

TEST(ConnectionDisplay, EachConnectionModeGivesItsRow) {
    constexpr ConnectionDisplay kNoDevice{kTextNoDevice, false, 0, true, false, false};
    constexpr ConnectionDisplay kWired{kTextWired, true, 1, false, true, false};
    constexpr ConnectionDisplay kReceiver{kTextReceiver, true, 1, false, true, false};
    constexpr ConnectionDisplay kNotLinked{kTextReceiverNotLinked, false, 0, true, false, false};
    constexpr ConnectionDisplay kBluetooth{kTextBluetooth, false, 0, true, false, true};
    const struct {
        bool present;
        int32_t mode;
        ConnectionDisplay row;
    } cases[] = {
        {false, -1, kNoDevice}, {false, 0, kNoDevice}, // nothing found: the mode does not count
        {true, 0, kWired},      {true, 1, kReceiver},  {true, 3, kReceiver},
        {true, -1, kNotLinked}, {true, 2, kBluetooth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.present << " " << c.mode);
        EXPECT_EQ(DisplayRowFor(c.present, c.mode), c.row);
    }
}

} // namespace
} // namespace tq::test
