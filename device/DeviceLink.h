// DeviceLink: the process's one way to the mouse. It keeps the catalogue
// connections admitted for enumeration, the interfaces found at the last
// refresh, the active device type and the handle commands go to, and it
// frames requests and their answers (the command exchange).
//
// One recursive mutex guards everything: every operation takes it, and the
// refresh of the device state holds it from clearing the filters to setting
// the opened flag (Refresh, or Hold() around the single steps), so that the
// user-interface thread never sees a half-built list. An exchange holds it
// for its whole ladder (up to about 4.1 s behind an unanswered request, and
// up to 2 s before it while a late answer alike to it may come), so
// the two questions the user-interface thread asks, Find and Connection
// mode, are answered from a copy of the list published after every change
// under a lock of its own, never behind device I/O.
#pragma once

#include "device/HidAccess.h"
#include "device/Protocol.h"
#include "platform/Clock.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace tq {

// One admitted catalogue connection.
struct DeviceFilter {
    int32_t vendor_id = 0;
    int32_t product_id = 0;
    std::u16string name;
    int32_t dev_type = 0;
    int32_t dev_mode = 0;
};

// Connection modes (dev_mode).
inline constexpr int32_t kModeWired = 0;
inline constexpr int32_t kModeReceiver = 1;
inline constexpr int32_t kModeBluetooth = 2;
inline constexpr int32_t kModeReceiver2 = 3;

// One found interface. Copies handed out by DevicesOfActiveType share the
// handle; only DeviceLink closes it.
struct HidDeviceRecord {
    int32_t index = 0;
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    std::string path; // kept whole, whatever its length
    std::u16string manufacturer;
    std::u16string product;
    std::u16string serial; // stays empty
    HidHandle handle = nullptr;
    uint32_t release_number = 0;
    uint32_t dev_type = 0;
    int32_t dev_mode = 0;
    int32_t connected = 1;
};

// The selection rule: among the records of activeType, the first wired
// one, else the first Bluetooth one, else the first of mode 1 when linked,
// else the first of mode 3 when linked; nullptr when none.
const HidDeviceRecord* SelectRecord(const std::vector<HidDeviceRecord>& records,
                                    int32_t activeType);

class DeviceLink {
public:
    // The process's instance, created on first use over the system's HID
    // access (hidapi, traced when TQ2280VX_HID_TRACE is set).
    static DeviceLink& Instance();
    // Chooses what Instance() is built on (the --simulate mode); false once
    // the instance exists.
    [[nodiscard]] static bool ConfigureInstance(std::shared_ptr<HidAccess> hid, Clock& clock);

    DeviceLink(std::shared_ptr<HidAccess> hid, Clock& clock);
    ~DeviceLink(); // Close all
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Holds the lock for a sequence of operations (the device refresh).
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Hold();

    // Filters.
    void ClearFilters();
    void AddFilter(int32_t vendorId, int32_t productId, std::u16string name, int32_t devType,
                   int32_t devMode);
    bool IsAdmitted(int32_t vendorId, int32_t productId);
    int32_t TypeOf(int32_t vendorId, int32_t productId);
    int32_t ModeOf(int32_t vendorId, int32_t productId);

    // Records.
    void CloseAll();
    // Appends a record for every admitted interface present (opens devices;
    // a receiver's link query exchanges reports with it).
    void Enumerate();
    // false when the list is empty; otherwise out := the records of the
    // active type (all when it is 0).
    [[nodiscard]] bool DevicesOfActiveType(std::vector<HidDeviceRecord>& out);
    size_t RecordCount();
    // True when the last enumeration found an admitted configuration or
    // receiver interface that could not be opened (on Linux: no access right).
    bool FoundUnopened();
    int32_t ConnectionMode();
    HidHandle ActiveHandle();
    void ClearCachedHandle();
    int32_t Find(int32_t vendorId, int32_t productId, int32_t devMode);

    bool Opened();
    void SetOpened(bool opened);
    int32_t ActiveType();
    void SetActiveType(int32_t type);

    // The refresh's DeviceLink steps under one hold: clear and add the
    // filters, clear the cached handle, close all, enumerate, set opened.
    void Refresh(const std::vector<DeviceFilter>& filters);

    // The command exchange: checksum, write, the ladder of reads, waits and
    // writes again. true when the answer to this request (0xAA, then the
    // request's command code) was read into the buffer; answerLength is then
    // the number of answer bytes that arrived (the rest of bytes 0 to 63 read
    // as 0). Before the first write every report already waiting is taken:
    // a notification is kept for the status poll, a stale answer dropped.
    // An earlier request written without its answer read may still be
    // answered late: an answer nothing tells from this one's (the same code,
    // and the same repeated bytes, RepeatsByte) is awaited before this
    // request goes out, so a lost request is never reported answered by it.
    // A late answer to the very same bytes counts as this one's. false at
    // once, the buffer unchanged, when not opened or without an active handle.
    [[nodiscard]] bool CommandExchange(CommandBuffer& buffer);
    [[nodiscard]] bool CommandExchange(CommandBuffer& buffer, size_t& answerLength);
    // A notification an exchange read while it waited for its answer,
    // oldest first (the 64 report bytes; what did not arrive reads as 0 and
    // length says how many did), kept until the poll takes it or CloseAll
    // closes the handles. false when none is kept.
    [[nodiscard]] bool TakeNotification(std::array<uint8_t, 64>& report, size_t& length);

