// Late answers against lost requests: the simulated mouse answers one
// request late and loses the next one of the same command, and the exchange
// must never take the late answer for the lost request's.
#include "SimFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace tq::test {
namespace {

constexpr uint32_t kLate = 1500; // the first read of the late request times out

class LateAnswerTest : public SimLinkTest {
protected:
    void SetUp() override {
        mouse->Plug(SimInterface::Wired);
        Refresh();
        mouse->SetLatencyMs(0);
    }
};
TQ_FOR_EACH_ANSWER_HEADER(LateAnswerTest);

// Each step of the ladder meets the late answer: the lost request is
// answered at its first, second or third write, or never.
TEST_P(LateAnswerTest, LadderAgainstALateAnswer) {
    struct Request {
        const char* name;
        CommandBuffer late, lost;
        SimRequestMatch lateMatch, lostMatch;
        int lateWrites; // writes of the late request: its answers all late
    };
    CommandBuffer chunk0 = tq::Request(0x0D, 0x00, 56, 0);
    CommandBuffer chunk1 = tq::Request(0x0D, 0x00, 56, 0);
    PutLe16(chunk1, 5, 56);
    Payload(chunk1, 8) = 0x77;
    // The same command to the same slot: nothing in the answer tells them
    // apart, so the late answer must not count for the lost one.
    CommandBuffer light1 = tq::Request(0x21, 0xA5, 3, 0);
    Payload(light1, 10) = 1;
    CommandBuffer light2 = light1;
    Payload(light2, 10) = 2;
    const Request requests[] = {
        {"key tables of profiles 1 and 2",
         tq::Request(0x08, 0xA5, 0x20, 0),
         tq::Request(0x08, 0xA5, 0x20, 1),
         {0x08, 0},
         {0x08, 1},
         -1},
        {"macro chunks 0 and 1", chunk0, chunk1, {0x0D, -1, 0}, {0x0D, -1, 56}, -1},
        {"light mode 1 then 2", light1, light2, {0x21}, {0x21}, 2},
    };
    struct Step {
        int lostWrites;
        bool answered;
    };
    const Step steps[] = {{0, true}, {1, true}, {2, true}, {3, false}};
    // Profile 2's table tells its answer from profile 1's whatever the header.
    auto table = SimulatedMouse::DefaultKeyTable();
    table[0] = 0x77;
    mouse->SetKeyTable(1, table);
    for (const Request& r : requests) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(r.name) + ", lost writes " + std::to_string(step.lostWrites));
            link.Refresh(CatalogueFilters()); // nothing left of the case before
            mouse->ClearRequestFaults();
            mouse->DelayThenDrop(r.lateMatch, r.lateWrites, kLate, r.lostMatch, step.lostWrites);
            CommandBuffer late = r.late;
            EXPECT_TRUE(link.CommandExchange(late)); // at its second read
            CommandBuffer lost = r.lost;
            EXPECT_EQ(link.CommandExchange(lost), step.answered);
            if (step.answered && RequestCode(r.lost) == 0x08) {
                EXPECT_EQ(lost[8], 0x77); // profile 2's own table
            }
            if (step.answered && Repeats()) {
                EXPECT_EQ(lost[5], r.lost[6]); // answer byte 5 repeats payload byte 5
                EXPECT_EQ(lost[7], r.lost[8]);
            }
        }
    }
    EXPECT_EQ(mouse->LightMode(), 1); // the last case's second request never arrived
}

