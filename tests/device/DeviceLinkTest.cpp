/*
 * Checks how DeviceLink turns the interfaces plugged into a simulated mouse into device records,
 * picks one as the active connection, and queries a receiver for its link. Most tests follow one
 * path: set up the mouse, call Refresh to enumerate, then compare the records, connection mode and
 * active handle. What is plugged in or changed later shows only after another Refresh, so the
 * order of these calls matters. Time is virtual, so waits are compared as lists of sleeps. The
 * last test uses a blocking clock and a second thread to ask questions while an exchange is under
 * way.
 */
#include "SimFixture.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tq::test {
namespace {

using Iface = SimInterface;

TQ_FOR_EACH_ANSWER_HEADER(SimLinkTest);

// The first two filters share both identifiers, so the pair 0x1209/0x000B must give type 101 and
// mode 1 from the first, never 102 and 3.
TEST(DeviceFilterTest, FirstFilterWithBothIdentifiersDecides) {
    TestClock clock;
    DeviceLink link(std::make_shared<SimulatedMouse>(clock), clock);
    link.AddFilter(0x1209, 0x000B, u"", 101, 1);
    link.AddFilter(0x1209, 0x000B, u"", 102, 3);
    link.AddFilter(0x1209, 0x000A, u"", 103, 0);
    EXPECT_TRUE(link.IsAdmitted(0x1209, 0x000B));
    EXPECT_FALSE(link.IsAdmitted(0x000B, 0x1209));
    EXPECT_EQ(link.TypeOf(0x1209, 0x000B), 101);
    EXPECT_EQ(link.ModeOf(0x1209, 0x000B), 1);
    // A product without a filter gives type 0. Mode 0 is no such sign: the next line expects it as
    // the real value of the third filter.
    EXPECT_EQ(link.TypeOf(0x1209, 0x000C), 0);
    EXPECT_EQ(link.ModeOf(0x1209, 0x000A), 0);
    link.ClearFilters();
    EXPECT_FALSE(link.IsAdmitted(0x1209, 0x000B));
}

// The defaults describe a linked device of the wanted type, so each case below spells out only
// what differs.
HidDeviceRecord Rec(int32_t mode, int32_t connected = 1, uint32_t type = kDeviceType) {
    HidDeviceRecord r;
    r.dev_mode = mode;
    r.connected = connected;
    r.dev_type = type;
    return r;
}

// The order of preference is mode 0, then 2, then a linked 1, then a linked 3. Only the first
// mode-1 record is looked at: with an unlinked and then a linked one, the choice passes over both
// to mode 3, index 2.
TEST(SelectRecordTest, Tiers) {
    struct Case {
        const char* name;
        std::vector<HidDeviceRecord> records;
        int expected; // index into records, -1 for none
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"wired beats receiver", {Rec(1), Rec(0)}, 1},
        {"wired beats Bluetooth", {Rec(2), Rec(0)}, 1},
        {"Bluetooth beats a linked receiver", {Rec(1), Rec(2)}, 1},
        {"linked receiver", {Rec(1)}, 0},
        {"unlinked receiver", {Rec(1, 0)}, -1},
        {"only the first mode-1 receiver counts", {Rec(1, 0), Rec(1, 1)}, -1},
        {"unlinked mode 1 falls to linked mode 3", {Rec(1, 0), Rec(1, 1), Rec(3)}, 2},
        {"mode 1 beats mode 3", {Rec(3), Rec(1)}, 1},
        {"unlinked mode 3", {Rec(3, 0)}, -1},
        {"other device types take no part", {Rec(0, 1, 7), Rec(1)}, 1},
        {"first wired of several", {Rec(0), Rec(0)}, 0},
    };
    for (const auto& c : cases) {
        const HidDeviceRecord* r = SelectRecord(c.records, kDeviceType);
        // The subtraction is valid only because SelectRecord returns a pointer into the vector it
        // was given, not to a copy.
        const int got = r == nullptr ? -1 : static_cast<int>(r - c.records.data());
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Mode -1 stands both for nothing plugged and for a receiver without a link. Bluetooth gives mode
// 2 but no handle, so a null handle alone does not mean that no mouse is connected.
TEST_P(SimLinkTest, ConnectionOfPluggedInterfaces) {
    struct Case {
        const char* name;
        std::vector<Iface> plugged;
        int receiverMode;
        bool linked;
        int32_t mode;
        const char* activePath; // nullptr: no handle
    };
    const Case cases[] = {
        {"nothing", {}, 1, true, -1, nullptr},
        {"wired", {Iface::Wired}, 1, true, 0, "/dev/hidraw1"},
        {"wired and receiver", {Iface::Receiver, Iface::Wired}, 1, true, 0, "/dev/hidraw1"},
        {"receiver linked", {Iface::Receiver}, 1, true, 1, "/dev/hidraw3"},
        {"receiver unlinked", {Iface::Receiver}, 1, false, -1, nullptr},
        {"receiver mode 3", {Iface::Receiver}, 3, true, 3, "/dev/hidraw3"},
        {"receiver mode 3 unlinked", {Iface::Receiver}, 3, false, -1, nullptr},
        {"Bluetooth only", {Iface::Bluetooth}, 1, true, 2, nullptr},
        {"Bluetooth and receiver", {Iface::Bluetooth, Iface::Receiver}, 1, true, 2, nullptr},
        {"Bluetooth and wired", {Iface::Bluetooth, Iface::Wired}, 1, true, 0, "/dev/hidraw1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same mouse and link serve every case, so whatever the previous case plugged in has
        // to go first.
        for (auto i : {Iface::Wired, Iface::Receiver, Iface::Bluetooth}) {
            mouse->Unplug(i);
        }
        // Receiver mode and link state must be set before Refresh, which stores what it finds in
        // the records.
        mouse->SetReceiverMode(c.receiverMode);
        mouse->SetReceiverLinked(c.linked);
        for (auto i : c.plugged) {
            mouse->Plug(i);
        }
        Refresh();
        EXPECT_EQ(link.ConnectionMode(), c.mode);
        std::vector<HidDeviceRecord> records;
        // An unlinked receiver still counts here: its record exists although the connection mode
        // is -1.
        EXPECT_EQ(link.DevicesOfActiveType(records), !c.plugged.empty());
        HidHandle active = link.ActiveHandle();
        if (c.activePath == nullptr) {
            EXPECT_EQ(active, nullptr);
            continue;
        }
        bool found = false;
        for (const auto& r : records) {
            // Handle and path must match in the same record, which proves that the active handle
            // belongs to the expected interface.
            found = found || (r.handle == active && r.path == c.activePath);
        }
        EXPECT_TRUE(found);
    }
}

TEST_P(SimLinkTest, RecordsOfAllInterfaces) {
    mouse->Plug(Iface::Wired);
    mouse->Plug(Iface::Receiver);
    mouse->Plug(Iface::Bluetooth);
    Refresh();
    std::vector<HidDeviceRecord> records;
    ASSERT_TRUE(link.DevicesOfActiveType(records));
    ASSERT_EQ(records.size(), 3u);
    // Wired: the configuration collection; its sibling collection on the
    // same node takes no second handle, the mouse nodes none at all.
    EXPECT_EQ(records[0].path, "/dev/hidraw1");
    EXPECT_EQ(records[0].dev_mode, kModeWired);
    EXPECT_EQ(records[0].product, u"TQ2280VX");
    EXPECT_EQ(records[0].manufacturer, u"TQ Devices");
    EXPECT_EQ(records[0].release_number, 0x0103u);
    EXPECT_EQ(records[1].path, "/dev/hidraw3");
    EXPECT_EQ(records[1].dev_mode, kModeReceiver);
    EXPECT_EQ(records[1].connected, 1);
    EXPECT_EQ(records[2].path, "/dev/hidraw4");
    EXPECT_EQ(records[2].dev_mode, kModeBluetooth);
    // The Bluetooth record carries no handle, hence three records but only two open handles below.
    EXPECT_EQ(records[2].handle, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(records[static_cast<size_t>(i)].index, i);
    }
    EXPECT_EQ(mouse->OpenHandleCount(), 2u);
    EXPECT_EQ(mouse->OpenHandleCount("/dev/hidraw1"), 1u);

    EXPECT_EQ(link.Find(0x1209, 0x000B, kModeReceiver), 1);
    // Vendor, product and mode must all match: the receiver's product is present, but not under
    // this mode, so the result is -1.
    EXPECT_EQ(link.Find(0x1209, 0x000B, kModeReceiver2), -1);
    EXPECT_EQ(link.Find(0x1209, 0x000D, kModeBluetooth), 2);
}

TEST_P(SimLinkTest, UnadmittedInterfacesAreSkipped) {
    mouse->Plug(Iface::Wired);
    mouse->Plug(Iface::Receiver);
    // With the wired filter missing, the wired interface gets neither a record nor a handle, and
    // the receiver becomes active although wired would otherwise win.
    link.Refresh({{0x1209, 0x000B, u"", kDeviceType, kModeReceiver}});
    EXPECT_EQ(link.RecordCount(), 1u);
    EXPECT_EQ(mouse->OpenHandleCount(), 1u);
    EXPECT_EQ(link.ConnectionMode(), kModeReceiver);
}

TEST_P(SimLinkTest, CloseAll) {
    EXPECT_EQ(link.Find(0x1209, 0x000A, 0), -1);
    link.CloseAll(); // never enumerated: nothing to do
    EXPECT_FALSE(link.Opened());

    mouse->Plug(Iface::Wired);
    mouse->Plug(Iface::Receiver);
    Refresh();
    ASSERT_TRUE(link.Opened());
    ASSERT_NE(link.ActiveHandle(), nullptr);
    // Closing must also forget the cached mode and handle; otherwise callers would go on using a
    // handle that is already closed.
    link.CloseAll();
    EXPECT_FALSE(link.Opened());
    EXPECT_EQ(link.RecordCount(), 0u);
    EXPECT_EQ(mouse->OpenHandleCount(), 0u);
    EXPECT_EQ(link.ConnectionMode(), -1);
    EXPECT_EQ(link.ActiveHandle(), nullptr);
    EXPECT_EQ(link.Find(0x1209, 0x000A, 0), -1);
}

TEST_P(SimLinkTest, CachedHandleHoldsUntilTheNextRefresh) {
    // Which interface the active handle belongs to (handles may be reused).
    auto activePath = [&] {
        std::vector<HidDeviceRecord> records;
        (void)link.DevicesOfActiveType(records);
        const HidHandle active = link.ActiveHandle();
        for (const auto& r : records) {
            // The null check matters because a Bluetooth record has a null handle and would
            // otherwise match when there is no active one.
            if (active != nullptr && r.handle == active) {
                return r.path;
            }
        }
        return std::string();
    };
    mouse->Plug(Iface::Receiver);
    Refresh();
    EXPECT_EQ(activePath(), "/dev/hidraw3");
    mouse->Plug(Iface::Wired);
    // Plugging in the preferred wired interface changes nothing until the link is refreshed.
    EXPECT_EQ(activePath(), "/dev/hidraw3");
    Refresh();
    EXPECT_EQ(activePath(), "/dev/hidraw1");
    EXPECT_EQ(link.ConnectionMode(), kModeWired);
}

TEST_P(SimLinkTest, DestructionClosesEveryHandle) {
    mouse->Plug(Iface::Wired);
    {
        // The fixture's own link has not been refreshed here, so the one open handle counted
        // belongs to this second link.
        DeviceLink other(mouse, clock);
        other.Refresh(CatalogueFilters());
        EXPECT_EQ(mouse->OpenHandleCount(), 1u);
    }
    EXPECT_EQ(mouse->OpenHandleCount(), 0u);
}

// The receiver link query: bit 3 of answer byte 4, one retry after 100 ms,
// and the two reads of each exchange.
TEST_P(SimLinkTest, ReceiverLinkQuery) {
    // The 100 ms at the start is the first read finding nothing; a waiting report saves it. The 16
    // ms appears only once a write has gone through. With one failed write the list is therefore
    // read 100, retry pause 100, read 100, then 16.
    struct Case {
        const char* name;
        bool linked;
        int failWrites;
        uint32_t answerDelay;
        bool notificationWaiting;
        int32_t connected;
        std::vector<uint32_t> sleeps; // the link query's waits and the reads' time-outs
    };
    // Reads that time out appear as sleeps of their time-out.
    const Case cases[] = {
        {"linked", true, 0, 0, false, 1, {100, 16}},
        {"not linked", false, 0, 0, false, 0, {100, 16}},
        {"first write fails", false, 1, 0, false, 0, {100, 100, 100, 16}},
        {"never answers: stays 1", false, 2, 0, false, 1, {100, 100, 100}},
        {"answer after the first read", false, 0, 250, false, 0, {100, 16, 200, 200}},
        {"waiting report dropped first", true, 0, 0, true, 1, {16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mouse->Unplug(Iface::Receiver);
        // Enumerating with the link up leaves connected at 1. That is the value the case with two
        // failed writes must keep, although the mouse is unlinked by then.
        mouse->SetReceiverLinked(true);
        mouse->SetLatencyMs(0);
        mouse->Plug(Iface::Receiver);
        link.Refresh(CatalogueFilters());
        // The link state, failures and delay are set after Refresh, whose own link query would
        // otherwise use them up.
        mouse->SetReceiverLinked(c.linked);
        mouse->FailNextWrites(c.failWrites);
        mouse->SetAnswerDelayMs(c.answerDelay);
        if (c.notificationWaiting) {
            mouse->EmitBattery(50, 0);
        }
        std::vector<HidDeviceRecord> records;
        ASSERT_TRUE(link.DevicesOfActiveType(records));
        // Drops the sleeps of the enumeration, so that only those of the query below are compared.
        clock.ClearSleeps();
        EXPECT_EQ(link.ReceiverLinkQuery(records[0]), c.connected);
        EXPECT_EQ(clock.Sleeps(), c.sleeps);
        // Leftover delays or failures would disturb the Refresh of the next case.
        mouse->SetAnswerDelayMs(0);
        mouse->FailNextWrites(0);
    }
}

TEST_P(SimLinkTest, UnlinkedReceiverFoundAtEnumeration) {
    mouse->SetReceiverLinked(false);
    mouse->Plug(Iface::Receiver);
    Refresh();
    std::vector<HidDeviceRecord> records;
    ASSERT_TRUE(link.DevicesOfActiveType(records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].connected, 0);
    // The receiver keeps its record with connected at 0, but is not chosen as the connection.
    EXPECT_EQ(link.ConnectionMode(), -1);
    // Mode 0 from the catalogue: no query, connected.
    link.Refresh({{0x1209, 0x000B, u"", kDeviceType, kModeWired}});
    EXPECT_EQ(link.ConnectionMode(), kModeWired);
}

TEST_P(SimLinkTest, ReportsOnTheActiveHandle) {
    std::array<uint8_t, 65> buffer{};
    EXPECT_EQ(link.ReadInput(buffer, 1000), 0); // not opened: nothing read
    EXPECT_EQ(link.SendFeature(buffer), -1);
    mouse->Plug(Iface::Wired);
    Refresh();
    mouse->EmitBattery(120, 1);
    // Only the first 21 bytes are offered to the read, and the level of 120 given to EmitBattery
    // comes back in byte 9.
    ASSERT_EQ(link.ReadInput(std::span(buffer).first(21), 1000), 21);
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(buffer[1], 0xFA);
    EXPECT_EQ(buffer[8], 0xD0);
    EXPECT_EQ(buffer[9], 120);
}

} // namespace
} // namespace tq::test

namespace tq::test {
namespace {

// A clock whose sleeps block until released, so an exchange can be held in
// the middle of its ladder.
class GateClock final : public Clock {
public:
    uint64_t NowMs() override { return 0; }
    // The duration is ignored. Waiting releases the mutex, so Open can get in, and as open_ is
    // never reset, later sleeps return at once.
    void SleepMs(uint32_t) override {
        std::unique_lock lock(mutex_);
        sleeping_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    // Returns at once if a sleep has already begun, so it does not matter which thread gets there
    // first.
    void WaitUntilSleeping() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return sleeping_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool sleeping_ = false;
    bool open_ = false;
};

TEST(DeviceLinkViewTest, QuestionsOfTheWindowNeverWaitBehindAnExchange) {
    // The mouse has its own clock, so only the sleeps of the link stop at the gate.
    TestClock mouseClock;
    auto mouse = std::make_shared<SimulatedMouse>(mouseClock);
    mouse->SetLatencyMs(0);
    mouse->Plug(SimInterface::Wired);
    GateClock gate;
    DeviceLink link(mouse, gate);
    link.SetActiveType(kDeviceType);
    // This runs on the test's thread with the gate shut, so a sleep here would block for good. A
    // wired mouse needs no link query, which would sleep.
    link.Refresh(CatalogueFilters());
    // Three unanswered requests are enough to make the exchange fail, as the worker expects.
    mouse->DropNextRequests(3);

    std::thread worker([&] {
        CommandBuffer request = Request(0x4B, 0x00);
        EXPECT_FALSE(link.CommandExchange(request));
    });
    gate.WaitUntilSleeping(); // the exchange holds the link in its ladder
    // If these calls waited for the exchange, the test would hang here instead of failing, since
    // the gate opens only afterwards.
    EXPECT_EQ(link.ConnectionMode(), kModeWired);
    EXPECT_EQ(link.Find(0x1209, 0x000A, kModeWired), 0);
    EXPECT_EQ(link.Find(0x1209, 0x000B, kModeReceiver), -1);
    // Must come before join, as the worker cannot finish while the gate is shut.
    gate.Open();
    worker.join();
}

} // namespace
} // namespace tq::test
