/*
 * Feeds simulated mouse reports to a StatusPoll and checks what each one changes in the recording
 * window, the per-profile config, the list of requested tasks and the typed text. A test puts a
 * report on the mouse, moves the virtual clock forward by the poll interval and calls Poll(),
 * whose result tells whether a notification was acted on. The mouse's I/O log shows how many reads
 * that took. Later tests cover the timing between polls, reports cut short, notifications first
 * read by a command exchange, and a closed link.
 */
#include "DeviceFixture.h"

#include "device/StatusPoll.h"
#include "mouse/EmojiTable.h"
#include "mouse/EmojiTyping.h"
#include "store/ConfigKeys.h"

namespace tq::test {
namespace {

std::array<uint8_t, 64> Report(uint8_t event, uint8_t first, uint8_t second) {
    return SimulatedMouse::NotificationReport(event, first, second);
}

// One StatusPoll lives for a whole test, so the last level and the time of the last read carry
// over from one PollOf to the next. gtest builds a new fixture for the next test.
class StatusPollTest : public DeviceTest {
protected:
    // One poll of the given report, 200 ms after the previous one.
    bool PollOf(const std::array<uint8_t, 64>& report) {
        mouse->EmitReport(report);
        return PollNext();
    }
    // The clock moves before the call because a poll less than 200 ms after the previous one
    // returns false without reading.
    bool PollNext() {
        clock.Advance(kPollIntervalMs);
        return poll.Poll();
    }
    size_t Reads() const {
        size_t n = 0;
        for (const SimIoEvent& e : mouse->IoLog())
            n += e.kind == SimIoEvent::Kind::Read;
        return n;
    }

