// Device refresh and notification matching against the simulated mouse and
// the shipped catalogue.
#include "device/DeviceDiscovery.h"
#include "device/DeviceCatalogue.h"
#include "device/sim/SimulatedMouse.h"
#include "platform/Text.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace tq {
namespace {

// Reads the catalogue from the source tree on each call and returns only its modes, so a test may
// edit its own copy and call this again to get the original values back.
std::vector<DeviceInfo> ShippedModes() {
    return LoadCatalogue(TQ_SOURCE_DIR "/resources").modes;
}

// The link is built from the mouse and the clock, and the mouse from the clock, so the members
// must stay in this order. GoogleTest builds a new fixture for each test, so nothing plugged in
// one test is still there in the next.
class DiscoveryTest : public ::testing::Test {
protected:
    TestClock clock;
    std::shared_ptr<SimulatedMouse> sim = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link{sim, clock};
    std::vector<DeviceInfo> modes = ShippedModes();

    void SetUp() override {
        // A fatal failure here skips the test body. The tests count on this list: they expect 4
        // active modes, or 3 once one is retyped.
        ASSERT_EQ(modes.size(), 4u) << "config.xml: one mouse with four modes";
        link.SetActiveType(kActiveDeviceType);
    }

    // Reads the modes member at the time of the call, so a test can change the catalogue first and
    // see the effect in the next refresh.
    DeviceState Refresh() { return RefreshDeviceState(modes, link); }

    // Judges one notification against a given snapshot. The caller chooses how old that state is;
    // nothing is refreshed here.
    DeviceTask Change(const DeviceChangeEvent& event, const DeviceState& state) {
        return HandleDeviceChange(event, {state.activeModes, link, *sim, state.devicePresent});
    }

