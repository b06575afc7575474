// A model of the TQ2280VX firmware (and its receiver) behind the HID access
// layer, for tests and for the --simulate mode.
//
// What it is: an HidAccess whose enumeration lists the interfaces a plugged
// mouse shows on Linux, and whose configuration interfaces answer the vendor
// protocol: 64-byte requests that begin with 0x55, answers that begin with
// 0xAA and echo the command code, and notifications (0xAA 0xFA) on its own.
//
// Choices of our own (the real firmware is not described beyond what the
// program sends and reads):
// - Interfaces. Wired (0x1209:0x000A, USB): "/dev/hidraw0" (mouse, usage
//   page 1 usage 2) and "/dev/hidraw1" holding two collections, the
//   configuration interface (0xFF01/0x10) and consumer control (0x0C/1).
//   Receiver (0x1209:0x000B in mode 1, 0x000C in mode 3, USB): "/dev/hidraw2"
//   (mouse) and "/dev/hidraw3" (0xFF0A/1). Bluetooth (0x1209:0x000D, bus
//   Bluetooth): "/dev/hidraw4" (mouse only). Each interface also carries the
//   udev sysfs path a hot-plug notification names ("...0003:1209:000A...",
//   bus 0005 for Bluetooth). Nothing is plugged at construction.
// - One mouse: the wired and the receiver interface reach the same firmware
//   state. Through the receiver the mouse answers only while linked; the
//   receiver itself answers the link query (01 00 81 01 ... with byte 63
//   making the 64 bytes sum to 0xA1) with 01 00 8C 01, byte 4 = 0x08 when
//   linked, byte 63 the same checksum.
// - Requests with a wrong checksum (byte 3) or another first byte are
//   ignored (no answer). Answers carry 0xAA and the command code in bytes 0
//   and 1 and the read data from byte 8; write commands answer with the
//   header alone, unknown command codes too. What answer bytes 2 to 7 hold
//   is the answer header mode's (SetAnswerHeader): request bytes 2 to 7
//   repeated (checksum byte 3 as 0), zeros, or arbitrary bytes. The
//   protocol promises only bytes 0 and 1, so every test of the device
//   layer runs against each mode.
// - The mouse's own current profile is the slot of the last settings-type
//   command (0x0E, 0x0F, 0x21, 0x22, 0x23, 0x30); it starts at 0. On-mouse
//   changes (EmitDpiChanged, EmitLightModeChanged) apply to it.
// - Settings block per profile: payload bytes 8 to 63 as written by 0x0F,
//   returned at the same positions by 0x0E. Factory state: light mode 1,
//   rate code 4, 6 levels, level 2, DPI 800 1200 2400 3600 6400 10000, red
//   green blue yellow cyan magenta, scroll 0, lift-off 1, sensor bits 0x11,
//   response 8, sleep light 20, e-sports 1. ClearSettings() makes a profile
//   read as "no settings" (bytes 13 to 15 0xFF).
// - 0x22 sets the active level (byte 10, from 1, kept when outside 1..6) and
//   that level's DPI value (bytes 11, 12); 0x23 the rate code; 0x21 the
//   light mode. Key tables: six profiles of nine 4-byte slots; 0x09 writes
//   slots 0 to 7 of profile slot 0..5 (others ignored); 0x08 of a slot above
//   5 answers zero slots.
// - Macro upload: a chunk at offset 0 starts a fresh zeroed staging image;
//   each 0x0D chunk copies its length byte (1..56, 0 or more taken as 56)
//   of data to its offset; a chunk beyond 4224 bytes is dropped. 0x10 makes
//   the staging image the macro image.
// - Feature report 0x51 0x04: byte 2 = 0 asks for the mouse's version text
//   (wired interface, or a linked receiver), 0xAA for the receiver's (its
//   text for its current mode; the wired interface answers length 0). The
//   answer 0x51, 0x04, n, text... is fetched with GetFeatureReport.
// - Notifications go to every open configuration handle that reaches the
//   mouse, and queue ahead of later answers, as hidraw buffers them.
// - Timing: a write costs the latency (default 1 ms); an answer becomes
//   readable the latency (plus any answer delay) after its request; a read
//   waits for the first queued report up to its time-out. With the
//   SystemClock a read blocks on a condition variable, so notifications
//   emitted from another thread wake it; with any other clock waits are
//   clock sleeps (virtual time with the TestClock). WakeReads ends a
//   wakeable read at once (in virtual time within a 10 ms slice).
// - Faults: DropNextRequests (the request is lost: not applied, not
//   answered), FailNextWrites (Write returns -1), WrongMarkerNext (answers
//   begin with 0x00), SetAnswerDelayMs (a late answer stays queued for a
//   later read, like a pending read), TruncateReports (short reports),
//   FailNextFeatureGets, Unplug (handles
//   of that interface fail from then on), UnplugAfterRequests (the mouse
//   goes away in the middle of a command). For chosen requests (by command
//   code, and profile slot or chunk offset): DelayAnswersTo (their answers
//   come late, each when its own delay has passed, so a later prompt answer
//   may overtake it) and DropRequestsTo; DelayThenDrop combines the two,
//   the pattern under which a late answer meets a lost request.
#pragma once