// The status poll reads a late answer the exchange waited for in vain; a
// later request with the same header still gets its own answer.
TEST_P(LateAnswerTest, TheLateAnswerThePollReadsIsAccountedFor) {
    CommandBuffer first = tq::Request(0x21, 0xA5, 3, 0);
    Payload(first, 10) = 1;
    mouse->DropRequestsTo({0x21}, 2);
    mouse->DelayAnswersTo({0x21}, 4000, 1);
    EXPECT_FALSE(link.CommandExchange(first)); // its third write answered after the ladder
    std::array<uint8_t, 64> in{};
    ASSERT_EQ(link.ReadInput(in, 4000), 64);
    EXPECT_EQ(in[1], 0x21);
    CommandBuffer second = first;
    Payload(second, 10) = 3;
    const uint64_t start = clock.NowMs();
    EXPECT_TRUE(link.CommandExchange(second));
    EXPECT_EQ(clock.NowMs() - start, 0u); // answered at once
    EXPECT_EQ(mouse->LightMode(), 3);
}

// A request written again with the same bytes may take the late answer of
// its earlier write: the mouse did what both asked.
TEST_P(LateAnswerTest, ALateAnswerToTheSameBytesCounts) {
    mouse->DelayAnswersTo({0x0E}, 4500, 3);
    CommandBuffer b = tq::Request(0x0E, 0xA5, 0x2E, 0);
    EXPECT_FALSE(link.CommandExchange(b));
    b = tq::Request(0x0E, 0xA5, 0x2E, 0);
    const uint64_t start = clock.NowMs();
    EXPECT_TRUE(link.CommandExchange(b));
    EXPECT_LT(clock.NowMs() - start, 1000u); // the first write's answer, within the first read
    EXPECT_EQ(b[1], 0x0E);
}

// A mouse seen to repeat the profile slot three times is trusted to: an
// answer then cut before the slot tells nothing of whose it is. Before
// that, and for a mouse that repeats nothing, the code alone decides and
// the commands judge the length. A refresh forgets what was learned.
TEST_P(LateAnswerTest, AnAnswerCutInsideARepeatedByteIsNoAnswer) {
    for (uint8_t slot = 1; slot <= 3; ++slot) {
        EXPECT_FALSE(link.RepeatsByte(7));
        CommandBuffer b = tq::Request(0x08, 0xA5, 0x20, slot);
        ASSERT_TRUE(link.CommandExchange(b));
    }
    EXPECT_EQ(link.RepeatsByte(7), Repeats());
    EXPECT_FALSE(link.RepeatsByte(5)); // no request had a byte 5
    mouse->TruncateReports(7);
    CommandBuffer b = tq::Request(0x08, 0xA5, 0x20, 4);
    size_t length = 0;
    EXPECT_EQ(link.CommandExchange(b, length), !Repeats());
    link.Refresh(CatalogueFilters());
    EXPECT_FALSE(link.RepeatsByte(7));
    b = tq::Request(0x08, 0xA5, 0x20, 4);
    EXPECT_TRUE(link.CommandExchange(b, length));
    EXPECT_EQ(length, 7u);
    mouse->TruncateReports(0);
}