    // Whether this connection's mouse was seen to repeat request byte n (5,
    // 6 or 7) in its answers; until then answers are told apart by their
    // command code alone.
    [[nodiscard]] bool RepeatsByte(size_t n);

    // Receiver link query on one record's handle: 0 or 1.
    int32_t ReceiverLinkQuery(const HidDeviceRecord& record);

    // Reads one input report on the active handle (the status poll): bytes
    // read, 0 on time-out, after WakeReads, or when not opened or without a
    // handle, -1 on error.
    [[nodiscard]] int ReadInput(std::span<uint8_t> data, int timeoutMs);
    // Any thread, without the lock (the read holds it): ends the status
    // poll's read in progress, or the next one, at once.
    void WakeReads() { hid_->WakeReads(); }
    // Feature reports on the active handle; -1 when not opened or without one.
    [[nodiscard]] int SendFeature(std::span<const uint8_t> data);
    [[nodiscard]] int GetFeature(std::span<uint8_t> data);

    Clock& GetClock() { return clock_; }

private:
    const DeviceFilter* FilterOf(int32_t vendorId, int32_t productId) const;
    bool HoldsPath(const std::string& path) const;
    void AddRecord(const HidDeviceEntry& entry, HidHandle handle, int32_t mode);
    bool LinkExchange(HidHandle handle, std::array<uint8_t, 65>& report);
    // One read step of the ladder: reads until the answer to request arrives
    // or the step's time-out has passed. The answer's length, 0 for none.
    size_t ReadAnswer(HidHandle handle, const CommandBuffer& request, CommandBuffer& buffer,
                      bool& lateSame);
    void KeepNotification(std::span<const uint8_t> report);
    // Remembers the writes of a request beyond the answers read for it.
    void KeepUnanswered(const CommandBuffer& request, std::span<const uint64_t> sentAt,
                        bool answered);
    // Whether the report is the late answer of a write kept by
    // KeepUnanswered (which then no longer waits for it), and whether that
    // write sent the same bytes as current.
    enum class LateAnswer : uint8_t { None, Other, SameRequest };
    LateAnswer TakeLateAnswer(std::span<const uint8_t> report, const CommandBuffer* current);
    // Whether the report answers the request as far as anything shows: the
    // code, and every byte this mouse was seen to repeat.
    [[nodiscard]] bool Answers(std::span<const uint8_t> report, const CommandBuffer& request) const;
    // Whether no answer could tell the two requests apart.
    [[nodiscard]] bool Alike(const CommandBuffer& a, const CommandBuffer& b) const;
    // What an accepted answer shows of the mouse's repeating of bytes 5 to 7.
    void LearnRepeats(std::span<const uint8_t> report, const CommandBuffer& request);
    // Before a request's first write: takes every report waiting, and waits
    // for the late answers of earlier writes alike to it (or their time-out).
    void TakeWaiting(HidHandle handle, const CommandBuffer& request);
    // Forgets the unanswered writes whose answers are too late to come.
    void ForgetLost();
    // A report read outside any answer read: kept, or dropped as stale.
    void TakeStale(std::span<const uint8_t> report);
    // Copies the records and the active type for Find and ConnectionMode
    // (called with mutex_ held, after every change outside a Refresh).
    void Publish();

    std::shared_ptr<HidAccess> hid_;
    Clock& clock_;
    std::recursive_mutex mutex_;
    bool opened_ = false;
    std::vector<HidDeviceRecord> records_;
    std::vector<DeviceFilter> filters_;
    int32_t activeType_ = 0;
    HidHandle cachedHandle_ = nullptr;
    bool refreshing_ = false;
    bool foundUnopened_ = false;
    struct KeptReport {
        std::array<uint8_t, 64> bytes{};
        size_t length = 0;
    };
    std::deque<KeptReport> notifications_; // read by exchanges, for the poll
    struct UnansweredWrite {
        CommandBuffer request{};
        uint64_t sent_ms = 0;
    };
    std::deque<UnansweredWrite> unanswered_; // oldest first
    // Per byte 5, 6, 7: how many answers repeated it (kRepeatsLearned and
    // more: the mouse repeats it), or -1 once one did not. Forgotten with
    // the handles.
    std::array<int, 3> repeats_{};

    std::mutex viewMutex_;
    std::vector<HidDeviceRecord> view_;
    int32_t viewType_ = 0;
};

} // namespace tq
