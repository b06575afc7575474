/*
 * Plays a mouse, its receiver and their device nodes in memory, so HID code can run without
 * hardware. Write checks a request, lets Answer change the state of a profile slot and queues the
 * reply, with a due time, on the handle that wrote; Read hands a report out once the clock reaches
 * that time. The Emit methods put notifications into the same queues, and the fault setters make
 * requests, answers or feature reads fail on demand. One mutex guards the state, and it is free
 * during sleeps and hot-plug callbacks, so both may overlap with other calls.
 */
#include "device/sim/SimulatedMouse.h"

#include <algorithm>
#include <chrono>

namespace tq {

namespace {

// Decides what a node accepts: Other refuses writes and feature reports, MouseConfig leads
// straight to the mouse, and ReceiverConfig leads there only while the receiver is linked.
enum class NodeRole : uint8_t { Other, MouseConfig, ReceiverConfig };

struct Collection {
    uint16_t usage_page;
    uint16_t usage;
};

constexpr size_t kPayload = 64;
// Three leading bytes (report number, command, text length) and up to 18 characters of version
// text.
constexpr size_t kFeatureSize = 21;
constexpr uint8_t kFeatureId = 0x51;
// What a 64-byte request has left for data after its 8 header bytes.
constexpr size_t kMaxChunk = 56;

// The receiver mode matters for the receiver alone; the other two interfaces have one product
// identifier each.
uint16_t ProductIdOf(SimInterface iface, int receiverMode) {
    switch (iface) {
    case SimInterface::Wired:
        return SimulatedMouse::kWiredPid;
    case SimInterface::Receiver:
        return receiverMode == 3 ? SimulatedMouse::kReceiverMode3Pid : SimulatedMouse::kReceiverPid;
    case SimInterface::Bluetooth:
        return SimulatedMouse::kBluetoothPid;
    }
    return 0;
}

// Fills the digits from the right, so short values keep their leading zeros: 0x2A gives "002A".
std::string Hex4(uint16_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i) {
        s[static_cast<size_t>(i)] = digits[v & 0xF];
        v = static_cast<uint16_t>(v >> 4);
    }
    return s;
}

// The low byte of the sum over from up to, but not including, to.
uint8_t PayloadSum(const std::array<uint8_t, kPayload>& p, size_t from, size_t to) {
    unsigned sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += p[i];
    }
    return static_cast<uint8_t>(sum);
}

} // namespace

struct SimulatedMouse::Node {
    SimInterface iface;
    std::string path;
    std::string sysfs;
    std::vector<Collection> collections;
    NodeRole role;
};

// One opened node. Each Open makes its own, so two handles on one path have separate queues and
// feature answers. The queue is kept sorted by due time, and a dead handle stays in handles_ until
// it is closed.
struct SimulatedMouse::Handle {
    Node node;
    bool dead = false;
    std::deque<Report> queue;
    bool featureReady = false;
    std::array<uint8_t, kFeatureSize> feature{};
};

namespace {

// The nodes of one interface; the receiver's product identifier follows its mode.
template <typename NodeT> std::vector<NodeT> MakeNodes(SimInterface iface, int receiverMode) {
    // The identifier is part of the sysfs path, so a receiver in mode 3 shows up under another
    // path than one in mode 1, while its /dev names stay the same.
    const std::string id = "0003:1209:" + Hex4(ProductIdOf(iface, receiverMode));
    const std::string usb = "/sys/devices/pci0000:00/0000:00:14.0/usb1/";
    switch (iface) {
    case SimInterface::Wired:
        return {
            {iface,
             "/dev/hidraw0",
             usb + "1-2/1-2:1.0/" + id + ".0001/hidraw/hidraw0",
             {{0x0001, 0x0002}},
             NodeRole::Other},
            {iface,
             "/dev/hidraw1",
             usb + "1-2/1-2:1.1/" + id + ".0002/hidraw/hidraw1",
             {{0xFF01, 0x0010}, {0x000C, 0x0001}},
             NodeRole::MouseConfig},
        };
    case SimInterface::Receiver:
        return {
            {iface,
             "/dev/hidraw2",
             usb + "1-3/1-3:1.0/" + id + ".0003/hidraw/hidraw2",
             {{0x0001, 0x0002}},
             NodeRole::Other},
            {iface,
             "/dev/hidraw3",
             usb + "1-3/1-3:1.1/" + id + ".0004/hidraw/hidraw3",
             {{0xFF0A, 0x0001}},
             NodeRole::ReceiverConfig},
        };
    // Bluetooth offers only a pointer node of role Other, so it can be listed and opened but takes
    // no commands.
    case SimInterface::Bluetooth:
        return {
            {iface,
             "/dev/hidraw4",
             "/sys/devices/virtual/misc/uhid/0005:1209:" + Hex4(SimulatedMouse::kBluetoothPid) +
                 ".0005/hidraw/hidraw4",
             {{0x0001, 0x0002}},
             NodeRole::Other},
        };
    }
    return {};
}

} // namespace

