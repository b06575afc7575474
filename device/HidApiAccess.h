// The HID access layer over hidapi (the hidraw backend on Linux). Works on a
// machine without HID devices or without /dev/hidraw: enumeration is empty.
#pragma once

#include "device/HidAccess.h"

#include <memory>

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
    [[nodiscard]] int SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int GetFeatureReport(HidHandle handle, std::span<uint8_t> data) override;
    std::u16string ProductString(HidHandle handle) override;
    std::u16string ManufacturerString(HidHandle handle) override;

private:
    bool initialised_ = false;
};

// The layer the application uses by default: hidapi, traced when
// TQ2280VX_HID_TRACE names a file.
std::shared_ptr<HidAccess> CreateSystemHidAccess();

} // namespace tq