    // Declared before poll, as tasks is: poll is built with typed and with a callback that appends
    // to tasks, so both must outlive it.
    RecordingTextOutput typed{clock};
    std::vector<DeviceTask> tasks;
    StatusPoll poll{link, store, window, typed, [this](DeviceTask task) { tasks.push_back(task); }};
};
TQ_FOR_EACH_ANSWER_HEADER(StatusPollTest);

TEST_P(StatusPollTest, BatteryIsShownAtMostFull) {
    // 120 is capped to 100, while the second value goes to the window as reported.
    EXPECT_TRUE(PollOf(Report(0xD0, 120, 1)));
    EXPECT_TRUE(PollOf(Report(0xD0, 35, 0)));
    EXPECT_EQ(window.battery, (std::vector<std::pair<int32_t, int32_t>>{{100, 1}, {35, 0}}));
}

TEST_P(StatusPollTest, DpiLevelIsStoredOnlyWhenItChanges) {
    window.profile = 2;
    EXPECT_TRUE(PollOf(Report(0x10, 3, 2)));
    EXPECT_EQ(Config(ConfigKey::dpi_index, 2), u"2");
    EXPECT_EQ(window.selectedDpiLevels, std::vector<int32_t>{2});
    // The next report repeats level 3, so this "0" must survive. Storing the level on every report
    // would put "2" back.
    store.SetConfigText(2, ConfigKey::dpi_index, u"0"); // changed on the page meanwhile
    EXPECT_TRUE(PollOf(Report(0x10, 3, 4)));
    EXPECT_EQ(Config(ConfigKey::dpi_index, 2), u"0");
    EXPECT_EQ(Config(ConfigKey::report_rate, 2), u"4");
    EXPECT_EQ(window.selectedDpiLevels.size(), 1u);
    EXPECT_EQ(window.checkedRates, (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(poll.LastRate(), 4);
    EXPECT_EQ(Config(ConfigKey::report_rate, 1), u"2"); // other profiles untouched
}

TEST_P(StatusPollTest, LevelAndRateLimits) {
    struct Case {
        uint8_t level, rate;
        const char16_t* index;
        int32_t level0, shownRate;
    };
    // Levels are limited to 1..6 and passed on from 0; rates as reported.
    const Case cases[] = {
        {6, 3, u"5", 5, 3},
        {0, 1, u"0", 0, 1},
        {9, 7, u"5", 5, 7},
        {2, 0, u"1", 1, 0},
    };
    // All cases share one poll, and a level is passed on only when it changes. Neighbouring rows
    // therefore need different levels: the indexes run 5, 0, 5, 1. Level 9 is limited to 6 and
    // becomes 5; level 0 is raised to 1 and becomes 0.
    for (const Case& c : cases) {
        window.selectedDpiLevels.clear();
        window.checkedRates.clear();
        EXPECT_TRUE(PollOf(Report(0x10, c.level, c.rate)));
        EXPECT_EQ(Config(ConfigKey::dpi_index), c.index) << int(c.level);
        EXPECT_EQ(Config(ConfigKey::report_rate), Format(u"%d", c.rate)) << int(c.rate);
        EXPECT_EQ(window.selectedDpiLevels, std::vector<int32_t>{c.level0}) << int(c.level);
        EXPECT_EQ(window.checkedRates, std::vector<int32_t>{c.shownRate}) << int(c.rate);
    }
}

TEST_P(StatusPollTest, LightModeAboveSixIsSix) {
    EXPECT_TRUE(PollOf(Report(0x11, 4, 0)));
    EXPECT_TRUE(PollOf(Report(0x11, 200, 0)));
    EXPECT_EQ(window.selectedLightModes, (std::vector<int32_t>{4, 6}));
    EXPECT_EQ(Config(ConfigKey::light_mode), u"6");
}

TEST_P(StatusPollTest, FFAsksForTheDpiLevelAndNothingElse) {
    // 0xFF counts in either value and comes before the event code: 0x42 requests the task here,
    // yet is refused when it carries ordinary values. The rate 4 beside the first 0xFF is not
    // stored.
    EXPECT_TRUE(PollOf(Report(0x10, 0xFF, 4)));
    EXPECT_TRUE(PollOf(Report(0xD0, 50, 0xFF)));
    EXPECT_TRUE(PollOf(Report(0x42, 0xFF, 0)));
    EXPECT_EQ(tasks, std::vector<DeviceTask>(3, DeviceTask::SendDpiLevel));
    EXPECT_TRUE(window.battery.empty());
    EXPECT_TRUE(window.checkedRates.empty());
    EXPECT_EQ(Config(ConfigKey::report_rate), u"2");
}

TEST_P(StatusPollTest, EmojiButtonsTypeTheirTag) {
    EXPECT_TRUE(PollOf(Report(0x50, 64, 0)));
    EXPECT_TRUE(PollOf(Report(0x60, 1, 0)));
    EXPECT_EQ(typed.Typed(), std::u16string(EmojiTag(64)) + std::u16string(EmojiTag(1)));
}

TEST_P(StatusPollTest, ReportsThatAreNotNotificationsChangeNothing) {
    // Each variant starts from a battery report that would be shown and breaks one condition, so
    // the refusal can only come from that change.
    auto ignored38 = Report(0xD0, 50, 1);
    ignored38[2] = ignored38[3] = 0x38;
    auto answer = Report(0xD0, 50, 1);
    answer[1] = 0x30;
    auto noMarker = Report(0xD0, 50, 1);
    noMarker[0] = 0x55;
    for (const auto& r : {ignored38, answer, noMarker, Report(0x42, 1, 1)})
        EXPECT_FALSE(PollOf(r));
    EXPECT_TRUE(window.battery.empty());
    EXPECT_TRUE(tasks.empty());
}

TEST_P(StatusPollTest, SilentMouseCostsOneReadOfASecond) {
    // PollNext advances the clock before polling, so the interval is added here to measure the
    // poll alone.
    const uint64_t start = clock.NowMs() + kPollIntervalMs;
    EXPECT_FALSE(PollNext());
    EXPECT_EQ(clock.NowMs() - start, 1000u);
    const auto log = mouse->IoLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].timeout_ms, 1000);
}

TEST_P(StatusPollTest, TwoPollsWithin200msReadOnce) {
    mouse->EmitBattery(40, 0);
    mouse->EmitBattery(41, 0);
    EXPECT_TRUE(PollNext());
    clock.Advance(kPollIntervalMs - 1); // the waiting report was read at once
    EXPECT_FALSE(poll.Poll());
    EXPECT_EQ(Reads(), 1u);
    // This completes exactly 200 ms, which is enough for the second waiting report to be read.
    clock.Advance(1);
    EXPECT_TRUE(poll.Poll());
    EXPECT_EQ(Reads(), 2u);
}

// A notification cut before its values changes nothing: a missing value
// would otherwise be shown or stored as 0.
TEST_P(StatusPollTest, NotificationWithoutItsValuesIsDropped) {
    mouse->TruncateReports(10); // the event code and the first value arrive
    EXPECT_FALSE(PollOf(Report(0xD0, 77, 1)));
    EXPECT_FALSE(PollOf(Report(0x10, 3, 2)));
    EXPECT_TRUE(window.battery.empty());
    EXPECT_EQ(Config(ConfigKey::report_rate), u"2");
    // The second value is the eleventh byte, so 11 bytes are the shortest report that is accepted.
    mouse->TruncateReports(11);
    EXPECT_TRUE(PollOf(Report(0xD0, 77, 1)));
    EXPECT_EQ(window.battery, (std::vector<std::pair<int32_t, int32_t>>{{77, 1}}));
    mouse->TruncateReports(0);
}

// Notifications an exchange read while it waited for its answer are acted
// on by the next poll, at once and without a read of its own.
TEST_P(StatusPollTest, NotificationsReadByAnExchangeAreNotLost) {
    mouse->EmitBattery(60, 1);
    mouse->EmitLightModeChanged(3);
    CommandBuffer request{};
    request[1] = 0x55;
    request[2] = 0x30;
    request[3] = 0xA5;
    ASSERT_TRUE(link.CommandExchange(request));
    // Drops the exchange's own reads from the log, so that Reads() counts only what the poll does.
    mouse->ClearIoLog();
    EXPECT_TRUE(poll.Poll()); // no 200 ms wait either
    EXPECT_EQ(Reads(), 0u);
    EXPECT_EQ(window.battery, (std::vector<std::pair<int32_t, int32_t>>{{60, 1}}));
    EXPECT_EQ(Config(ConfigKey::light_mode), u"3");
}

TEST_P(StatusPollTest, NoDeviceReadsNothing) {
    link.CloseAll();
    mouse->EmitBattery(40, 0);
    EXPECT_FALSE(PollNext());
    EXPECT_EQ(Reads(), 0u);
}

} // namespace
} // namespace tq::test