SimulatedMouse::SimulatedMouse(Clock& clock)
    : clock_(clock), macroImage_(kMacroImageSize, 0), staging_(kMacroImageSize, 0) {
    // Each profile slot starts from the same tables. The version texts are keyed by 0 for the
    // mouse and by the receiver mode, 1 or 3, for the receiver.
    keys_.fill(DefaultKeyTable());
    settings_.fill(FactorySettings());
    versionTexts_ = {{0, "1.0.3"}, {1, "2.1.0"}, {3, "2.3.0"}};
}

SimulatedMouse::~SimulatedMouse() = default;

SimulatedMouse::KeyTable SimulatedMouse::DefaultKeyTable() {
    // Nine entries of four bytes. Command 0x09 overwrites the first 32 bytes, eight entries, so
    // the ninth stays as it is here.
    return {0x20, 0x01, 0,    0, 0x20, 0x02, 0,    0, 0x20, 0x04, 0, 0,
            0x20, 0x08, 0,    0, 0x20, 0x10, 0,    0, 0x21, 0x55, 0, 0,
            0x21, 0x38, 0x01, 0, 0x21, 0x38, 0xFF, 0, 0,    0,    0, 0};
}

SimulatedMouse::SettingsBlock SimulatedMouse::FactorySettings() {
    SettingsBlock b{};
    // Lets the lines below use payload byte numbers: the block starts at payload byte 8, so at(9)
    // is b[1].
    auto at = [&b](size_t payloadByte) -> uint8_t& { return b[payloadByte - 8]; };
    at(9) = 1;  // light mode
    at(10) = 4; // 1000 Hz
    at(11) = 6; // levels
    at(12) = 2; // active level
    const uint16_t dpi[6] = {800, 1200, 2400, 3600, 6400, 10000};
    for (size_t i = 0; i < 6; ++i) {
        // Low byte first: the sixth level, 10000 = 0x2710, puts 0x10 in byte 23 and 0x27 in byte
        // 24.
        at(13 + 2 * i) = static_cast<uint8_t>(dpi[i]);
        at(14 + 2 * i) = static_cast<uint8_t>(dpi[i] >> 8);
    }
    const uint8_t rgb[6][3] = {{0xFF, 0, 0},    {0, 0xFF, 0},    {0, 0, 0xFF},
                               {0xFF, 0xFF, 0}, {0, 0xFF, 0xFF}, {0xFF, 0, 0xFF}};
    for (size_t i = 0; i < 6; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            // Three bytes a level from byte 25, so the second level's colour starts at 28 and the
            // last ends at 42.
            at(25 + 3 * i + c) = rgb[i][c];
        }
    }
    at(49) = 1;    // lift-off
    at(50) = 0x11; // sensor bits
    at(51) = 8;    // response time
    at(52) = 20;   // sleep light
    at(53) = 1;    // e-sports
    return b;
}

bool SimulatedMouse::RealTime() const {
    // Compared by address: any clock other than the shared system clock counts as virtual time.
    return &clock_ == &SystemClock::Instance();
}

// ---- enumeration and handles ------------------------------------------------

std::vector<SimHotPlugEvent> SimulatedMouse::NodesOf(SimInterface iface, int receiverMode) {
    std::vector<SimHotPlugEvent> out;
    for (const auto& n : MakeNodes<Node>(iface, receiverMode)) {
        out.push_back({true, iface, n.path, n.sysfs});
    }
    return out;
}

std::vector<HidDeviceEntry> SimulatedMouse::Enumerate() {
    std::lock_guard lock(mutex_);
    std::vector<HidDeviceEntry> out;
    for (auto iface : {SimInterface::Wired, SimInterface::Receiver, SimInterface::Bluetooth}) {
        if (!plugged_[static_cast<int>(iface)]) {
            continue;
        }
        const uint16_t release = iface == SimInterface::Receiver ? 0x0210 : 0x0103;
        const HidBusType bus =
            iface == SimInterface::Bluetooth ? HidBusType::Bluetooth : HidBusType::Usb;
        for (const auto& n : MakeNodes<Node>(iface, pluggedReceiverMode_)) {
            // One entry for each collection, as a HID listing gives them, so the wired
            // configuration node appears twice under the same path.
            for (const auto& c : n.collections) {
                out.push_back({n.path, kVendorId, ProductIdOf(iface, pluggedReceiverMode_), release,
                               c.usage_page, c.usage, bus});
            }
        }
    }
    return out;
}

HidHandle SimulatedMouse::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto iface : {SimInterface::Wired, SimInterface::Receiver, SimInterface::Bluetooth}) {
        if (!plugged_[static_cast<int>(iface)]) {
            continue;
        }
        for (auto& n : MakeNodes<Node>(iface, pluggedReceiverMode_)) {
            if (n.path == path) {
                auto h = std::make_unique<Handle>();
                h->node = std::move(n);
                // The object's own address serves as the handle. The map owns the object, so the
                // address holds until Close erases it.
                auto key = reinterpret_cast<HidHandle>(h.get());
                handles_.emplace(key, std::move(h));
                return key;
            }
        }
    }
    return nullptr;
}

