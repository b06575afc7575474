#include "SimFixture.h"

#include "device/HidTrace.h"
#include "support/TestClock.h"
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace tq::test {
namespace {

TEST(CommandChecksumTest, Examples) {
    struct Case {
        const char* name;
        CommandBuffer request;
        uint8_t checksum;
    };
    CommandBuffer dpi = Request(0x22, 0xAE, {0x03, 0, 0, 0, 0, 0x02, 0x40, 0x06});
    CommandBuffer sum1FF{};
    sum1FF[5] = 0xFF;
    sum1FF[64] = 0xFF;
    sum1FF[6] = 0x01;
    CommandBuffer header = Request(0x0F, 0xAE);
    header[4] = 0x77; // an old checksum, the marker and the class never count
    const Case cases[] = {
        {"DPI level, profile 1, level 2, 1600", dpi, 0x4B},
        {"version", Request(0x03, 0x00), 0x00},
        {"bytes summing to 0x1FF", sum1FF, 0xFF},
        {"header bytes excluded", header, 0x00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandChecksum(c.request), c.checksum) << c.name;
    }
}

class ExchangeTest : public SimLinkTest {
protected:
    void SetUp() override {
        mouse->Plug(SimInterface::Wired);
        Refresh();
        mouse->SetLatencyMs(0);
    }
};
TQ_FOR_EACH_ANSWER_HEADER(ExchangeTest);

TEST_P(ExchangeTest, AnsweredAtOnce) {
    mouse->SetLatencyMs(1);
    CommandBuffer b = Request(0x03, 0x00);
    b[64] = 0x5A;
    const uint64_t start = clock.NowMs();
    ASSERT_TRUE(link.CommandExchange(b));
    EXPECT_EQ(clock.NowMs() - start, 2u); // one report each way
    EXPECT_EQ(Writes().size(), 1u);
    // The reports already waiting are taken first, without a wait.
    ASSERT_EQ(Reads().size(), 2u);
    EXPECT_EQ(Reads()[0].timeout_ms, 0);
    EXPECT_EQ(Reads()[0].result, 0);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[1], 0x03);
    EXPECT_EQ(b[23], '1');
    EXPECT_EQ(b[24], '0');
    EXPECT_EQ(b[25], '3');
    EXPECT_EQ(b[64], 0x5A); // beyond the 64 answer bytes
}

// The ladder of writes, reads and waits, in virtual time.
TEST_P(ExchangeTest, Ladder) {
    struct Case {
        const char* name;
        std::function<void(SimulatedMouse&)> fault;
        bool result;
        size_t writes;                 // write calls, failed ones included
        std::vector<uint32_t> sleeps;  // waits, and reads that ran to their time-out
        std::vector<int> readTimeouts; // after the read of what was waiting (0 ms)
    };
    const Case cases[] = {
        {"answered", [](SimulatedMouse&) {}, true, 1, {}, {1000}},
        {"never answered",
         [](SimulatedMouse& m) { m.DropNextRequests(3); },
         false,
         3,
         {1000, 100, 1000, 1000, 1000},
         {1000, 1000, 1000}},
        {"answered the third time",
         [](SimulatedMouse& m) { m.DropNextRequests(2); },
         true,
         3,
         {1000, 100, 1000, 1000},
         {1000, 1000, 1000}},
        {"first write fails",
         [](SimulatedMouse& m) { m.FailNextWrites(1); },
         true,
         2,
         {10},
         {1000}},
        {"both writes fail", [](SimulatedMouse& m) { m.FailNextWrites(2); }, false, 2, {10}, {}},
        // A report that is no answer is dropped; the read goes on for the
        // rest of its second.
        {"wrong marker first",
         [](SimulatedMouse& m) { m.WrongMarkerNext(1); },
         true,
         2,
         {1000, 100},
         {1000, 1000, 1000}},
        // A late answer waiting before the write (of this very command) is
        // taken away before it; it does not answer this request, whose
        // writes are all lost.
        {"stale answer, then lost",
         [](SimulatedMouse& m) {
             std::array<uint8_t, 64> stale{};
             stale[0] = 0xAA;
             stale[1] = 0x0E;
             m.EmitReport(stale);
             m.DropNextRequests(3);
         },
         false,
         3,
         {1000, 100, 1000, 1000, 1000},
         {0, 1000, 1000, 1000}}, // the stale one taken, then nothing waiting
        {"late answer read by the second read",
         [](SimulatedMouse& m) { m.SetAnswerDelayMs(1500); },
         true,
         2,
         {1000, 100, 400},
         {1000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(*mouse);
        clock.ClearSleeps();
        mouse->ClearIoLog();
        CommandBuffer b = Request(0x0E, 0xA5, {0x2E});
        EXPECT_EQ(link.CommandExchange(b), c.result);
        EXPECT_EQ(clock.Sleeps(), c.sleeps);
        const auto writes = Writes();
        ASSERT_EQ(writes.size(), c.writes);
        CommandBuffer sent = Request(0x0E, 0xA5, {0x2E});
        sent[4] = CommandChecksum(sent);
        for (const auto& w : writes) {
            EXPECT_EQ(w.bytes, std::vector<uint8_t>(sent.begin(), sent.end()));
        }
        std::vector<int> timeouts;
        for (const auto& r : Reads()) {
            timeouts.push_back(r.timeout_ms);
        }
        ASSERT_FALSE(timeouts.empty());
        EXPECT_EQ(timeouts.front(), 0);
        timeouts.erase(timeouts.begin());
        EXPECT_EQ(timeouts, c.readTimeouts);
        if (!c.result && c.readTimeouts.empty()) {
            EXPECT_EQ(b, sent); // the request, untouched by any read
        }
        mouse->DropNextRequests(0);
        mouse->FailNextWrites(0);
        mouse->WrongMarkerNext(0);
        mouse->SetAnswerDelayMs(0);
        link.Refresh(CatalogueFilters()); // drops anything left queued
        mouse->SetLatencyMs(0);
    }
}

TEST_P(ExchangeTest, NeverAnsweredCostsTheWholeLadder) {
    mouse->DropNextRequests(3);
    CommandBuffer b = Request(0x30, 0xA5, {0x2E});
    const uint64_t start = clock.NowMs();
    EXPECT_FALSE(link.CommandExchange(b));
    const auto w = Writes();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].at_ms - start, 0u);
    EXPECT_EQ(w[1].at_ms - start, 1100u);
    EXPECT_EQ(w[2].at_ms - start, 3100u);
    EXPECT_EQ(clock.NowMs() - start, 4100u);
}

// A notification read while the exchange waits is no answer: it is kept
// for the status poll, and the exchange takes the answer that follows.
TEST_P(ExchangeTest, WaitingNotificationIsKeptForThePoll) {
    mouse->EmitDpiChanged(3, 4);
    CommandBuffer b = Request(0x0E, 0xA5, {0x2E});
    EXPECT_TRUE(link.CommandExchange(b));
    EXPECT_EQ(b[1], 0x0E);
    std::array<uint8_t, 64> kept{};
    size_t length = 0;
    ASSERT_TRUE(link.TakeNotification(kept, length));
    EXPECT_EQ(length, 64u);
    EXPECT_EQ(kept[1], 0xFA);
    EXPECT_EQ(kept[8], 0x10);
    EXPECT_EQ(kept[9], 3);
    EXPECT_FALSE(link.TakeNotification(kept, length));
}

// Kept notifications go with the handles they came from: after a new
// enumeration the device read has fresher values.
TEST_P(ExchangeTest, KeptNotificationsGoWhenTheHandlesClose) {
    mouse->EmitDpiChanged(3, 4);
    CommandBuffer b = Request(0x0E, 0xA5, {0x2E});
    EXPECT_TRUE(link.CommandExchange(b));
    link.Refresh(CatalogueFilters());
    std::array<uint8_t, 64> kept{};
    size_t length = 0;
    EXPECT_FALSE(link.TakeNotification(kept, length));
}

// A short answer: how many bytes came, the rest of the 64 read as 0.
TEST_P(ExchangeTest, ShortAnswerTellsItsLength) {
    mouse->TruncateReports(16);
    CommandBuffer b = Request(0x0E, 0xA5, {0x2E});
    size_t length = 0;
    EXPECT_TRUE(link.CommandExchange(b, length));
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(b[15], 0xB0); // low byte of 1200, the second level's DPI
    EXPECT_EQ(b[16], 0);
    mouse->TruncateReports(0);
}

TEST_P(ExchangeTest, WithoutAnActiveHandleNothingHappens) {
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"Bluetooth only",
         [&] {
             mouse->Unplug(SimInterface::Wired);
             mouse->Plug(SimInterface::Bluetooth);
             Refresh();
         }},
        {"receiver without a linked mouse",
         [&] {
             mouse->Unplug(SimInterface::Bluetooth);
             mouse->SetReceiverLinked(false);
             mouse->Plug(SimInterface::Receiver);
             Refresh();
         }},
        {"not opened",
         [&] {
             mouse->SetReceiverLinked(true);
             Refresh();
             link.SetOpened(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup();
        clock.ClearSleeps();
        mouse->ClearIoLog();
        CommandBuffer b = Request(0x03, 0x00);
        b[4] = 0x99;
        const CommandBuffer before = b;
        EXPECT_FALSE(link.CommandExchange(b));
        EXPECT_EQ(b, before);
        EXPECT_TRUE(mouse->IoLog().empty());
        EXPECT_TRUE(clock.Sleeps().empty());
    }
}

TEST_P(ExchangeTest, ShortAnswerReadsAsZeros) {
    mouse->TruncateReports(10);
    CommandBuffer b = Request(0x03, 0x00);
    b.fill(0x77);
    b[0] = 0;
    b[1] = 0x55;
    b[2] = 0x03;
    b[3] = 0;
    ASSERT_TRUE(link.CommandExchange(b));
    EXPECT_EQ(b[1], 0x03);
    for (size_t i = 10; i < 64; ++i) {
        EXPECT_EQ(b[i], 0) << i;
    }
    EXPECT_EQ(b[64], 0x77);
}

TEST_P(ExchangeTest, UnpluggedInterfaceFailsWithoutHanging) {
    mouse->Unplug(SimInterface::Wired);
    CommandBuffer b = Request(0x03, 0x00);
    EXPECT_FALSE(link.CommandExchange(b));
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{10});
}

TEST_P(ExchangeTest, TraceListsEveryReport) {
    // One file per answer header: the instances may run at the same time.
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      (std::string("hid-trace-") + SimAnswerHeaderName(GetParam()) + ".txt");
    std::filesystem::remove(path);
    auto traced = std::make_shared<HidTrace>(mouse, clock, path.string());
    ASSERT_TRUE(traced->Ok());
    DeviceLink tracedLink(traced, clock);
    tracedLink.SetActiveType(kDeviceType);
    tracedLink.Refresh(CatalogueFilters());
    mouse->DropNextRequests(1);
    const uint64_t start = clock.NowMs();
    CommandBuffer b = Request(0x03, 0x00);
    ASSERT_TRUE(tracedLink.CommandExchange(b));
    std::array<uint8_t, 21> feature{0x51, 0x04};
    EXPECT_EQ(tracedLink.SendFeature(feature), 21);
    EXPECT_EQ(tracedLink.GetFeature(feature), 21);

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 7u);
    auto t = [&](uint64_t ms) { return std::to_string(start + ms); };
    EXPECT_EQ(lines[0], t(0) + " R 0"); // what was waiting: nothing
    EXPECT_EQ(lines[1].rfind(t(0) + " W 65 00 55 03 00 00 00", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2], t(1000) + " R 0"); // stamped when the call returns
    EXPECT_EQ(lines[3].rfind(t(1100) + " W 65 00 55 03", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind(t(1100) + " R 64 AA 03", 0), 0u) << lines[4];
    EXPECT_EQ(lines[4].size(), t(1100).size() + 5 + 64 * 3);
    EXPECT_EQ(lines[5].rfind(t(1100) + " FS 21 51 04 00", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6].rfind(t(1100) + " FG 21 51 04 05 31 2E 30 2E 33", 0), 0u) << lines[6];
}

TEST(HidTraceEnvironmentTest, OnlyWhenTheVariableNamesAWritableFile) {
    TestClock clock;
    auto mouse = std::make_shared<SimulatedMouse>(clock);
    struct Case {
        const char* value; // nullptr: unset
        bool traced;
    };
    const std::filesystem::path temp = ::testing::TempDir();
    const std::string file = (temp / "env-trace").string();
    // A FIFO would block the start in open until a reader came.
    const std::string fifo = (temp / "env-trace-fifo").string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = temp.string();
    const Case cases[] = {
        {nullptr, false},
        {"", false},
        {"/nonexistent-folder/trace", false},
        {fifo.c_str(), false},
        {folder.c_str(), false},
        {file.c_str(), true},
    };
    for (const auto& c : cases) {
        if (c.value == nullptr) {
            unsetenv(kHidTraceVariable);
        } else {
            setenv(kHidTraceVariable, c.value, 1);
        }
        auto access = WithHidTraceFromEnvironment(mouse, clock);
        EXPECT_EQ(access != mouse, c.traced) << (c.value ? c.value : "unset");
    }
    unsetenv(kHidTraceVariable);
    std::filesystem::remove(fifo);
}

} // namespace
} // namespace tq::test
