// The simulated mouse's firmware, through the command exchange.
#include "SimFixture.h"

#include "device/HidApiAccess.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace tq::test {
namespace {

// Checks the simulated mouse's firmware by sending it requests and comparing both its answers and
// the state it reports about itself. Send carries a payload through DeviceLink's exchange, which
// puts the answer into the same buffer; tests that need exact bytes on the wire write to the raw
// handle instead. The tests of this fixture run for each answer header, so they rely on answer
// bytes 0 and 1 and on the data from byte 8, and look at bytes 2 to 7 only where the mode fixes
// them. Further down, separate tests cover hot-plug events, waking a waiting read, threads sharing
// one link, and the hidapi wrapper without a device.
class FirmwareTest : public SimLinkTest {
protected:
    void SetUp() override {
        // Plugged before the refresh, because the refresh is where the link picks up the
        // connections it can use.
        mouse->Plug(SimInterface::Wired);
        Refresh();
    }

    // Exchanges a request whose payload byte n is given at index n.
    CommandBuffer Send(std::vector<uint8_t> payload) {
        CommandBuffer b{};
        // Index 0 stays 0 for the report number, so payload byte n goes to index n + 1. The
        // payload may have at most 64 bytes; what a shorter one leaves out is sent as 0.
        std::copy(payload.begin(), payload.end(), b.begin() + 1);
        EXPECT_TRUE(link.CommandExchange(b));
        // The answer has no report number in front, so from here on payload byte n is at index n,
        // one lower than in the request.
        EXPECT_EQ(b[0], 0xAA);
        EXPECT_EQ(b[1], payload[1]);
        return b;
    }
};
TQ_FOR_EACH_ANSWER_HEADER(FirmwareTest);

TEST_P(FirmwareTest, KeyTables) {
    // Payload byte 7 picks the profile's table, counted from 0.
    const CommandBuffer first = Send({0x55, 0x08, 0xA5, 0, 0x20, 0, 0, 0});
    const auto defaults = SimulatedMouse::DefaultKeyTable();
    EXPECT_TRUE(std::equal(defaults.begin(), defaults.end(), first.begin() + 8));

    // These eight bytes are the header, so the values pushed below start at payload byte 8, where
    // the answer to a read carries the table too.
    std::vector<uint8_t> write = {0x55, 0x09, 0xA5, 0, 0x20, 0, 0, 4};
    // The values 0x80 to 0x9F differ at each position, so a shifted table would fail. At four
    // bytes a slot they fill slots 0 to 7, and index 32 is the first byte after them.
    for (uint8_t i = 0; i < 32; ++i) {
        write.push_back(static_cast<uint8_t>(0x80 + i));
    }
    Send(write);
    const auto table = mouse->KeyTableOf(4);
    for (size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(table[i], 0x80 + i);
    }
    EXPECT_EQ(table[32], 0); // slot 8 is not written
    EXPECT_EQ(mouse->KeyTableOf(0), defaults);
    const CommandBuffer read = Send({0x55, 0x08, 0xA5, 0, 0x20, 0, 0, 4});
    EXPECT_TRUE(std::equal(table.begin(), table.end(), read.begin() + 8));
    // The other two header modes do not promise the profile number in byte 7.
    if (Repeats()) {
        EXPECT_EQ(read[7], 4);
    }
}

TEST_P(FirmwareTest, SettingsBlockRoundTrip) {
    // The settings request of a new database's profile 1.
    const std::vector<uint8_t> request = {
        0x55, 0x0F, 0xAE, 0x2E, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x06, 0x02, 0x20,
        0x03, 0xB0, 0x04, 0x60, 0x09, 0x10, 0x0E, 0x00, 0x19, 0x10, 0x27, 0xFF, 0x00, 0x00,
        0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x80, 0x00, 0x80, 0xFF, 0xFF, 0x00, 0x00, 0xFF,
        0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x30, 0x08, 0x14, 0x01};
    Send(request);
    // Rate and active level come from payload bytes 10 and 12 of the request. The DPI values
    // follow from byte 13, low byte first: 0x20, 0x03 is 0x0320, or 800.
    EXPECT_EQ(mouse->ReportRate(), 2);
    EXPECT_EQ(mouse->ActiveDpiLevel(), 2);
    // Byte 7 is left out and so goes as 0, which names the same profile as the write above.
    const CommandBuffer read = Send({0x55, 0x0E, 0xA5, 0, 0x2E});
    // The bytes before the data differ between a write request and a read's answer. The request
    // has 54 bytes, so bytes 9 to 53 are compared.
    for (size_t n = 9; n < request.size(); ++n) {
        EXPECT_EQ(read[n], request[n]) << "byte " << n;
    }

    mouse->ClearSettings(1);
    // Byte 7 is 1 here, the profile just cleared; its DPI bytes come back as 0xFF.
    const CommandBuffer blank = Send({0x55, 0x0E, 0xA5, 0, 0x2E, 0, 0, 1});
    EXPECT_EQ(blank[13], 0xFF);
    EXPECT_EQ(blank[14], 0xFF);
    EXPECT_EQ(blank[15], 0xFF);
    EXPECT_EQ(mouse->CurrentProfile(), 1u);
}

TEST_P(FirmwareTest, SingleSettings) {
    struct Case {
        const char* name;
        std::vector<uint8_t> request;
        uint8_t level, rate, light;
        size_t dpiByte; // payload byte of a DPI value to check, 0 for none
        uint16_t dpi;
    };
    // Each request names profile 2 in byte 7 and carries its value in byte 10. Columns a request
    // does not touch expect the factory values: level 2, rate 4, light mode 1. In the first case
    // 0x88, 0x13 is 0x1388, or 5000, and level 4's DPI value sits at byte 13 + 2 * 3 = 19.
    const Case cases[] = {
        {"active level 4 at 5000",
         {0x55, 0x22, 0xAE, 0, 3, 0, 0, 2, 0, 0, 4, 0x88, 0x13},
         4,
         4,
         1,
         19,
         5000},
        {"level outside 1..6 is kept",
         {0x55, 0x22, 0xAE, 0, 3, 0, 0, 2, 0, 0, 9, 1, 1},
         2,
         4,
         1,
         0,
         0},
        {"report rate 125 Hz", {0x55, 0x23, 0xAE, 0, 3, 0, 0, 2, 0, 0, 1}, 2, 1, 1, 0, 0},
        {"light mode 5", {0x55, 0x21, 0xA5, 0, 3, 0, 0, 2, 0, 0, 5}, 2, 4, 5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the factory block before each case, or the value set by one request would show
        // up in the next.
        mouse->SetSettings(2, SimulatedMouse::FactorySettings());
        Send(c.request);
        EXPECT_EQ(mouse->CurrentProfile(), 2u);
        EXPECT_EQ(mouse->ActiveDpiLevel(), c.level);
        EXPECT_EQ(mouse->ReportRate(), c.rate);
        EXPECT_EQ(mouse->LightMode(), c.light);
        if (c.dpiByte != 0) {
            const auto block = mouse->SettingsOf(2);
            // The block starts at payload byte 8, hence the shift: byte 19 is block index 11, with
            // the high byte at 12.
            EXPECT_EQ(block[c.dpiByte - 8] | (block[c.dpiByte - 7] << 8), c.dpi);
        }
    }
}

TEST_P(FirmwareTest, VersionAndBattery) {
    // Three different characters, so a wrong order or position in the answer would show.
    mouse->SetFirmwareVersion({'2', 'x', '7'});
    const CommandBuffer version = Send({0x55, 0x03, 0x00});
    EXPECT_EQ(version[23], '2');
    EXPECT_EQ(version[24], 'x');
    EXPECT_EQ(version[25], '7');
    mouse->SetBattery(64, 1);
    const CommandBuffer battery = Send({0x55, 0x30, 0xA5, 0, 0x2E});
    EXPECT_EQ(battery[8], 64);
    EXPECT_EQ(battery[9], 1);
}

TEST_P(FirmwareTest, MacroImageTakenAtTheEndOfTheUpload) {
    // The length goes into payload byte 4 and the offset into bytes 5 and 6, low byte first: 4200
    // is 0x1068, sent as 0x68, 0x10.
    auto chunk = [&](uint16_t offset, uint8_t length, uint8_t fill) {
        std::vector<uint8_t> p = {0x55,
                                  0x0D,
                                  0x00,
                                  0,
                                  length,
                                  static_cast<uint8_t>(offset),
                                  static_cast<uint8_t>(offset >> 8),
                                  0};
        // The fill runs to the end of the payload, past the chunk's own length, so that copying
        // too much becomes visible in the image.
        p.resize(64, fill);
        Send(p);
    };
    chunk(0, 56, 0x11);
    chunk(56, 8, 0x22);
    // Chunks are gathered apart from the image; it stays all zeros until request 0x10 ends the
    // upload.
    EXPECT_EQ(mouse->MacroImage(), std::vector<uint8_t>(4224, 0)); // not yet taken
    Send({0x55, 0x10, 0xA5});
    const auto image = mouse->MacroImage();
    ASSERT_EQ(image.size(), 4224u);
    EXPECT_EQ(image[0], 0x11);
    EXPECT_EQ(image[55], 0x11);
    EXPECT_EQ(image[63], 0x22);
    EXPECT_EQ(image[64], 0x00); // only the chunk's length is taken
    // A chunk beyond the image is dropped; a new upload starts from zeros.
    chunk(0, 8, 0x33);
    // It would end at 4256, past the image's 4224 bytes. The whole chunk is dropped, so even byte
    // 4200, which lies inside, stays 0.
    chunk(4200, 56, 0x44);
    Send({0x55, 0x10, 0xA5});
    const auto second = mouse->MacroImage();
    EXPECT_EQ(second[7], 0x33);
    // This byte was 0x11 after the first upload; 0 shows that nothing of that upload is carried
    // over.
    EXPECT_EQ(second[8], 0x00);
    EXPECT_EQ(second[4200], 0x00);
}

TEST_P(FirmwareTest, IgnoresMalformedRequests) {
    std::vector<HidDeviceRecord> records;
    ASSERT_TRUE(link.DevicesOfActiveType(records));
    // Written through the raw handle, so the wrong checksum reaches the mouse just as it is set
    // here.
    const HidHandle h = records[0].handle;
    CommandBuffer bad = Request(0x03, 0x00, {0, 0, 0, 0, 5});
    bad[4] = 0x01; // wrong checksum
    // The write itself succeeds with its full length. The mouse then discards the request, so the
    // read times out with 0 and the request is not counted as seen.
    ASSERT_EQ(mouse->Write(h, bad), 65);
    std::array<uint8_t, 65> in{};
    EXPECT_EQ(mouse->ReadTimeout(h, in, 50), 0);
    EXPECT_EQ(mouse->RequestsSeen(), 0u);
    CommandBuffer numbered = Request(0x03, 0x00);
    numbered[0] = 0x01; // the mouse has no numbered reports
    EXPECT_EQ(mouse->Write(h, numbered), -1);
}

// Answer bytes 2 to 7 as the mode says; bytes 0, 1 and the data alike in
// every mode.
TEST_P(FirmwareTest, AnswerHeaderBytes) {
    std::vector<HidDeviceRecord> records;
    ASSERT_TRUE(link.DevicesOfActiveType(records));
    const HidHandle h = records[0].handle;
    std::array<std::array<uint8_t, 64>, 2> answers{};
    // The same request goes out twice, since an arbitrary header can be recognised only by
    // comparing two answers.
    for (auto& answer : answers) {
        CommandBuffer request = Request(0x08, 0xA5, {0x20, 0x11, 0x22, 0x03});
        // The checksum is payload byte 3, at index 4 of the buffer, and is worked out once the
        // other bytes are in place.
        request[4] = CommandChecksum(request);
        ASSERT_EQ(mouse->Write(h, request), 65);
        ASSERT_EQ(mouse->ReadTimeout(h, answer, 100), 64);
        EXPECT_EQ(answer[0], 0xAA);
        EXPECT_EQ(answer[1], 0x08);
        EXPECT_EQ(answer[8], 0x20); // slot 0 of profile 4's table
    }
    const std::vector<uint8_t> header(answers[0].begin() + 2, answers[0].begin() + 8);
    const std::vector<uint8_t> again(answers[1].begin() + 2, answers[1].begin() + 8);
    switch (GetParam()) {
    case SimAnswerHeader::Repeated:
        // The repeated header has 0 in byte 3, where the request had its checksum.
        EXPECT_EQ(header, (std::vector<uint8_t>{0xA5, 0, 0x20, 0x11, 0x22, 0x03}));
        break;
    case SimAnswerHeader::Zero:
        EXPECT_EQ(header, std::vector<uint8_t>(6, 0));
        break;
    case SimAnswerHeader::Arbitrary:
        EXPECT_NE(header, again);
        break;
    }
}

// The mouse goes away with the request that was its last: not answered,
// and the handle fails from then on.
TEST_P(FirmwareTest, UnplugAfterRequests) {
    mouse->UnplugAfterRequests(SimInterface::Wired, 2);
    CommandBuffer first = Request(0x30, 0xA5, {0x2E});
    EXPECT_TRUE(link.CommandExchange(first));
    CommandBuffer second = Request(0x30, 0xA5, {0x2E});
    EXPECT_FALSE(link.CommandExchange(second));
    EXPECT_FALSE(mouse->IsPlugged(SimInterface::Wired));
    // The second request counts as seen although it got no answer.
    EXPECT_EQ(mouse->RequestsSeen(), 2u);
}

TEST_P(FirmwareTest, NotificationsAndStateChangesOnTheMouse) {
    // The notification carries the level and the report rate, and the mouse's own state takes
    // both, as if changed on the mouse.
    mouse->EmitDpiChanged(5, 3);
    mouse->EmitLightModeChanged(2);
    mouse->EmitEmojiPressed(7, 0x60);
    EXPECT_EQ(mouse->ActiveDpiLevel(), 5);
    EXPECT_EQ(mouse->ReportRate(), 3);
    EXPECT_EQ(mouse->LightMode(), 2);
    // Bytes 8 to 10 of each notification, in the order sent: the kind, then its values. For the
    // emoji key the kind is the call's second argument and the value its first.
    const std::vector<std::array<uint8_t, 3>> expected = {{0x10, 5, 3}, {0x11, 2, 0}, {0x60, 7, 0}};
    for (const auto& e : expected) {
        std::array<uint8_t, 65> in{};
        // A read shorter than the report takes its first 21 bytes and the rest is lost: the next
        // read begins with the next notification.
        ASSERT_EQ(link.ReadInput(std::span(in).first(21), 1000), 21);
        EXPECT_EQ(in[0], 0xAA);
        EXPECT_EQ(in[1], 0xFA);
        EXPECT_EQ(in[8], e[0]);
        EXPECT_EQ(in[9], e[1]);
        EXPECT_EQ(in[10], e[2]);
    }
    std::array<uint8_t, 65> in{};
    // Here 0 means that the time ran out with no report left; a failure would be -1.
    EXPECT_EQ(link.ReadInput(in, 1000), 0);
}

// Uses the base fixture, which plugs nothing in, because each case chooses its own interface.
TEST_P(SimLinkTest, FeatureVersionTexts) {
    struct Case {
        const char* name;
        SimInterface iface;
        int receiverMode;
        uint8_t target; // byte 2 of the request
        std::string text;
    };
    // The receiver's mode is the middle number of its version text, so mode 3 gives 2.3.0. Over
    // the wire a question to the receiver gets an empty text, while the mouse answers through
    // either interface.
    const Case cases[] = {
        {"wired, mouse", SimInterface::Wired, 1, 0x00, "1.0.3"},
        {"wired, receiver asked", SimInterface::Wired, 1, 0xAA, ""},
        {"receiver mode 1", SimInterface::Receiver, 1, 0xAA, "2.1.0"},
        {"receiver mode 3", SimInterface::Receiver, 3, 0xAA, "2.3.0"},
        {"mouse through the receiver", SimInterface::Receiver, 1, 0x00, "1.0.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both are unplugged first so that one interface alone is present; the link then has to be
        // refreshed to find it.
        mouse->Unplug(SimInterface::Wired);
        mouse->Unplug(SimInterface::Receiver);
        mouse->SetReceiverMode(c.receiverMode);
        mouse->Plug(c.iface);
        Refresh();
        std::array<uint8_t, 21> report{0x51, 0x04, c.target};
        ASSERT_EQ(link.SendFeature(report), 21);
        // Emptied except for the report number, so the text compared below can come only from the
        // answer.
        report.fill(0);
        report[0] = 0x51;
        ASSERT_EQ(link.GetFeature(report), 21);
        // Byte 2 is the length of the text that starts at byte 3; a length of 0 gives the empty
        // string.
        EXPECT_EQ(std::string(report.begin() + 3, report.begin() + 3 + report[2]), c.text);
    }
    // One failure is used up by one read: the first returns -1 and the next succeeds without a new
    // request.
    mouse->FailNextFeatureGets(1);
    std::array<uint8_t, 21> report{0x51};
    EXPECT_EQ(link.GetFeature(report), -1);
    EXPECT_EQ(link.GetFeature(report), 21);
}

TEST(SimulatedMousePlugTest, HotPlugEventsNameTheInterface) {
    TestClock clock;
    SimulatedMouse mouse(clock);
    std::vector<SimHotPlugEvent> events;
    mouse.SetHotPlugCallback([&](const SimHotPlugEvent& e) { events.push_back(e); });
    mouse.SetReceiverMode(3);
    mouse.Plug(SimInterface::Receiver);
    mouse.Plug(SimInterface::Receiver); // already plugged: no event
    mouse.Plug(SimInterface::Bluetooth);
    mouse.Unplug(SimInterface::Bluetooth);
    // The receiver arrives with two events, the second for hidraw3. Bluetooth adds one for its
    // arrival and one for its removal, and the repeated plug adds none: 2 + 1 + 1.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].arrived);
    EXPECT_EQ(events[1].hidapi_path, "/dev/hidraw3");
    // The name in sysfs starts with the bus: 0003 is USB, 0005 is Bluetooth. Receiver mode 3 shows
    // as product 000C.
    EXPECT_NE(events[1].sysfs_path.find("/0003:1209:000C."), std::string::npos);
    EXPECT_TRUE(events[1].sysfs_path.ends_with("/hidraw/hidraw3"));
    EXPECT_NE(events[2].sysfs_path.find("/0005:1209:000D."), std::string::npos);
    EXPECT_FALSE(events[3].arrived);
    const auto entries = mouse.Enumerate();
    // Bluetooth is gone again, so both entries belong to the receiver.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].product_id, 0x000C);
    EXPECT_EQ(entries[1].usage_page, 0xFF0A);
    EXPECT_EQ(entries[1].bus_type, HidBusType::Usb);
}

// With the system clock a waiting read wakes as soon as another thread
// makes the mouse send something.
TEST(SimulatedMouseRealTimeTest, ReadWakesOnANotification) {
    SimulatedMouse mouse(SystemClock::Instance());
    mouse.Plug(SimInterface::Wired);
    HidHandle h = mouse.Open("/dev/hidraw1");
    ASSERT_NE(h, nullptr);
    std::thread emitter([&] {
        // Gives the main thread time to start waiting. Should the report come first, the read
        // finds it queued and the test still holds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mouse.EmitBattery(90, 0);
    });
    std::array<uint8_t, 65> in{};
    const uint64_t start = SystemClock::Instance().NowMs();
    const int n = mouse.ReadTimeout(h, in, 5000);
    const uint64_t took = SystemClock::Instance().NowMs() - start;
    // The thread refers to the local mouse and must end before it does; destroying a thread that
    // is still joinable would also end the process.
    emitter.join();
    EXPECT_EQ(n, 64);
    EXPECT_EQ(in[8], 0xD0);
    // Far below the read's limit of 5000 ms, so the report woke it and not the time-out.
    EXPECT_LT(took, 2000u);
    mouse.Close(h);
}

// Several threads on one DeviceLink (run under the thread sanitizer).
TEST(DeviceLinkConcurrencyTest, RefreshWhileExchanging) {
    TestClock clock;
    auto mouse = std::make_shared<SimulatedMouse>(clock);
    mouse->Plug(SimInterface::Wired);
    mouse->Plug(SimInterface::Receiver);
    DeviceLink link(mouse, clock);
    link.SetActiveType(kDeviceType);
    link.Refresh(CatalogueFilters());
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            CommandBuffer b = Request(0x30, 0xA5, {0x2E});
            (void)link.CommandExchange(b);
            // Ten refreshes in all, at i = 0, 20 and so on to 180, rebuild the list while the main
            // thread searches it.
            if (i % 20 == 0) {
                link.Refresh(CatalogueFilters());
            }
        }
    });
    int seen = 0;
    for (int i = 0; i < 200; ++i) {
        // Each turn can add two, one for finding the wired mouse and one for the wired mode, so
        // 200 turns give 400. The wired connection must stay the chosen one although the receiver
        // is plugged in too.
        seen += link.Find(0x1209, 0x000A, kModeWired) >= 0 ? 1 : 0;
        std::vector<HidDeviceRecord> records;
        (void)link.DevicesOfActiveType(records);
        seen += link.ConnectionMode() == kModeWired ? 1 : 0;
        // Sent from this thread so that notifications arrive among the answers the worker is
        // waiting for.
        mouse->EmitBattery(static_cast<uint8_t>(i % 100), 0);
    }
    worker.join();
    EXPECT_EQ(seen, 400); // the list is never seen half-built
}

TEST(HidApiAccessTest, WorksWithoutDevices) {
    HidApiAccess hid;
    (void)hid.Enumerate(); // may list devices of this machine; must not crash
    EXPECT_EQ(hid.Open("/nonexistent/hidraw"), nullptr);
    std::array<uint8_t, 65> b{};
    // A null handle is what a failed Open returns. Each call must report it as an error, or as an
    // empty text, so that a caller who missed the failure does not crash.
    EXPECT_EQ(hid.Write(nullptr, b), -1);
    EXPECT_EQ(hid.ReadTimeout(nullptr, b, 1), -1);
    EXPECT_EQ(hid.SendFeatureReport(nullptr, b), -1);
    EXPECT_EQ(hid.GetFeatureReport(nullptr, b), -1);
    EXPECT_TRUE(hid.ProductString(nullptr).empty());
    HidApiAccess second; // hidapi stays initialised while any instance lives
    EXPECT_EQ(second.Open("/nonexistent/hidraw"), nullptr);
}

} // namespace
} // namespace tq::test