void SimulatedMouse::Close(HidHandle handle) {
    std::lock_guard lock(mutex_);
    handles_.erase(handle);
    // A read waiting on this handle wakes, no longer finds it and returns -1.
    arrived_.notify_all();
}

SimulatedMouse::Handle* SimulatedMouse::Lookup(HidHandle handle) const {
    // Unplugged and unknown handles look the same to callers. The pointer is good only while
    // mutex_ is held, since Close may free the object afterwards.
    auto it = handles_.find(handle);
    return it == handles_.end() || it->second->dead ? nullptr : it->second.get();
}

bool SimulatedMouse::ReachesMouse(const Handle& h) const {
    switch (h.node.role) {
    case NodeRole::MouseConfig:
        return true;
    case NodeRole::ReceiverConfig:
        return receiverLinked_;
    case NodeRole::Other:
        return false;
    }
    return false;
}

std::u16string SimulatedMouse::ProductString(HidHandle handle) {
    std::lock_guard lock(mutex_);
    const Handle* h = Lookup(handle);
    if (h == nullptr) {
        return {};
    }
    return h->node.iface == SimInterface::Receiver ? u"TQ2280VX Receiver" : u"TQ2280VX";
}

std::u16string SimulatedMouse::ManufacturerString(HidHandle handle) {
    std::lock_guard lock(mutex_);
    return Lookup(handle) == nullptr ? std::u16string() : u"TQ Devices";
}

// ---- reports ------------------------------------------------------------------

void SimulatedMouse::Log(SimIoEvent event) {
    // The caller holds mutex_. Past the limit the oldest event goes, so a long run keeps only its
    // latest exchanges.
    io_.push_back(std::move(event));
    if (io_.size() > kIoLogLimit) {
        io_.pop_front();
    }
}

int SimulatedMouse::Write(HidHandle handle, std::span<const uint8_t> data) {
    const uint64_t start = clock_.NowMs();
    uint32_t latency = 0;
    {
        std::lock_guard lock(mutex_);
        latency = latencyMs_;
    }
    if (latency > 0) {
        // Slept without the lock, so other threads can read, emit or unplug meanwhile; the handle
        // is therefore looked up only afterwards.
        clock_.SleepMs(latency); // the OUT transfer
    }
    bool gone = false;
    int result = -1;
    {
        std::lock_guard lock(mutex_);
        Handle* h = Lookup(handle);
        // A write is the report number 0 and at most 64 payload bytes. A shorter one is padded
        // with zeros below, and one that does not qualify returns -1 without using up a planned
        // write failure.
        const bool valid = h != nullptr && h->node.role != NodeRole::Other && !data.empty() &&
                           data.size() <= kPayload + 1 && data[0] == 0;
        if (valid && failWrites_ > 0) {
            --failWrites_;
        } else if (valid) {
            std::array<uint8_t, kPayload> payload{};
            std::copy(data.begin() + 1, data.end(), payload.begin());
            // The link query goes to the receiver itself, so it is answered even when no mouse is
            // linked, and it passes by the request counter and the request faults.
            if (h->node.role == NodeRole::ReceiverConfig && payload[0] == 0x01 &&
                payload[2] == 0x81) {
                HandleLinkQuery(*h, payload);
            } else {
                gone = !HandleRequest(*h, payload);
            }
            // The write succeeds even when the request is ignored, dropped or ends in an unplug:
            // the sender learns of that only by the answer that does not come.
            result = static_cast<int>(data.size());
        }
        Log({SimIoEvent::Kind::Write, start, 0, result, {data.begin(), data.end()}});
    }
    if (gone)
        Unplug(unplugIface_); // outside the lock: it calls the hot-plug subscriber
    return result;
}

// In the order the reports become readable: a late answer does not hold
// back the ones sent after it.
void SimulatedMouse::Queue(Handle& h, const std::array<uint8_t, 64>& report, uint64_t dueMs) {
    // upper_bound places a report behind those due at the same time, so equal times keep their
    // sending order. With 105 and 130 queued, one due at 110 goes between them.
    const auto at = std::upper_bound(h.queue.begin(), h.queue.end(), dueMs,
                                     [](uint64_t due, const Report& r) { return due < r.due_ms; });
    h.queue.insert(at, {dueMs, report});
    arrived_.notify_all();
}

const SimulatedMouse::RequestFault*
SimulatedMouse::TakeFault(const std::array<uint8_t, 64>& payload) {
    // The offset is sent low byte first: 0x38 and 0x01 make 0x0138, or 312.
    const int offset = payload[5] | (payload[6] << 8);
    for (RequestFault& fault : requestFaults_) {
        const SimRequestMatch& m = fault.match;
        // A negative slot or offset in the rule matches any request. A count of 0 marks a rule
        // that is used up, and a negative count does not run down. The first rule that fits wins,
        // so the order in which rules were added matters.
        if (fault.count == 0 || m.code != payload[1] || (m.slot >= 0 && m.slot != payload[7]) ||
            (m.offset >= 0 && m.offset != offset))
            continue;
        if (fault.count > 0)
            --fault.count;
        return &fault;
    }
    return nullptr;
}

