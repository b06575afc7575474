// The one seam between the program and HID hardware. DeviceLink and the
// device commands reach the mouse only through this interface; the hidapi
// implementation talks to real devices, the simulated mouse stands in for one
// in tests and in the --simulate mode. Nothing above this layer knows which.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// hidapi's bus types, by the same numbers.
enum class HidBusType : uint8_t { Unknown = 0, Usb = 1, Bluetooth = 2, I2c = 3, Spi = 4 };

// One entry of an enumeration: one top-level collection of one interface.
// On Linux several entries (collections) may share one path.
struct HidDeviceEntry {
    std::string path; // as the system gives it (a hidraw node on Linux)
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
    uint16_t release_number = 0;
    uint16_t usage_page = 0;
    uint16_t usage = 0;
    HidBusType bus_type = HidBusType::Unknown;
};

// The mouse's configuration collection, and the receiver-style one.
[[nodiscard]] inline bool IsConfigurationCollection(const HidDeviceEntry& e) {
    return e.usage_page == 0xFF01 && e.usage == 0x10;
}
[[nodiscard]] inline bool IsReceiverCollection(const HidDeviceEntry& e) {
    return e.usage_page == 0xFF0A && e.usage == 0x01;
}

// The HID-over-GATT service in a Bluetooth interface path.
inline constexpr std::u16string_view kHidOverGattService = u"00001812-0000-1000-8000-00805F9B34FB";

// An opened interface. Opaque: each implementation hands out its own
// pointers; no code outside the implementation dereferences one.
struct HidDevice;
using HidHandle = HidDevice*;

class HidAccess {
public:
    virtual ~HidAccess() = default;

    // Every HID interface present, in the system's order (empty when HID
    // access is unavailable).
    virtual std::vector<HidDeviceEntry> Enumerate() = 0;
    // nullptr when the path cannot be opened.
    [[nodiscard]] virtual HidHandle Open(const std::string& path) = 0;
    // Closes and forgets the handle; a pending read is cancelled.
    virtual void Close(HidHandle handle) = 0;

    // Output report; data[0] is the report identifier (0 for the mouse).
    // Bytes written, or -1.
    [[nodiscard]] virtual int Write(HidHandle handle, std::span<const uint8_t> data) = 0;
    // One input report of at most data.size() bytes. Bytes read, 0 when
    // nothing arrived within timeoutMs, -1 on error. A zero report
    // identifier is not returned: a 64-byte report arrives as 64 bytes.
    [[nodiscard]] virtual int ReadTimeout(HidHandle handle, std::span<uint8_t> data,
                                          int timeoutMs) = 0;
    // A read that WakeReads() ends early (the status poll's: a queued task or
    // a stop must not wait for its time-out). As ReadTimeout, but 0 at once
    // when a wake was asked since the last wakeable read returned; the wake
    // is kept until such a read takes it, so one asked just before the read
    // begins is not lost. Other reads never see it. Without a wake of its
    // own an implementation reads as ReadTimeout does.
    [[nodiscard]] virtual int ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data,
                                                  int timeoutMs) {
        return ReadTimeout(handle, data, timeoutMs);
    }
    // Any thread: ends the wakeable read in progress, or the next one.
    virtual void WakeReads() {}
    // Feature reports; data[0] is the report identifier. Bytes sent or
    // received (the identifier included), or -1.
    [[nodiscard]] virtual int SendFeatureReport(HidHandle handle,
                                                std::span<const uint8_t> data) = 0;
    [[nodiscard]] virtual int GetFeatureReport(HidHandle handle, std::span<uint8_t> data) = 0;

    // Device strings; empty when the device has none or the read fails.
    virtual std::u16string ProductString(HidHandle handle) = 0;
    virtual std::u16string ManufacturerString(HidHandle handle) = 0;
};

} // namespace tq
