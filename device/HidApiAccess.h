// The HID access layer over hidapi (the hidraw backend on Linux). Works on a
// machine without HID devices or without /dev/hidraw: enumeration is empty.
#pragma once

#include "device/HidAccess.h"

#include <map>
#include <memory>
#include <mutex>

namespace tq {

class HidApiAccess final : public HidAccess {
public:
    HidApiAccess();           // hid_init (shared by every instance of the process)
    ~HidApiAccess() override; // hid_exit after the last instance

    HidApiAccess(const HidApiAccess&) = delete;
    HidApiAccess& operator=(const HidApiAccess&) = delete;

    std::vector<HidDeviceEntry> Enumerate() override;
    [[nodiscard]] HidHandle Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    [[nodiscard]] int Write(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int ReadTimeout(HidHandle handle, std::span<uint8_t> data,
                                  int timeoutMs) override;
    // hidapi's read cannot be interrupted, so the wakeable read waits in
    // poll() on a second descriptor of the same hidraw node (the kernel hands
    // every report to each open descriptor) and on an eventfd that WakeReads
    // signals; the report itself is still read through the handle. Where the
    // node cannot be opened twice it reads in short slices instead.
    [[nodiscard]] int ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data,
                                          int timeoutMs) override;
    void WakeReads() override;
    [[nodiscard]] int SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int GetFeatureReport(HidHandle handle, std::span<uint8_t> data) override;
    std::u16string ProductString(HidHandle handle) override;
    std::u16string ManufacturerString(HidHandle handle) override;

private:
    [[nodiscard]] int WatchOf(HidHandle handle);
    [[nodiscard]] bool TakeWake();
    [[nodiscard]] int SlicedRead(HidHandle handle, std::span<uint8_t> data, int timeoutMs);

    bool initialised_ = false;
    int wakeFd_ = -1; // eventfd: its count is the wake asked and not yet taken
    std::mutex watchMutex_;
    std::map<HidHandle, int> watch_; // the second descriptor of each handle
};

// The layer the application uses by default: hidapi, traced when
// TQ2280VX_HID_TRACE names a file.
std::shared_ptr<HidAccess> CreateSystemHidAccess();

} // namespace tq
