// The command exchange: one request report, one answer, and the fixed
// ladder of retries when the answer does not come.
#include "device/DeviceLink.h"

#include <algorithm>

namespace tq {

namespace {
constexpr int kReadTimeoutMs = 1000;
constexpr size_t kAnswerBytes = 64;
} // namespace

uint8_t CommandChecksum(const CommandBuffer& request) {
    unsigned sum = 0;
    for (size_t i = 5; i < request.size(); ++i) {
        sum += request[i];
    }
    return static_cast<uint8_t>(sum);
}

namespace {

// One read of up to 1000 ms. Data replaces buffer bytes 0 to 63 (bytes an
// answer lacks read as 0; byte 64 is kept). true for an answer with 0xAA.
bool ReadAnswer(HidAccess& hid, HidHandle handle, CommandBuffer& buffer) {
    std::array<uint8_t, 65> in{};
    const int n = hid.ReadTimeout(handle, in, kReadTimeoutMs);
    if (n <= 0) {
        return false;
    }
    const size_t got = std::min(static_cast<size_t>(n), kAnswerBytes);
    std::copy_n(in.begin(), got, buffer.begin());
    std::fill(buffer.begin() + static_cast<long>(got), buffer.begin() + kAnswerBytes, 0);
    return buffer[0] == 0xAA;
}

} // namespace

bool DeviceLink::CommandExchange(CommandBuffer& buffer) {
    std::lock_guard lock(mutex_);
    HidHandle handle = opened_ ? ActiveHandle() : nullptr;
    if (handle == nullptr) {
        return false;
    }
    buffer[4] = CommandChecksum(buffer);
    // Every write sends this copy, never what a failed read left behind.
    const CommandBuffer request = buffer;
    if (hid_->Write(handle, request) <= 0) {
        clock_.SleepMs(10);
        if (hid_->Write(handle, request) <= 0) {
            return false;
        }
    }
    if (ReadAnswer(*hid_, handle, buffer)) {
        return true;
    }
    clock_.SleepMs(100);
    (void)hid_->Write(handle, request);
    if (ReadAnswer(*hid_, handle, buffer)) {
        return true;
    }
    clock_.SleepMs(1000);
    (void)hid_->Write(handle, request);
    // The answer read decides, not byte 0 alone: a request whose first byte
    // was 0xAA must not count as answered.
    return ReadAnswer(*hid_, handle, buffer);
}

} // namespace tq