#include "device/HidAccess.h"
#include "platform/Clock.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tq {

enum class SimInterface : uint8_t { Wired, Receiver, Bluetooth };

// What an answer holds in bytes 2 to 7.
enum class SimAnswerHeader : uint8_t {
    Repeated,  // the request's bytes 2 to 7 (byte 3 as 0)
    Zero,      // zeros
    Arbitrary, // bytes of no meaning, other in every answer
};
inline constexpr SimAnswerHeader kSimAnswerHeaders[] = {
    SimAnswerHeader::Repeated, SimAnswerHeader::Zero, SimAnswerHeader::Arbitrary};
// "repeated", "zero", "arbitrary".
[[nodiscard]] const char* SimAnswerHeaderName(SimAnswerHeader mode);

// Chosen requests: a command code and, where not -1, the profile slot
// (payload byte 7) or the macro chunk's offset (payload bytes 5 and 6).
struct SimRequestMatch {
    uint8_t code = 0;
    int slot = -1;
    int offset = -1;
};

// What a hot-plug notification carries for one node of an interface.
struct SimHotPlugEvent {
    bool arrived = false; // true on plug, false on unplug
    SimInterface iface = SimInterface::Wired;
    std::string hidapi_path; // as Enumerate lists it
    std::string sysfs_path;  // the udev device path, e.g. ".../0003:1209:000A.0002/hidraw/hidraw1"
};

// One operation as the mouse saw it, for tests that check timing and bytes.
struct SimIoEvent {
    enum class Kind : uint8_t { Write, Read, FeatureSend, FeatureGet } kind;
    uint64_t at_ms = 0;         // clock time when the call began
    int timeout_ms = 0;         // reads only
    int result = 0;             // what the call returned
    std::vector<uint8_t> bytes; // written, or returned
};

class SimulatedMouse final : public HidAccess {
public:
    static constexpr uint16_t kVendorId = 0x1209;
    static constexpr uint16_t kWiredPid = 0x000A;
    static constexpr uint16_t kReceiverPid = 0x000B;      // mode 1
    static constexpr uint16_t kReceiverMode3Pid = 0x000C; // mode 3
    static constexpr uint16_t kBluetoothPid = 0x000D;
    static constexpr size_t kProfiles = 6;
    static constexpr size_t kKeySlots = 9;
    static constexpr size_t kMacroImageSize = 4224;
    using KeyTable = std::array<uint8_t, kKeySlots * 4>;
    using SettingsBlock = std::array<uint8_t, 56>; // payload bytes 8..63

    explicit SimulatedMouse(Clock& clock);
    ~SimulatedMouse() override;

