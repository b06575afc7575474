// The command exchange: one request report, one answer, and the fixed
// ladder of retries when the answer does not come.
#include "device/DeviceLink.h"

#include <algorithm>

namespace tq {

namespace {
// Notifications kept while exchanges run; the oldest go first beyond this.
constexpr size_t kKeptNotifications = 64;
} // namespace

void DeviceLink::KeepNotification(std::span<const uint8_t> report) {
    KeptReport kept;
    kept.length = std::min(report.size(), kept.bytes.size());
    std::copy_n(report.begin(), kept.length, kept.bytes.begin());
    if (notifications_.size() == kKeptNotifications)
        notifications_.pop_front();
    notifications_.push_back(kept);
}

bool DeviceLink::TakeNotification(std::array<uint8_t, 64>& report, size_t& length) {
    std::lock_guard lock(mutex_);
    if (notifications_.empty())
        return false;
    report = notifications_.front().bytes;
    length = notifications_.front().length;
    notifications_.pop_front();
    return true;
}

// Byte 0 alone does not make an answer: every notification and a late
// answer to an earlier request begin with 0xAA too, and taking one of those
// would make a lost request look answered.
size_t DeviceLink::ReadAnswer(HidHandle handle, uint8_t code, CommandBuffer& buffer) {
    const uint64_t deadline = clock_.NowMs() + Protocol::kReadTimeoutMs;
    int timeout = Protocol::kReadTimeoutMs;
    for (;;) {
        std::array<uint8_t, Protocol::kReportBytes> in{};
        const int n = hid_->ReadTimeout(handle, in, timeout);
        if (n <= 0)
            return 0;
        const size_t got = std::min(static_cast<size_t>(n), Protocol::kAnswerBytes);
        const auto report = std::span(in).first(got);
        if (got >= 2 && in[0] == Protocol::kAnswerMarker) {
            if (in[1] == code) {
                std::copy(report.begin(), report.end(), buffer.begin());
                std::fill(buffer.begin() + static_cast<long>(got),
                          buffer.begin() + Protocol::kAnswerBytes, 0);
                return got;
            }
            if (in[1] == Protocol::kNotificationCode)
                KeepNotification(report);
        }
        const uint64_t now = clock_.NowMs();
        if (now >= deadline)
            return 0;
        timeout = static_cast<int>(deadline - now);
    }
}

bool DeviceLink::CommandExchange(CommandBuffer& buffer) {
    size_t length = 0;
    return CommandExchange(buffer, length);
}

bool DeviceLink::CommandExchange(CommandBuffer& buffer, size_t& answerLength) {
    answerLength = 0;
    std::lock_guard lock(mutex_);
    HidHandle handle = opened_ ? ActiveHandle() : nullptr;
    if (handle == nullptr) {
        return false;
    }
    buffer[4] = CommandChecksum(buffer);
    // Every write sends this copy, never what a read left behind.
    const CommandBuffer request = buffer;
    const uint8_t code = RequestCode(request);
    if (hid_->Write(handle, request) <= 0) {
        clock_.SleepMs(10);
        if (hid_->Write(handle, request) <= 0) {
            return false;
        }
    }
    answerLength = ReadAnswer(handle, code, buffer);
    if (answerLength > 0) {
        return true;
    }
    clock_.SleepMs(100);
    (void)hid_->Write(handle, request);
    answerLength = ReadAnswer(handle, code, buffer);
    if (answerLength > 0) {
        return true;
    }
    clock_.SleepMs(1000);
    (void)hid_->Write(handle, request);
    answerLength = ReadAnswer(handle, code, buffer);
    return answerLength > 0;
}

} // namespace tq
