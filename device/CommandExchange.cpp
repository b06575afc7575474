// The command exchange: one request report, one answer, and the fixed
// ladder of retries when the answer does not come.
#include "device/DeviceLink.h"

#include <algorithm>

namespace tq {

namespace {
// Notifications kept while exchanges run; the oldest go first beyond this.
constexpr size_t kKeptNotifications = 64;
// Unanswered writes whose answers may still come; a write older than the
// time-out, or beyond the count, is taken as lost for good.
constexpr size_t kKeptUnanswered = 32;
constexpr uint64_t kLateAnswerMs = 5000;
} // namespace

void DeviceLink::KeepUnanswered(const CommandBuffer& request, std::span<const uint64_t> sentAt,
                                bool answered) {
    // The mouse answers in order, so the answer read belongs to the first
    // write; the later ones may still be answered.
    for (size_t i = answered ? 1 : 0; i < sentAt.size(); ++i) {
        if (unanswered_.size() == kKeptUnanswered)
            unanswered_.pop_front();
        unanswered_.push_back({request, sentAt[i]});
    }
}

DeviceLink::LateAnswer DeviceLink::TakeLateAnswer(std::span<const uint8_t> report,
                                                  const CommandBuffer* current) {
    const uint64_t now = clock_.NowMs();
    while (!unanswered_.empty() && now - unanswered_.front().sent_ms > kLateAnswerMs)
        unanswered_.pop_front();
    if (report.size() < 2 || report[0] != Protocol::kAnswerMarker ||
        report[1] == Protocol::kNotificationCode)
        return LateAnswer::None;
    const auto it = std::find_if(unanswered_.begin(), unanswered_.end(), [&](const auto& write) {
        return EchoesHeader(report, write.request);
    });
    if (it == unanswered_.end())
        return LateAnswer::None;
    const bool same = current != nullptr && it->request == *current;
    unanswered_.erase(it);
    return same ? LateAnswer::SameRequest : LateAnswer::Other;
}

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
// would make a lost request look answered. A late answer that echoes the
// same header as this request's (the same command to the same slot, with
// other data) cannot be told from this one's: it is taken as the late one,
// and this request waits for an answer of its own. A late answer to the
// very same bytes is as good as this request's own (lateSame then says so).
size_t DeviceLink::ReadAnswer(HidHandle handle, const CommandBuffer& request, CommandBuffer& buffer,
                              bool& lateSame) {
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
            const LateAnswer late = TakeLateAnswer(report, &request);
            if (late == LateAnswer::SameRequest ||
                (late == LateAnswer::None && EchoesHeader(report, request))) {
                lateSame = late == LateAnswer::SameRequest;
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
    std::array<uint64_t, 3> sentAt{}; // when the writes the mouse took went out
    size_t sent = 0;
    bool lateSame = false; // answered by the late answer of an earlier write of these bytes
    auto write = [&] {
        const uint64_t at = clock_.NowMs();
        const bool written = hid_->Write(handle, request) > 0;
        if (written)
            sentAt[sent++] = at;
        return written;
    };
    if (!write()) {
        clock_.SleepMs(10);
        if (!write()) {
            return false;
        }
    }
    answerLength = ReadAnswer(handle, request, buffer, lateSame);
    if (answerLength == 0) {
        clock_.SleepMs(100);
        (void)write();
        answerLength = ReadAnswer(handle, request, buffer, lateSame);
    }
    if (answerLength == 0) {
        clock_.SleepMs(1000);
        (void)write();
        answerLength = ReadAnswer(handle, request, buffer, lateSame);
    }
    KeepUnanswered(request, std::span(sentAt).first(sent), answerLength > 0 && !lateSame);
    return answerLength > 0;
}

} // namespace tq