    // HidAccess
    std::vector<HidDeviceEntry> Enumerate() override;
    [[nodiscard]] HidHandle Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    [[nodiscard]] int Write(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int ReadTimeout(HidHandle handle, std::span<uint8_t> data,
                                  int timeoutMs) override;
    [[nodiscard]] int ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data,
                                          int timeoutMs) override;
    void WakeReads() override;
    [[nodiscard]] int SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int GetFeatureReport(HidHandle handle, std::span<uint8_t> data) override;
    std::u16string ProductString(HidHandle handle) override;
    std::u16string ManufacturerString(HidHandle handle) override;

    // Plugging. The callback (the hot-plug layer's subscription) is called
    // once per node, outside the mouse's lock; pass nullptr to unsubscribe.
    void Plug(SimInterface iface);
    void Unplug(SimInterface iface);
    bool IsPlugged(SimInterface iface) const;
    void SetHotPlugCallback(std::function<void(const SimHotPlugEvent&)> callback);
    // The nodes an interface shows (whether plugged or not).
    static std::vector<SimHotPlugEvent> NodesOf(SimInterface iface, int receiverMode = 1);

    // Receiver: mode 1 or 3 (takes effect at the next Plug), and the link.
    void SetReceiverMode(int mode);
    void SetReceiverLinked(bool linked);

    // Notifications, queued on every open configuration handle that
    // reaches the mouse. The DPI and light changes also change the state.
    void EmitDpiChanged(uint8_t level, uint8_t rateCode);
    void EmitLightModeChanged(uint8_t mode);
    void EmitEmojiPressed(uint8_t number, uint8_t eventCode = 0x50);
    void EmitBattery(uint8_t level, uint8_t charging);
    // Any 64-byte input report, as given.
    void EmitReport(const std::array<uint8_t, 64>& report);
    // A notification as the mouse sends one: marker 0xAA 0xFA, the event
    // code in byte 8 and its two values in bytes 9 and 10.
    static std::array<uint8_t, 64> NotificationReport(uint8_t event, uint8_t first, uint8_t second);

    // What answer bytes 2 to 7 hold (Repeated at construction).
    void SetAnswerHeader(SimAnswerHeader mode);

    // Faults.
    void DropNextRequests(int count);
    void FailNextWrites(int count);
    void WrongMarkerNext(int count);
    void FailNextFeatureGets(int count);
    void SetLatencyMs(uint32_t ms);
    void SetAnswerDelayMs(uint32_t ms);
    // Reads return at most length bytes of each report (0: whole reports).
    void TruncateReports(size_t length);
    // The answers to the next count requests that match (-1: every one)
    // come delayMs later than the others.
    void DelayAnswersTo(SimRequestMatch match, uint32_t delayMs, int count = -1);
    // The next count requests that match are lost (not applied, not answered).
    void DropRequestsTo(SimRequestMatch match, int count);
    // The next lateCount requests matching late are answered delayMs late;
    // after them, the next lostCount requests matching lost are lost.
    // Faults apply in the order they were set, one to a request.
    void DelayThenDrop(SimRequestMatch late, int lateCount, uint32_t delayMs, SimRequestMatch lost,
                       int lostCount);
    void ClearRequestFaults();
    // The interface goes away (as Unplug) right after it received count
    // more well-formed requests; the last of them is neither applied nor
    // answered. 0 takes the fault away.
    void UnplugAfterRequests(SimInterface iface, int count);
    // The mouse keeps at most max in the 16-bit field of the settings block
    // at that payload byte (a DPI value: 13 + 2 * level), whichever command
    // writes it; 0 takes the limit away.
    void ClampSettingsWord(size_t payloadByte, uint16_t max);

    // State, to set up and to inspect.
    KeyTable KeyTableOf(size_t profileSlot) const;
    void SetKeyTable(size_t profileSlot, const KeyTable& table);
    static KeyTable DefaultKeyTable();
    SettingsBlock SettingsOf(size_t profileSlot) const;
    void SetSettings(size_t profileSlot, const SettingsBlock& block);
    void ClearSettings(size_t profileSlot);
    static SettingsBlock FactorySettings();
    std::vector<uint8_t> MacroImage() const;               // 4224 bytes
    void SetFirmwareVersion(std::array<uint8_t, 3> bytes); // answer bytes 23..25, e.g. '1','0','3'
    // Feature-report version texts: target 0 the mouse, 1 and 3 the receiver per mode.
    void SetVersionText(int target, std::string text);
    void SetBattery(uint8_t level, uint8_t charging);
    size_t CurrentProfile() const;
    uint8_t ActiveDpiLevel() const; // from 1, of the current profile
    uint8_t ReportRate() const;     // rate code of the current profile
    uint8_t LightMode() const;