void SimulatedMouse::HandleLinkQuery(Handle& h, const std::array<uint8_t, 64>& p) {
    // A query counts only when its 64 bytes add up to 0xA1 in the low byte; any other gets no
    // answer.
    if (PayloadSum(p, 0, kPayload) != 0xA1) {
        return;
    }
    std::array<uint8_t, kPayload> a{};
    a[0] = 0x01;
    a[2] = 0x8C;
    a[3] = 0x01;
    a[4] = receiverLinked_ ? 0x08 : 0x00;
    // Brings the answer to the same sum. Linked, the bytes before it make 0x01 + 0x8C + 0x01 +
    // 0x08 = 0x96, so the last byte is 0x0B; unlinked it is 0x13.
    a[63] = static_cast<uint8_t>(0xA1 - PayloadSum(a, 0, 63));
    Queue(h, a, clock_.NowMs() + latencyMs_ + answerDelayMs_);
}

bool SimulatedMouse::HandleRequest(Handle& h, const std::array<uint8_t, 64>& payload) {
    // Byte 3 must hold the low byte of the sum of bytes 4 to 63. A request that does not qualify,
    // or cannot reach the mouse, is ignored without being counted. False is returned only when the
    // device is to be unplugged.
    if (payload[0] != 0x55 || !ReachesMouse(h) || payload[3] != PayloadSum(payload, 4, kPayload)) {
        return true;
    }
    ++requestsSeen_;
    // With a count of 1 the very next request on that interface pulls the plug. It has been
    // counted as seen, but it is not carried out or answered.
    if (unplugAfter_ > 0 && h.node.iface == unplugIface_ && --unplugAfter_ == 0)
        return false;
    if (dropRequests_ > 0) {
        --dropRequests_;
        return true;
    }
    // Taken only after the general drop count has run out, so requests dropped there do not use up
    // a rule.
    const RequestFault* fault = TakeFault(payload);
    // A delay of 0 stands for a lost request: it returns before Answer, so the mouse's state does
    // not change either.
    if (fault != nullptr && fault->delay_ms == 0)
        return true;
    const uint32_t late = fault != nullptr ? fault->delay_ms : 0;
    std::array<uint8_t, kPayload> answer{};
    // The command takes effect now, however late its answer. With the clock at 1000, latency 2,
    // answer delay 5 and a rule's 50, the answer can be read from 1057.
    Answer(payload, answer);
    Queue(h, answer, clock_.NowMs() + latencyMs_ + answerDelayMs_ + late);
    return true;
}

void SimulatedMouse::FillHeader(const std::array<uint8_t, 64>& req, std::array<uint8_t, 64>& ans) {
    ans[0] = 0xAA;
    ans[1] = req[1];
    for (size_t n = 2; n < 8; ++n) {
        switch (answerHeader_) {
        case SimAnswerHeader::Repeated:
            // Byte 3 carries the request's checksum and is answered as 0 rather than repeated.
            ans[n] = n == 3 ? 0 : req[n];
            break;
        case SimAnswerHeader::Zero:
            ans[n] = 0;
            break;
        case SimAnswerHeader::Arbitrary:
            // A linear congruential step, so the bytes follow from the previous noise_ value and
            // not from a random source.
            noise_ = noise_ * 1103515245u + 12345u;
            ans[n] = static_cast<uint8_t>(noise_ >> 16);
            break;
        }
    }
}