    // The tasks the simulated mouse's notifications queue while fn runs.
    std::vector<DeviceTask> TasksDuring(const DeviceState& state, const std::function<void()>& fn) {
        // The state stays the same while fn runs, so several notifications from one plug or unplug
        // are all judged against the same snapshot, with no refresh in between.
        std::vector<DeviceTask> tasks;
        sim->SetHotPlugCallback([&](const SimHotPlugEvent& e) {
            // The path is turned to capitals, the form in which udev events also carry it, while
            // the node keeps its spelling because it is used to open the device.
            const DeviceChangeEvent event{e.arrived ? DeviceChange::Arrival : DeviceChange::Removal,
                                          ToUpperAscii(FromUtf8(e.sysfs_path)), e.hidapi_path};
            tasks.push_back(Change(event, state));
        });
        fn();
        // The callback holds references to this function's locals and the mouse outlives them, so
        // it must be cleared before returning or a later plug would write to a dead vector.
        sim->SetHotPlugCallback(nullptr);
        return tasks;
    }
};

// ---- the connection a refresh finds ----------------------------------------------

struct ModeCase {
    const char* name;
    // Takes the mouse as an argument because each case gets one of its own, created inside the
    // loop.
    std::function<void(SimulatedMouse&)> plug;
    bool present;
    // Separate from present: a receiver without a linked mouse is present but not ready.
    bool ready;
    // The dev_mode expected from the refresh, or -1 when no connection is usable, which covers
    // both nothing plugged and a receiver that is not linked.
    int32_t mode;
};

TEST_F(DiscoveryTest, EachConnectionKindGivesItsMode) {
    const ModeCase cases[] = {
        {"none", [](SimulatedMouse&) {}, false, false, -1},
        {"wired", [](SimulatedMouse& m) { m.Plug(SimInterface::Wired); }, true, true, 0},
        {"receiver linked", [](SimulatedMouse& m) { m.Plug(SimInterface::Receiver); }, true, true,
         1},
        {"receiver second mode",
         [](SimulatedMouse& m) {
             // Set before the plug, so the receiver is already in this mode when it appears; the
             // refresh must then give 3 where the plain receiver case gives 1.
             m.SetReceiverMode(3);
             m.Plug(SimInterface::Receiver);
         },
         true, true, 3},
        {"receiver not linked",
         [](SimulatedMouse& m) {
             m.SetReceiverLinked(false);
             m.Plug(SimInterface::Receiver);
         },
         true, false, -1},
        {"bluetooth", [](SimulatedMouse& m) { m.Plug(SimInterface::Bluetooth); }, true, true, 2},
        {"wired before receiver",
         [](SimulatedMouse& m) {
             // The receiver goes in first, so a refresh that simply took the first interface
             // plugged would give 1 instead of the expected 0.
             m.Plug(SimInterface::Receiver);
             m.Plug(SimInterface::Wired);
         },
         true, true, 0},
        {"bluetooth before receiver",
         [](SimulatedMouse& m) {
             m.Plug(SimInterface::Receiver);
             m.Plug(SimInterface::Bluetooth);
         },
         true, true, 2},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clock, mouse and link are new for each case, so interfaces plugged by an earlier case
        // cannot affect this one. Only the catalogue modes are shared.
        TestClock caseClock;
        auto mouse = std::make_shared<SimulatedMouse>(caseClock);
        DeviceLink caseLink(mouse, caseClock);
        caseLink.SetActiveType(kActiveDeviceType);
        c.plug(*mouse);
        const DeviceState state = RefreshDeviceState(modes, caseLink);
        EXPECT_EQ(state.devicePresent, c.present);
        EXPECT_EQ(state.deviceReady, c.ready);
        EXPECT_EQ(state.connectionMode, c.mode);
        // Holds even for the case with nothing plugged, so Opened() does not tell whether a device
        // was found; devicePresent does.
        EXPECT_TRUE(caseLink.Opened());
        // The active list is chosen from the catalogue by device type, not by what is plugged, so
        // it has all 4 entries even with no mouse.
        EXPECT_EQ(state.activeModes.size(), 4u);
    }
}

TEST_F(DiscoveryTest, RefreshAdmitsOnlyTheActiveDeviceTypeAndRebuildsTheList) {
    for (DeviceInfo& m : modes) {
        // Only the wired entry gets another type, so 4 modes become 3 active ones. The wired mouse
        // plugged below then matches no active mode: it is not present and no handle stays open.
        if (m.product_id == SimulatedMouse::kWiredPid) {
            m.dev_type = 102; // another model's connection: not admitted
        }
    }
    sim->Plug(SimInterface::Wired);
    DeviceState state = Refresh();
    EXPECT_FALSE(state.devicePresent);
    EXPECT_EQ(state.activeModes.size(), 3u);
    EXPECT_EQ(sim->OpenHandleCount(), 0u);

    // Loads the modes again to undo the type change. The same link must now find the wired mouse,
    // which shows that the active list is rebuilt on each refresh.
    modes = ShippedModes();
    state = Refresh();
    EXPECT_EQ(state.connectionMode, 0);
    const size_t open = sim->OpenHandleCount();
    EXPECT_EQ(open, 1u); // the configuration interface only
    state = Refresh();   // a second refresh closes what the first opened
    // If the second refresh kept the old handle and opened another, the count would be 2 here
    // instead of 1.
    EXPECT_EQ(sim->OpenHandleCount(), open);

    sim->Unplug(SimInterface::Wired);
    state = Refresh();
    EXPECT_FALSE(state.devicePresent);
    EXPECT_FALSE(state.deviceReady);
}

// The simulated mouse seen through a changed enumeration or a refused open,
// still at the HID access layer.
class ForwardingHid : public HidAccess {
public:
    // Shares ownership of the mouse, so a test can keep its own pointer and go on plugging
    // interfaces after the wrapper is handed to a link.
    explicit ForwardingHid(std::shared_ptr<SimulatedMouse> mouse) : mouse_(std::move(mouse)) {}
    std::vector<HidDeviceEntry> Enumerate() override { return mouse_->Enumerate(); }
    // Handles are the simulated mouse's own and pass through unchanged, which lets Close, Write
    // and the report calls hand them straight back to it. A derived class overrides only the call
    // whose result it changes.
    HidHandle Open(const std::string& path) override { return mouse_->Open(path); }
    void Close(HidHandle h) override { mouse_->Close(h); }
    int Write(HidHandle h, std::span<const uint8_t> d) override { return mouse_->Write(h, d); }
    int ReadTimeout(HidHandle h, std::span<uint8_t> d, int t) override {
        return mouse_->ReadTimeout(h, d, t);
    }
    int SendFeatureReport(HidHandle h, std::span<const uint8_t> d) override {
        return mouse_->SendFeatureReport(h, d);
    }
    int GetFeatureReport(HidHandle h, std::span<uint8_t> d) override {
        return mouse_->GetFeatureReport(h, d);
    }
    std::u16string ProductString(HidHandle h) override { return mouse_->ProductString(h); }
    std::u16string ManufacturerString(HidHandle h) override {
        return mouse_->ManufacturerString(h);
    }

protected:
    // Protected so that a derived Enumerate can start from the mouse's real list.
    std::shared_ptr<SimulatedMouse> mouse_;
};

// A Bluetooth interface that also shows the configuration collection gives
// two records: Bluetooth from the path test, the catalogue's mode from the
// collection. The catalogue mode wins only when it is wired.
class BluetoothConfigHid final : public ForwardingHid {
public:
    BluetoothConfigHid(std::shared_ptr<SimulatedMouse> mouse, uint16_t pid)
        : ForwardingHid(std::move(mouse)), pid_(pid) {}
    std::vector<HidDeviceEntry> Enumerate() override {
        // The Bluetooth node, with the identifiers of another catalogue mode.
        std::vector<HidDeviceEntry> out;
        // Taken by value because the entry is edited and stored twice. One Bluetooth node
        // therefore becomes two records with the same path, the first with its own usage and the
        // second with that of the configuration collection.
        for (HidDeviceEntry e : mouse_->Enumerate()) {
            // Set before the first push_back so that both records carry the chosen product id,
            // while the path still marks them as Bluetooth.
            e.product_id = pid_;
            out.push_back(e);
            e.usage_page = 0xFF01;
            e.usage = 0x10;
            out.push_back(e);
        }
        return out;
    }

private:
    uint16_t pid_;
};

// Every node listed, none may be opened (no access right).
class NoAccessHid final : public ForwardingHid {
public:
    using ForwardingHid::ForwardingHid;
    // Refuses every path, while Enumerate still lists the nodes through the base class. This is
    // what separates a mouse that cannot be opened from one that is not plugged.
    HidHandle Open(const std::string&) override { return nullptr; }
};

TEST_F(DiscoveryTest, RefreshTellsAMouseThatCannotBeOpened) {
    const struct {
        const char* name;
        std::vector<SimInterface> plugged;
        bool openRefused;
        bool present;
        // True only when a node is listed but its open is refused. With nothing plugged it stays
        // false although opens are refused there too.
        bool notOpened;
    } cases[] = {
        {"nothing plugged", {}, true, false, false},
        {"wired, no access", {SimInterface::Wired}, true, false, true},
        {"receiver, no access", {SimInterface::Receiver}, true, false, true},
        {"wired, access", {SimInterface::Wired}, false, true, false},
        {"bluetooth needs no handle", {SimInterface::Bluetooth}, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock caseClock;
        auto mouse = std::make_shared<SimulatedMouse>(caseClock);
        for (SimInterface iface : c.plugged) {
            mouse->Plug(iface);
        }
        // Both branches must have a common type: the pointer to NoAccessHid converts to one to
        // ForwardingHid, and the result then converts to the HidAccess pointer.
        std::shared_ptr<HidAccess> hid = c.openRefused ? std::make_shared<NoAccessHid>(mouse)
                                                       : std::make_shared<ForwardingHid>(mouse);
        DeviceLink caseLink(hid, caseClock);
        caseLink.SetActiveType(kActiveDeviceType);
        const DeviceState state = RefreshDeviceState(modes, caseLink);
        EXPECT_EQ(state.devicePresent, c.present);
        EXPECT_EQ(state.mouseNotOpened, c.notOpened);
    }
}

TEST_F(DiscoveryTest, BluetoothRecordBesideConfigurationInterface) {
    const struct {
        uint16_t pid;
        // The catalogue modes of these product ids are 0, 1 and 3. Only the wired 0 replaces the
        // Bluetooth result; the two receiver ids still give 2.
        int32_t mode;
    } cases[] = {
        {SimulatedMouse::kWiredPid, 0},
        {SimulatedMouse::kReceiverPid, 2},
        {SimulatedMouse::kReceiverMode3Pid, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pid);
        // Bluetooth stays plugged from the previous pass. The record count of two below holds on
        // every pass, so plugging it again must not add a node.
        sim->Plug(SimInterface::Bluetooth);
        // Each pass needs its own link because the product id is fixed in the wrapper when it is
        // built.
        DeviceLink btLink(std::make_shared<BluetoothConfigHid>(sim, c.pid), clock);
        btLink.SetActiveType(kActiveDeviceType);
        const DeviceState state = RefreshDeviceState(modes, btLink);
        EXPECT_EQ(btLink.RecordCount(), 2u);
        EXPECT_EQ(state.connectionMode, c.mode);
        EXPECT_TRUE(state.deviceReady);
    }
}

// ---- device notifications ------------------------------------------------------

TEST_F(DiscoveryTest, SimulatedPlugQueuesArrivalAndUnplugQueuesRemoval) {
    // Per node of the interface, in the order the mouse announces them.
    constexpr DeviceTask None = DeviceTask::None, Arrived = DeviceTask::DeviceArrived,
                         Removed = DeviceTask::DeviceRemoved;
    const struct {
        SimInterface iface;
        std::vector<DeviceTask> plugTasks;
        std::vector<DeviceTask> unplugTasks;
    } cases[] = {
        {SimInterface::Wired,
         {None, Arrived},
         {Removed, Removed}}, // mouse node, configuration node
        {SimInterface::Receiver, {None, Arrived}, {Removed, Removed}}, // mouse node, receiver node
        {SimInterface::Bluetooth, {Arrived}, {Removed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.iface));
        // The previous case ended with an unplug, so this refresh must find nothing; otherwise the
        // plug below would be judged against a leftover connection.
        DeviceState state = Refresh();
        ASSERT_FALSE(state.devicePresent);
        EXPECT_EQ(TasksDuring(state, [&] { sim->Plug(c.iface); }), c.plugTasks);
        // This refresh is needed before the unplug, because a removal is ignored while the state
        // says that no device is present.
        state = Refresh();
        ASSERT_TRUE(state.devicePresent);
        // Wired and receiver give two removals: both nodes are matched against the snapshot taken
        // before the unplug, so the first removal does not suppress the second.
        EXPECT_EQ(TasksDuring(state, [&] { sim->Unplug(c.iface); }), c.unplugTasks);
    }
}

TEST_F(DiscoveryTest, ArrivalOfUncataloguedConfigurationInterface) {
    const std::u16string foreign =
        u"/SYS/DEVICES/PCI0000:00/USB1/1-2/1-2:1.1/0003:DEAD:BEEF.0009/HIDRAW/HIDRAW1";
    // The three events share one path that names no catalogue device and differ only in the node,
    // so the different results come from looking up the node: hidraw1 is the configuration
    // interface, hidraw0 the mouse interface, and hidraw9 does not exist.
    const DeviceChangeEvent config{DeviceChange::Arrival, foreign, "/dev/hidraw1"};
    const DeviceChangeEvent mouseOnly{DeviceChange::Arrival, foreign, "/dev/hidraw0"};
    const DeviceChangeEvent gone{DeviceChange::Arrival, foreign, "/dev/hidraw9"};
    sim->Plug(SimInterface::Wired);

    // Nothing listed yet: every active connection is missing.
    DeviceState before;
    // Filled by hand instead of by a refresh, which would already have listed the plugged wired
    // connection.
    before.activeModes = modes;
    EXPECT_EQ(Change(config, before), DeviceTask::DeviceArrived);
    EXPECT_EQ(Change(mouseOnly, before), DeviceTask::None);
    EXPECT_EQ(Change(gone, before), DeviceTask::None);

    // Wired listed, the receivers and Bluetooth not: still an arrival.
    DeviceState state = Refresh();
    ASSERT_EQ(state.connectionMode, 0);
    EXPECT_EQ(Change(config, state), DeviceTask::DeviceArrived);

    // Every active connection listed: nothing to do.
    std::erase_if(modes, [](const DeviceInfo& m) { return m.dev_mode != 0; });
    // Only the wired mode is left in the catalogue and it is plugged, so no active connection is
    // missing and the event that gave an arrival above now gives nothing.
    state = Refresh();
    EXPECT_EQ(Change(config, state), DeviceTask::None);
}

TEST_F(DiscoveryTest, RemovalMatching) {
    const std::u16string wiredPath =
        u"/SYS/DEVICES/PCI0000:00/USB1/1-2/1-2:1.1/0003:1209:000A.0002/HIDRAW/HIDRAW1";
    const std::u16string otherPath =
        u"/SYS/DEVICES/VIRTUAL/MISC/UHID/0003:046D:C077.0007/HIDRAW/HIDRAW7";
    const std::u16string otherBluetooth =
        u"/SYS/DEVICES/VIRTUAL/MISC/UHID/0005:046D:B342.0008/HIDRAW/HIDRAW8";
    sim->Plug(SimInterface::Wired);
    const DeviceState state = Refresh();
    ASSERT_TRUE(state.devicePresent);

    // A copy with only the wired entry's text cleared. The wired connection is the one listed, and
    // an empty text is found in every path, so even an unrelated path then counts as its removal.
    std::vector<DeviceInfo> emptyText = state.activeModes;
    for (DeviceInfo& m : emptyText) {
        if (m.dev_mode == 0) {
            m.hid_interface.clear();
        }
    }
    const struct {
        const char* name;
        std::u16string path;
        bool present;
        // A reference, so the vectors it is bound to must outlive the table; both are declared
        // before it.
        const std::vector<DeviceInfo>& active;
        DeviceTask task;
    } cases[] = {
        {"wired path, listed", wiredPath, true, state.activeModes, DeviceTask::DeviceRemoved},
        {"lower-case path", u"/sys/devices/0003:1209:000a.0002/hidraw/hidraw1", true,
         state.activeModes, DeviceTask::DeviceRemoved},
        {"device present clear", wiredPath, false, state.activeModes, DeviceTask::None},
        {"another device", otherPath, true, state.activeModes, DeviceTask::None},
        {"empty text matches any path", otherPath, true, emptyText, DeviceTask::DeviceRemoved},
        // A Bluetooth path matches by its text alone and never falls through
        // to the listed-connection test.
        {"other Bluetooth device", otherBluetooth, true, state.activeModes, DeviceTask::None},
        {"empty text, Bluetooth path", otherBluetooth, true, emptyText, DeviceTask::DeviceRemoved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The node is left empty because a removal is matched by its path; the device file may
        // already be gone.
        const DeviceChangeEvent event{DeviceChange::Removal, c.path, ""};
        // Called directly instead of through Change, since the cases combine a mode list and a
        // present flag that no single state holds.
        EXPECT_EQ(HandleDeviceChange(event, {c.active, link, *sim, c.present}), c.task);
    }

    // A connection that is not listed is not removed, whatever the path says.
    const DeviceChangeEvent receiver{
        DeviceChange::Removal, u"/SYS/DEVICES/USB1/1-3/1-3:1.1/0003:1209:000B.0004/HIDRAW/HIDRAW3",
        ""};
    EXPECT_EQ(Change(receiver, state), DeviceTask::None);
}

// ---- the udev notification source ----------------------------------------------

TEST(HotPlugMonitorTest, PollsWithoutEventsAndWithoutUdev) {
    // Inside a container there may be no udev at all; either way reading must
    // return at once with nothing, since no device is being plugged.
    HotPlugMonitor monitor;
    // Holds with or without udev: the monitor is active exactly when it has a descriptor to poll.
    EXPECT_EQ(monitor.IsActive(), monitor.Fd() >= 0);
    // Read more than once so that an empty read is shown to leave the monitor usable.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(monitor.ReadEvent().has_value());
    }
}

TEST(HotPlugMonitorTest, UdevActionsBecomeEvents) {
    const std::string sys =
        "/sys/devices/pci0000:00/usb1/1-2/1-2:1.1/0003:1209:000a.0002/hidraw/hidraw1";
    const struct {
        const char* action;
        std::string sysPath;
        std::string node;
        bool event;
        // Compared only when an event is expected; in the rows without one the value is just a
        // filler.
        DeviceChange kind;
    } cases[] = {
        {"add", sys, "/dev/hidraw1", true, DeviceChange::Arrival},
        {"remove", sys, "/dev/hidraw1", true, DeviceChange::Removal},
        {"remove", sys, "", true, DeviceChange::Removal}, // matched by its path alone
        {"add", sys, "", false, DeviceChange::Arrival},   // nothing to look up
        {"add", "", "/dev/hidraw1", false, DeviceChange::Arrival},
        {"change", sys, "/dev/hidraw1", false, DeviceChange::Arrival},
        {"bind", sys, "/dev/hidraw1", false, DeviceChange::Arrival},
        {"", sys, "/dev/hidraw1", false, DeviceChange::Arrival},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.node);
        const auto event = MakeDeviceChangeEvent(c.action, c.sysPath, c.node);
        // The expected result may be no event at all, so this stops the test on a mismatch and the
        // check below guards the dereference.
        ASSERT_EQ(event.has_value(), c.event);
        if (event) {
            EXPECT_EQ(event->kind, c.kind);
            EXPECT_EQ(
                event->path,
                u"/SYS/DEVICES/PCI0000:00/USB1/1-2/1-2:1.1/0003:1209:000A.0002/HIDRAW/HIDRAW1");
            EXPECT_EQ(event->node, c.node); // opened as the system spells it
        }
    }
}

// ---- the udev rule -------------------------------------------------------------

// Every catalogue connection must be opened to the user by the shipped rule,
// or the mouse shows up only for root.
TEST(UdevRuleTest, CoversEveryCatalogueConnection) {
    std::ifstream file(TQ_SOURCE_DIR "/resources/70-tq2280vx.rules");
    ASSERT_TRUE(file.is_open());
    std::vector<std::string> rules;
    for (std::string line; std::getline(file, line);) {
        // Comment lines are dropped so that a rule that is commented out cannot count as coverage.
        // Each line kept is treated as one complete rule.
        if (!line.empty() && line[0] != '#') {
            rules.push_back(line);
        }
    }
    // One single rule must contain all the parts as well as the hidraw match and the uaccess tag.
    // A vendor id on one line and the product id on another do not add up to coverage.
    auto covered = [&](const std::vector<std::string>& parts) {
        return std::any_of(rules.begin(), rules.end(), [&](const std::string& rule) {
            return std::all_of(
                       parts.begin(), parts.end(),
                       [&](const std::string& p) { return rule.find(p) != std::string::npos; }) &&
                   rule.find("KERNEL==\"hidraw*\"") != std::string::npos &&
                   rule.find("TAG+=\"uaccess\"") != std::string::npos;
        });
    };
    for (const DeviceInfo& m : ShippedModes()) {
        const std::string text = ToUtf8(m.hid_interface); // "0003:1209:000A"
        SCOPED_TRACE(text);
        // Three groups of four characters and two colons make 14. The fixed offsets 0, 5 and 10
        // below rely on this layout.
        ASSERT_EQ(text.size(), 14u);
        const std::string bus = text.substr(0, 4);
        std::string vid = text.substr(5, 4);
        std::string pid = text.substr(10, 4);
        // Bluetooth connections are matched by the name of the HID device, with the text used as
        // it stands and ".*" standing for the instance suffix, such as ".0002".
        if (bus == "0005") {
            // The kernel names the HID device in capitals.
            EXPECT_TRUE(covered({"KERNELS==\"" + text + ".*\""}));
            continue;
        }
        EXPECT_EQ(bus, "0003");
        // The USB ids in the rule are in lower case and the search is case-sensitive, so "000A"
        // from the catalogue has to become "000a" before it can be found.
        for (std::string* id : {&vid, &pid}) {
            for (char& ch : *id) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values, which a plain char may hold.
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            }
        }
        EXPECT_TRUE(
            covered({"ATTRS{idVendor}==\"" + vid + "\"", "ATTRS{idProduct}==\"" + pid + "\""}));
    }
}

} // namespace
} // namespace tq