// What arrives and when, for requests with and without bytes 5 to 7: the
// exchange takes the answer by its code, whatever bytes 2 to 7 hold, and
// never takes what was waiting before the write.
TEST_P(LateAnswerTest, AnswerRuleTable) {
    CommandBuffer chunk = tq::Request(0x0D, 0x00, 8, 0);
    PutLe16(chunk, 5, 56);
    const CommandBuffer requests[] = {tq::Request(0x08, 0xA5, 0x20, 0),
                                      tq::Request(0x08, 0xA5, 0x20, 3), chunk,
                                      tq::Request(0x21, 0xA5, 3, 2)};
    struct Case {
        const char* name;
        std::function<void(uint8_t code)> arrive;
        bool answered;
        uint64_t ms;
    };
    const Case cases[] = {
        {"answered at once", [](uint8_t) {}, true, 0},
        {"answered 300 ms late", [&](uint8_t c) { mouse->DelayAnswersTo({c}, 300, 1); }, true, 300},
        {"first write lost", [&](uint8_t c) { mouse->DropRequestsTo({c}, 1); }, true, 1100},
        {"every write lost", [&](uint8_t c) { mouse->DropRequestsTo({c}, 3); }, false, 4100},
        {"a stale answer of this command waiting",
         [&](uint8_t c) {
             std::array<uint8_t, 64> stale{};
             stale[0] = 0xAA;
             stale[1] = c;
             stale[8] = 0x99;
             mouse->EmitReport(stale);
         },
         true, 0},
        {"a notification waiting", [&](uint8_t) { mouse->EmitBattery(50, 1); }, true, 0},
        {"answer cut to the code", [&](uint8_t) { mouse->TruncateReports(2); }, true, 0},
    };
    for (const CommandBuffer& request : requests) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", command " << int{RequestCode(request)} << ", byte 5 "
                         << int{request[6]} << ", byte 7 " << int{request[8]});
            link.Refresh(CatalogueFilters());
            mouse->ClearRequestFaults();
            mouse->TruncateReports(0);
            c.arrive(RequestCode(request));
            CommandBuffer b = request;
            const uint64_t start = clock.NowMs();
            EXPECT_EQ(link.CommandExchange(b), c.answered);
            EXPECT_EQ(clock.NowMs() - start, c.ms);
            EXPECT_NE(b[8], 0x99); // never the stale answer
        }
    }
    mouse->TruncateReports(0);
}

// After a request lost for good, the next one of its command waits out the
// time-out of the last lost write (two read time-outs), then takes its own
// answer; a request of another command does not wait.
TEST_P(LateAnswerTest, ALostRequestIsAwaitedUntilItsTimeOut) {
    struct Case {
        const char* name;
        CommandBuffer next;
        uint64_t ms;
    };
    CommandBuffer light = tq::Request(0x21, 0xA5, 3, 0);
    Payload(light, 10) = 2;
    const Case cases[] = {
        {"the same command", light, 1000}, // 2000 ms after the third write, at 3100
        {"another command", tq::Request(0x23, 0xAE, 3, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link.Refresh(CatalogueFilters());
        mouse->ClearRequestFaults();
        mouse->DropRequestsTo({0x21}, 3);
        CommandBuffer lost = tq::Request(0x21, 0xA5, 3, 0);
        Payload(lost, 10) = 1;
        EXPECT_FALSE(link.CommandExchange(lost));
        CommandBuffer next = c.next;
        const uint64_t start = clock.NowMs();
        EXPECT_TRUE(link.CommandExchange(next));
        EXPECT_EQ(clock.NowMs() - start, c.ms);
    }
    EXPECT_EQ(mouse->LightMode(), 2);
}

// A late answer to profile 4's key table comes while profile 5's is read.
// A mouse seen to repeat the slot shows it is not profile 5's, so nothing
// waits; for any other mouse nothing would tell it apart, so profile 5's
// request waits for it before it goes out. Either way profile 5 gets its
// own table.
TEST_P(LateAnswerTest, ALateAnswerIsAwaitedOnlyWhenNothingTellsItApart) {
    for (uint8_t slot = 1; slot <= 3; ++slot) {
        CommandBuffer b = tq::Request(0x08, 0xA5, 0x20, slot);
        ASSERT_TRUE(link.CommandExchange(b));
    }
    auto table = SimulatedMouse::DefaultKeyTable();
    table[0] = 0x55;
    mouse->SetKeyTable(4, table);
    mouse->DelayAnswersTo({0x08, 3}, kLate);
    CommandBuffer fourth = tq::Request(0x08, 0xA5, 0x20, 3);
    ASSERT_TRUE(link.CommandExchange(fourth)); // its second write's answer still to come
    CommandBuffer fifth = tq::Request(0x08, 0xA5, 0x20, 4);
    const uint64_t start = clock.NowMs();
    ASSERT_TRUE(link.CommandExchange(fifth));
    EXPECT_EQ(clock.NowMs() - start, Repeats() ? 0u : 1100u);
    EXPECT_EQ(fifth[8], 0x55);
}

} // namespace
} // namespace tq::test