void SimulatedMouse::Answer(const std::array<uint8_t, 64>& req, std::array<uint8_t, 64>& ans) {
    FillHeader(req, ans);
    // Spoils only the marker; the command below is still carried out.
    if (wrongMarker_ > 0) {
        --wrongMarker_;
        ans[0] = 0x00;
    }
    const uint8_t code = req[1];
    const size_t slot = req[7];
    const bool valid = slot < kProfiles;
    // The settings, light, DPI, rate and battery commands all make their slot the current profile,
    // reads included. Later DPI and light notifications then change that slot's block. A slot out
    // of range changes nothing.
    auto settingsCommand = [&] {
        if (valid) {
            currentProfile_ = slot;
        }
    };
    auto block = [&](size_t payloadByte) -> uint8_t& { return settings_[slot][payloadByte - 8]; };
    switch (code) {
    case 0x03:
        std::copy(firmware_.begin(), firmware_.end(), ans.begin() + 23);
        break;
    case 0x08:
        if (valid) {
            std::copy(keys_[slot].begin(), keys_[slot].end(), ans.begin() + 8);
        }
        break;
    case 0x09:
        if (valid) {
            std::copy(req.begin() + 8, req.begin() + 8 + 32, keys_[slot].begin());
        }
        break;
    case 0x0D: {
        // A length of 0 or above 56 is taken as a full chunk, which also keeps the copy inside the
        // 64-byte request.
        size_t len = req[4];
        if (len == 0 || len > kMaxChunk) {
            len = kMaxChunk;
        }
        const size_t offset = req[5] | (static_cast<size_t>(req[6]) << 8);
        // The chunk at offset 0 begins a new upload, so it has to come first: it wipes whatever
        // was staged before.
        if (offset == 0) {
            std::fill(staging_.begin(), staging_.end(), 0);
        }
        // A chunk that would run past the end of the image is left out whole, not cut to fit.
        if (offset + len <= kMacroImageSize) {
            std::copy(req.begin() + 8, req.begin() + 8 + static_cast<long>(len),
                      staging_.begin() + static_cast<long>(offset));
        }
        break;
    }
    case 0x0E:
        settingsCommand();
        if (valid) {
            std::copy(settings_[slot].begin(), settings_[slot].end(), ans.begin() + 8);
        }
        break;
    case 0x0F:
        settingsCommand();
        if (valid) {
            std::copy(req.begin() + 8, req.end(), settings_[slot].begin());
        }
        break;
    case 0x10:
        // Only this command makes the staged chunks the image, so an upload broken off earlier
        // leaves the previous image in force.
        macroImage_ = staging_;
        break;
    case 0x21:
        settingsCommand();
        if (valid) {
            block(9) = req[10];
        }
        break;
    case 0x22:
        settingsCommand();
        // Sets the active level and its value together. Level 3 with 1600 = 0x0640 puts 0x40 in
        // byte 17 and 0x06 in byte 18. Any level outside 1 to 6 leaves the block as it was.
        if (valid && req[10] >= 1 && req[10] <= 6) {
            block(12) = req[10];
            block(13 + 2 * (req[10] - 1u)) = req[11];
            block(14 + 2 * (req[10] - 1u)) = req[12];
        }
        break;
    case 0x23:
        settingsCommand();
        if (valid) {
            block(10) = req[10];
        }
        break;
    case 0x30:
        settingsCommand();
        ans[8] = batteryLevel_;
        ans[9] = batteryCharging_;
        break;
    default:
        break;
    }
    // Applied after the write and not reported in its answer, so the sender sees the lowered value
    // only by reading the block back. With a limit of 5000, a written 6400 is kept as 0x88, 0x13.
    if (valid && (code == 0x0F || code == 0x22))
        for (const auto& [payloadByte, most] : clampedWords_) {
            const uint16_t kept = block(payloadByte) | (block(payloadByte + 1) << 8);
            if (kept > most) {
                block(payloadByte) = static_cast<uint8_t>(most);
                block(payloadByte + 1) = static_cast<uint8_t>(most >> 8);
            }
        }
}

int SimulatedMouse::ReadTimeout(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    return Read(handle, data, timeoutMs, false);
}

int SimulatedMouse::ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    return Read(handle, data, timeoutMs, true);
}

void SimulatedMouse::WakeReads() {
    std::lock_guard lock(mutex_);
    wake_ = true;
    arrived_.notify_all();
}

int SimulatedMouse::Read(HidHandle handle, std::span<uint8_t> data, int timeoutMs, bool wakeable) {
    const uint64_t start = clock_.NowMs();
    // A negative timeout counts as 0: the read takes what is already due and does not wait.
    const uint64_t deadline = start + static_cast<uint64_t>(std::max(timeoutMs, 0));
    std::unique_lock lock(mutex_);
    auto done = [&](int result, std::span<const uint8_t> bytes) {
        Log({SimIoEvent::Kind::Read, start, timeoutMs, result, {bytes.begin(), bytes.end()}});
        return result;
    };
    for (;;) {
        // Looked up again on every turn, because the lock is released while waiting and the handle
        // may have been closed or unplugged by then.
        Handle* h = Lookup(handle);
        if (h == nullptr) {
            return done(-1, {});
        }
        const uint64_t now = clock_.NowMs();
        if (!h->queue.empty() && h->queue.front().due_ms <= now) {
            // A truncated or small read still takes the whole report off the queue; the bytes cut
            // off are lost.
            const size_t n =
                std::min(data.size(), truncate_ > 0 ? std::min(truncate_, kPayload) : kPayload);
            std::copy_n(h->queue.front().bytes.begin(), n, data.begin());
            h->queue.pop_front();
            return done(static_cast<int>(n), data.first(n));
        }
        // Tested after the queue, so a due report wins over a wake. The wake then stays set for
        // the next wakeable read, and reads that are not wakeable leave it alone.
        if (wakeable && wake_) {
            wake_ = false;
            return done(0, {});
        }
        if (now >= deadline) {
            return done(0, {});
        }
        // Waits for the earlier of the deadline and the first due time. Both lie after now at this
        // point, so the wait is never zero or negative.
        uint64_t until = deadline;
        if (!h->queue.empty()) {
            until = std::min(until, h->queue.front().due_ms);
        }
        if (wakeable && !RealTime()) {
            // Virtual time passes in slices, so a wake from another thread
            // is seen within one.
            until = std::min(until, now + kVirtualSliceMs);
        }
        if (RealTime()) {
            arrived_.wait_for(lock, std::chrono::milliseconds(until - now));
        } else {
            // Virtual time: nothing can arrive while this thread sleeps
            // except what other threads queue, which the next turn sees.
            lock.unlock();
            clock_.SleepMs(static_cast<uint32_t>(until - now));
            lock.lock();
        }
    }
}

