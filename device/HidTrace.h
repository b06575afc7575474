// The HID trace: every report written and read, and every feature report,
// appended to a file as one line each, so that a user whose mouse misbehaves
// can send what went over the wire:
//   <monotonic ms> <direction> <result> <bytes in hexadecimal>
// Directions: W written, R read, FS feature sent, FG feature received. The
// result is what the call returned (bytes, 0 for a read that timed out, -1
// for an error); a write lists the bytes offered, a read the bytes returned.
#pragma once

#include "device/HidAccess.h"
#include "platform/Clock.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace tq {

// The variable that names the trace file.
inline constexpr const char* kHidTraceVariable = "TQ2280VX_HID_TRACE";

class HidTrace final : public HidAccess {
public:
    // Appends to the file at path; Ok() is false when it cannot be opened.
    HidTrace(std::shared_ptr<HidAccess> inner, Clock& clock, const std::string& path);
    ~HidTrace() override;
    HidTrace(const HidTrace&) = delete;
    HidTrace& operator=(const HidTrace&) = delete;

    bool Ok() const { return file_ != nullptr; }

    std::vector<HidDeviceEntry> Enumerate() override;
    [[nodiscard]] HidHandle Open(const std::string& path) override;
    void Close(HidHandle handle) override;
    [[nodiscard]] int Write(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int ReadTimeout(HidHandle handle, std::span<uint8_t> data,
                                  int timeoutMs) override;
    [[nodiscard]] int ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data,
                                          int timeoutMs) override;
    void WakeReads() override { inner_->WakeReads(); }
    [[nodiscard]] int SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) override;
    [[nodiscard]] int GetFeatureReport(HidHandle handle, std::span<uint8_t> data) override;
    std::u16string ProductString(HidHandle handle) override;
    std::u16string ManufacturerString(HidHandle handle) override;

private:
    void Line(const char* direction, int result, std::span<const uint8_t> bytes);

    std::shared_ptr<HidAccess> inner_;
    Clock& clock_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

// inner itself when the variable is unset or empty or the file cannot be
// opened; otherwise inner wrapped in a trace.
std::shared_ptr<HidAccess> WithHidTraceFromEnvironment(std::shared_ptr<HidAccess> inner,
                                                       Clock& clock);

} // namespace tq
