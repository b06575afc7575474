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

// Each step of the ladder meets the late answer: the lost request is
// answered at its first, second or third write, or never.
TEST_F(LateAnswerTest, LadderAgainstALateAnswer) {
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
            if (step.answered) {
                EXPECT_EQ(lost[5], r.lost[6]); // answer byte 5 echoes payload byte 5
                EXPECT_EQ(lost[7], r.lost[8]);
            }
        }
    }
    EXPECT_EQ(mouse->LightMode(), 1); // the last case's second request never arrived
}

// The status poll reads a late answer the exchange waited for in vain; a
// later request with the same header still gets its own answer.
TEST_F(LateAnswerTest, TheLateAnswerThePollReadsIsAccountedFor) {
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
TEST_F(LateAnswerTest, ALateAnswerToTheSameBytesCounts) {
    mouse->DelayAnswersTo({0x0E}, 4500, 3);
    CommandBuffer b = tq::Request(0x0E, 0xA5, 0x2E, 0);
    EXPECT_FALSE(link.CommandExchange(b));
    b = tq::Request(0x0E, 0xA5, 0x2E, 0);
    const uint64_t start = clock.NowMs();
    EXPECT_TRUE(link.CommandExchange(b));
    EXPECT_LT(clock.NowMs() - start, 1000u); // the first write's answer, within the first read
    EXPECT_EQ(b[1], 0x0E);
}

// An answer cut before the end of the header it echoes tells nothing of
// whose it is: no answer, whatever the missing bytes would have been.
TEST_F(LateAnswerTest, AnAnswerCutInsideTheHeaderIsNoAnswer) {
    mouse->TruncateReports(7);
    CommandBuffer b = tq::Request(0x0E, 0xA5, 0x2E, 0);
    EXPECT_FALSE(link.CommandExchange(b));
    mouse->TruncateReports(8);
    b = tq::Request(0x0E, 0xA5, 0x2E, 0);
    size_t length = 0;
    EXPECT_TRUE(link.CommandExchange(b, length));
    EXPECT_EQ(length, 8u);
    mouse->TruncateReports(0);
}

} // namespace
} // namespace tq::test