int SimulatedMouse::SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    const uint64_t start = clock_.NowMs();
    auto log = [&](int result) {
        Log({SimIoEvent::Kind::FeatureSend, start, 0, result, {data.begin(), data.end()}});
        return result;
    };
    Handle* h = Lookup(handle);
    if (h == nullptr || h->node.role == NodeRole::Other || data.size() < 3 ||
        data[0] != kFeatureId || data[1] != 0x04) {
        return log(-1);
    }
    std::string text;
    // 0xAA asks for the receiver's own version; any other value asks for the mouse's, which needs
    // a working link.
    const bool receiverAsked = data[2] == 0xAA;
    if (h->node.role == NodeRole::ReceiverConfig && receiverAsked) {
        text = versionTexts_[pluggedReceiverMode_];
    } else if (!receiverAsked && ReachesMouse(*h)) {
        text = versionTexts_[0];
    }
    // Leaves room for the three leading bytes. A target that cannot answer gives an empty text, so
    // the send still succeeds and the later get reports length 0.
    text.resize(std::min<size_t>(text.size(), kFeatureSize - 3));
    h->feature.fill(0);
    h->feature[0] = kFeatureId;
    h->feature[1] = 0x04;
    h->feature[2] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), h->feature.begin() + 3);
    // Stays set after a get, so the same answer can be fetched again until the next send replaces
    // it.
    h->featureReady = true;
    return log(static_cast<int>(data.size()));
}

int SimulatedMouse::GetFeatureReport(HidHandle handle, std::span<uint8_t> data) {
    std::lock_guard lock(mutex_);
    const uint64_t start = clock_.NowMs();
    auto log = [&](int result) {
        const size_t n = result > 0 ? static_cast<size_t>(result) : 0;
        Log({SimIoEvent::Kind::FeatureGet, start, 0, result, {data.begin(), data.begin() + n}});
        return result;
    };
    Handle* h = Lookup(handle);
    if (h == nullptr || data.empty() || data[0] != kFeatureId || !h->featureReady) {
        return log(-1);
    }
    // A planned failure leaves the prepared answer in place, so a repeated get can succeed without
    // another send.
    if (failFeatureGets_ > 0) {
        --failFeatureGets_;
        return log(-1);
    }
    const size_t n = std::min(data.size(), kFeatureSize);
    std::copy_n(h->feature.begin(), n, data.begin());
    return log(static_cast<int>(n));
}

// ---- plugging -----------------------------------------------------------------

void SimulatedMouse::FirePlug(SimInterface iface, bool arrived) {
    std::function<void(const SimHotPlugEvent&)> callback;
    int mode = 1;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called after it is released, so the subscriber can list or
        // open devices from inside the callback. It gets one event for each node.
        callback = hotPlug_;
        mode = pluggedReceiverMode_;
    }
    if (!callback) {
        return;
    }
    for (auto event : NodesOf(iface, mode)) {
        event.arrived = arrived;
        callback(event);
    }
}

void SimulatedMouse::Plug(SimInterface iface) {
    {
        std::lock_guard lock(mutex_);
        if (plugged_[static_cast<int>(iface)]) {
            return;
        }
        plugged_[static_cast<int>(iface)] = true;
        if (iface == SimInterface::Receiver) {
            // A mode chosen while the receiver is plugged in takes effect here, at its next
            // plugging, so the product identifier does not change under open handles.
            pluggedReceiverMode_ = receiverMode_;
        }
    }
    FirePlug(iface, true);
}

void SimulatedMouse::Unplug(SimInterface iface) {
    {
        std::lock_guard lock(mutex_);
        if (!plugged_[static_cast<int>(iface)]) {
            return;
        }
        plugged_[static_cast<int>(iface)] = false;
        for (auto& [key, h] : handles_) {
            if (h->node.iface == iface) {
                // The handle objects stay until their owner closes them, but reads and writes on
                // them return -1 from now on. Plugging in again does not revive them.
                h->dead = true;
                h->queue.clear();
            }
        }
        arrived_.notify_all();
    }
    FirePlug(iface, false);
}

bool SimulatedMouse::IsPlugged(SimInterface iface) const {
    std::lock_guard lock(mutex_);
    return plugged_[static_cast<int>(iface)];
}

void SimulatedMouse::SetHotPlugCallback(std::function<void(const SimHotPlugEvent&)> callback) {
    std::lock_guard lock(mutex_);
    hotPlug_ = std::move(callback);
}