    // Observation.
    std::vector<SimIoEvent> IoLog() const;
    void ClearIoLog();
    size_t OpenHandleCount() const;
    size_t OpenHandleCount(const std::string& path) const;
    size_t RequestsSeen() const; // well-formed requests the mouse received

private:
    static constexpr size_t kIoLogLimit = 10000;
    static constexpr uint64_t kVirtualSliceMs = 10;
    struct Node;
    struct Handle;
    struct Report {
        uint64_t due_ms;
        std::array<uint8_t, 64> bytes;
    };

    struct RequestFault {
        SimRequestMatch match;
        uint32_t delay_ms = 0; // 0: the request is dropped
        int count = -1;        // -1: every matching request
    };

    bool RealTime() const;
    // The fault that applies to a request, counted; nullptr when none does.
    const RequestFault* TakeFault(const std::array<uint8_t, 64>& payload);
    int Read(HidHandle handle, std::span<uint8_t> data, int timeoutMs, bool wakeable);
    Handle* Lookup(HidHandle handle) const;
    bool ReachesMouse(const Handle& h) const;
    void Queue(Handle& h, const std::array<uint8_t, 64>& report, uint64_t dueMs);
    void Notify(const std::array<uint8_t, 64>& report);
    // false when the request was the last before the interface goes away.
    bool HandleRequest(Handle& h, const std::array<uint8_t, 64>& payload);
    void FillHeader(const std::array<uint8_t, 64>& request, std::array<uint8_t, 64>& answer);
    void HandleLinkQuery(Handle& h, const std::array<uint8_t, 64>& payload);
    void Answer(const std::array<uint8_t, 64>& request, std::array<uint8_t, 64>& answer);
    void Log(SimIoEvent event);
    void FirePlug(SimInterface iface, bool arrived);

    Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::function<void(const SimHotPlugEvent&)> hotPlug_;
    std::map<HidHandle, std::unique_ptr<Handle>> handles_;
    bool plugged_[3] = {false, false, false};
    int receiverMode_ = 1;
    int pluggedReceiverMode_ = 1;
    bool receiverLinked_ = true;

    std::array<KeyTable, kProfiles> keys_;
    std::array<SettingsBlock, kProfiles> settings_;
    std::vector<uint8_t> macroImage_;
    std::vector<uint8_t> staging_;
    std::array<uint8_t, 3> firmware_ = {'1', '0', '3'};
    std::map<int, std::string> versionTexts_;
    uint8_t batteryLevel_ = 80;
    uint8_t batteryCharging_ = 0;
    size_t currentProfile_ = 0;

    int dropRequests_ = 0;
    int failWrites_ = 0;
    int wrongMarker_ = 0;
    int failFeatureGets_ = 0;
    uint32_t latencyMs_ = 1;
    uint32_t answerDelayMs_ = 0;
    size_t truncate_ = 0;
    std::vector<RequestFault> requestFaults_;
    std::map<size_t, uint16_t> clampedWords_; // payload byte -> the most kept
    bool wake_ = false;                       // a wake asked and not yet taken by a wakeable read
    size_t requestsSeen_ = 0;
    SimAnswerHeader answerHeader_ = SimAnswerHeader::Repeated;
    uint32_t noise_ = 0x2280; // the arbitrary header bytes' generator
    int unplugAfter_ = 0;     // requests until the interface goes away
    SimInterface unplugIface_ = SimInterface::Wired;
    std::deque<SimIoEvent> io_; // the latest kIoLogLimit operations
};

} // namespace tq