void SimulatedMouse::SetReceiverMode(int mode) {
    std::lock_guard lock(mutex_);
    // Anything other than 3 becomes mode 1.
    receiverMode_ = mode == 3 ? 3 : 1;
}

void SimulatedMouse::SetReceiverLinked(bool linked) {
    std::lock_guard lock(mutex_);
    receiverLinked_ = linked;
}

// ---- notifications ------------------------------------------------------------

void SimulatedMouse::Notify(const std::array<uint8_t, 64>& report) {
    // The caller holds mutex_. Each live handle that reaches the mouse gets its own copy, so with
    // no such handle open the notification is lost.
    const uint64_t due = clock_.NowMs() + latencyMs_;
    for (auto& [key, h] : handles_) {
        if (!h->dead && ReachesMouse(*h)) {
            Queue(*h, report, due);
        }
    }
}

std::array<uint8_t, 64> SimulatedMouse::NotificationReport(uint8_t event, uint8_t first,
                                                           uint8_t second) {
    // The event sits in byte 8 and its two values in bytes 9 and 10; the rest stays zero and no
    // checksum is added.
    std::array<uint8_t, 64> r{};
    r[0] = 0xAA;
    r[1] = 0xFA;
    r[8] = event;
    r[9] = first;
    r[10] = second;
    return r;
}

void SimulatedMouse::EmitDpiChanged(uint8_t level, uint8_t rateCode) {
    std::lock_guard lock(mutex_);
    auto& b = settings_[currentProfile_];
    // A level out of range is not stored but still goes out in the notification as given, so a
    // listener's own bounds can be tried.
    if (level >= 1 && level <= 6) {
        b[12 - 8] = level;
    }
    b[10 - 8] = rateCode;
    Notify(NotificationReport(0x10, level, rateCode));
}

void SimulatedMouse::EmitLightModeChanged(uint8_t mode) {
    std::lock_guard lock(mutex_);
    settings_[currentProfile_][9 - 8] = mode;
    Notify(NotificationReport(0x11, mode, 0));
}

void SimulatedMouse::EmitEmojiPressed(uint8_t number, uint8_t eventCode) {
    std::lock_guard lock(mutex_);
    Notify(NotificationReport(eventCode, number, 0));
}

void SimulatedMouse::EmitBattery(uint8_t level, uint8_t charging) {
    std::lock_guard lock(mutex_);
    // Stored as well as sent, so a battery query made afterwards gives the same figures.
    batteryLevel_ = level;
    batteryCharging_ = charging;
    Notify(NotificationReport(0xD0, level, charging));
}

void SimulatedMouse::EmitReport(const std::array<uint8_t, 64>& report) {
    std::lock_guard lock(mutex_);
    Notify(report);
}

// ---- faults -------------------------------------------------------------------

void SimulatedMouse::DropNextRequests(int count) {
    std::lock_guard lock(mutex_);
    // Replaces what was left of an earlier count. Only well-formed requests that reach the mouse
    // use it up.
    dropRequests_ = count;
}

void SimulatedMouse::FailNextWrites(int count) {
    std::lock_guard lock(mutex_);
    failWrites_ = count;
}

void SimulatedMouse::WrongMarkerNext(int count) {
    std::lock_guard lock(mutex_);
    wrongMarker_ = count;
}

void SimulatedMouse::FailNextFeatureGets(int count) {
    std::lock_guard lock(mutex_);
    failFeatureGets_ = count;
}

void SimulatedMouse::SetLatencyMs(uint32_t ms) {
    std::lock_guard lock(mutex_);
    latencyMs_ = ms;
}

void SimulatedMouse::ClampSettingsWord(size_t payloadByte, uint16_t max) {
    std::lock_guard lock(mutex_);
    // A limit of 0 lifts the clamp. A new limit does not touch values already stored until the
    // next write of the block or of a DPI level.
    if (max == 0)
        clampedWords_.erase(payloadByte);
    else
        clampedWords_[payloadByte] = max;
}

void SimulatedMouse::TruncateReports(size_t length) {
    std::lock_guard lock(mutex_);
    // A length of 0 gives whole reports again, and one above 64 acts as 64.
    truncate_ = length;
}

void SimulatedMouse::DelayAnswersTo(SimRequestMatch match, uint32_t delayMs, int count) {
    std::lock_guard lock(mutex_);
    // Raised to at least 1 ms, because a stored delay of 0 means a lost request.
    requestFaults_.push_back({match, std::max<uint32_t>(delayMs, 1), count});
}

void SimulatedMouse::DropRequestsTo(SimRequestMatch match, int count) {
    std::lock_guard lock(mutex_);
    requestFaults_.push_back({match, 0, count});
}

void SimulatedMouse::DelayThenDrop(SimRequestMatch late, int lateCount, uint32_t delayMs,
                                   SimRequestMatch lost, int lostCount) {
    // The order decides when both rules fit the same request. With counts of 1 and 2 and no
    // earlier rule that fits, the first request is answered late, the next two are lost and the
    // fourth is answered normally.
    DelayAnswersTo(late, delayMs, lateCount);
    DropRequestsTo(lost, lostCount);
}

void SimulatedMouse::ClearRequestFaults() {
    std::lock_guard lock(mutex_);
    // Removes used-up rules too. Answers already queued with a late due time still arrive.
    requestFaults_.clear();
}

void SimulatedMouse::SetAnswerHeader(SimAnswerHeader mode) {
    std::lock_guard lock(mutex_);
    answerHeader_ = mode;
}

const char* SimAnswerHeaderName(SimAnswerHeader mode) {
    switch (mode) {
    case SimAnswerHeader::Repeated:
        return "repeated";
    case SimAnswerHeader::Zero:
        return "zero";
    case SimAnswerHeader::Arbitrary:
        return "arbitrary";
    }
    return "";
}

void SimulatedMouse::UnplugAfterRequests(SimInterface iface, int count) {
    std::lock_guard lock(mutex_);
    unplugIface_ = iface;
    // A count of 0 or less switches the unplugging off.
    unplugAfter_ = count;
}

void SimulatedMouse::SetAnswerDelayMs(uint32_t ms) {
    std::lock_guard lock(mutex_);
    answerDelayMs_ = ms;
}

// ---- state --------------------------------------------------------------------

SimulatedMouse::KeyTable SimulatedMouse::KeyTableOf(size_t profileSlot) const {
    std::lock_guard lock(mutex_);
    // A slot out of range gives a blank table rather than an error, and the setter below ignores
    // such a slot.
    return profileSlot < kProfiles ? keys_[profileSlot] : KeyTable{};
}

void SimulatedMouse::SetKeyTable(size_t profileSlot, const KeyTable& table) {
    std::lock_guard lock(mutex_);
    if (profileSlot < kProfiles) {
        keys_[profileSlot] = table;
    }
}

SimulatedMouse::SettingsBlock SimulatedMouse::SettingsOf(size_t profileSlot) const {
    std::lock_guard lock(mutex_);
    return profileSlot < kProfiles ? settings_[profileSlot] : SettingsBlock{};
}

void SimulatedMouse::SetSettings(size_t profileSlot, const SettingsBlock& block) {
    std::lock_guard lock(mutex_);
    if (profileSlot < kProfiles) {
        settings_[profileSlot] = block;
    }
}

void SimulatedMouse::ClearSettings(size_t profileSlot) {
    SettingsBlock blank;
    blank.fill(0xFF);
    // SetSettings takes the lock and checks the slot, so neither is done here.
    SetSettings(profileSlot, blank);
}

std::vector<uint8_t> SimulatedMouse::MacroImage() const {
    std::lock_guard lock(mutex_);
    return macroImage_;
}

void SimulatedMouse::SetFirmwareVersion(std::array<uint8_t, 3> bytes) {
    std::lock_guard lock(mutex_);
    firmware_ = bytes;
}

void SimulatedMouse::SetVersionText(int target, std::string text) {
    std::lock_guard lock(mutex_);
    versionTexts_[target] = std::move(text);
}

void SimulatedMouse::SetBattery(uint8_t level, uint8_t charging) {
    std::lock_guard lock(mutex_);
    batteryLevel_ = level;
    batteryCharging_ = charging;
}

size_t SimulatedMouse::CurrentProfile() const {
    std::lock_guard lock(mutex_);
    return currentProfile_;
}

uint8_t SimulatedMouse::ActiveDpiLevel() const {
    std::lock_guard lock(mutex_);
    // The level counted from 1, from the block of whichever slot a settings command last named.
    return settings_[currentProfile_][12 - 8];
}

uint8_t SimulatedMouse::ReportRate() const {
    std::lock_guard lock(mutex_);
    return settings_[currentProfile_][10 - 8];
}

uint8_t SimulatedMouse::LightMode() const {
    std::lock_guard lock(mutex_);
    return settings_[currentProfile_][9 - 8];
}

std::vector<SimIoEvent> SimulatedMouse::IoLog() const {
    std::lock_guard lock(mutex_);
    return {io_.begin(), io_.end()};
}

void SimulatedMouse::ClearIoLog() {
    std::lock_guard lock(mutex_);
    io_.clear();
}

size_t SimulatedMouse::OpenHandleCount() const {
    std::lock_guard lock(mutex_);
    // Handles that died in an unplug are counted until they are closed, so a forgotten Close shows
    // up here.
    return handles_.size();
}

size_t SimulatedMouse::OpenHandleCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(handles_.begin(), handles_.end(), [&](const auto& kv) {
        return kv.second->node.path == path;
    }));
}

size_t SimulatedMouse::RequestsSeen() const {
    std::lock_guard lock(mutex_);
    // Includes requests that were dropped, delayed or ended in an unplug, but not link queries or
    // malformed writes.
    return requestsSeen_;
}

} // namespace tq
