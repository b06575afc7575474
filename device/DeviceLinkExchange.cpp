// The command exchange: one request report, one answer, and the fixed
// ladder of retries when the answer does not come.
#include "device/DeviceLink.h"

#include <algorithm>

namespace tq {

namespace {
// Notifications kept while exchanges run; the oldest go first beyond this.
constexpr size_t kKeptNotifications = 64;
// Unanswered writes whose answers may still come; a write older than the
// time-out (two read time-outs), or beyond the count, is taken as lost for
// good.
constexpr size_t kKeptUnanswered = 32;
constexpr uint64_t kLateAnswerMs = 2000;
// Answers that repeated a request byte before it is trusted to tell
// answers apart: bytes of no meaning match now and then.
constexpr int kRepeatsLearned = 3;

bool IsAnswer(std::span<const uint8_t> report) {
    return report.size() >= 2 && report[0] == Protocol::kAnswerMarker &&
           report[1] != Protocol::kNotificationCode;
}
} // namespace

bool DeviceLink::RepeatsByte(size_t n) {
    std::lock_guard lock(mutex_);
    const auto at = std::find(kRepeatableBytes.begin(), kRepeatableBytes.end(), n);
    return at != kRepeatableBytes.end() &&
           repeats_[static_cast<size_t>(at - kRepeatableBytes.begin())] >= kRepeatsLearned;
}

bool DeviceLink::Answers(std::span<const uint8_t> report, const CommandBuffer& request) const {
    if (!IsAnswer(report) || report[1] != RequestCode(request))
        return false;
    for (size_t i = 0; i < kRepeatableBytes.size(); ++i) {
        const size_t n = kRepeatableBytes[i];
        // What did not arrive of a repeated byte cannot say whose answer it is.
        if (repeats_[i] >= kRepeatsLearned && (n >= report.size() || report[n] != request[n + 1]))
            return false;
    }
    return true;
}

bool DeviceLink::Alike(const CommandBuffer& a, const CommandBuffer& b) const {
    if (RequestCode(a) != RequestCode(b))
        return false;
    for (size_t i = 0; i < kRepeatableBytes.size(); ++i) {
        const size_t n = kRepeatableBytes[i] + 1;
        if (repeats_[i] >= kRepeatsLearned && a[n] != b[n])
            return false;
    }
    return true;
}

void DeviceLink::LearnRepeats(std::span<const uint8_t> report, const CommandBuffer& request) {
    for (size_t i = 0; i < kRepeatableBytes.size(); ++i) {
        const size_t n = kRepeatableBytes[i];
        if (request[n + 1] == 0 || n >= report.size() || repeats_[i] < 0 ||
            repeats_[i] >= kRepeatsLearned)
            continue; // a zero shows nothing; a cut answer neither
        repeats_[i] = report[n] == request[n + 1] ? repeats_[i] + 1 : -1;
    }
}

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

void DeviceLink::ForgetLost() {
    const uint64_t now = clock_.NowMs();
    // At its time-out a write is lost: the wait before the next write ends
    // there, and what comes with that write's code afterwards is its own.
    while (!unanswered_.empty() && now - unanswered_.front().sent_ms >= kLateAnswerMs)
        unanswered_.pop_front();
}

DeviceLink::LateAnswer DeviceLink::TakeLateAnswer(std::span<const uint8_t> report,
                                                  const CommandBuffer* current) {
    ForgetLost();
    const auto it = std::find_if(unanswered_.begin(), unanswered_.end(),
                                 [&](const auto& write) { return Answers(report, write.request); });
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

void DeviceLink::TakeStale(std::span<const uint8_t> report) {
    if (report.size() >= 2 && report[0] == Protocol::kAnswerMarker &&
        report[1] == Protocol::kNotificationCode)
        KeepNotification(report);
    else
        (void)TakeLateAnswer(report, nullptr);
}

// A late answer that comes after the write could pass for this request's
// own when nothing in it tells the two apart; waiting for it here (it comes
// soon when the mouse was only slow) costs time only after an exchange that
// needed its ladder. Nothing waits when the mouse repeats what differs, or
// the earlier write sent the very same bytes (its answer is as good).
void DeviceLink::TakeWaiting(HidHandle handle, const CommandBuffer& request) {
    for (;;) {
        ForgetLost();
        const uint64_t now = clock_.NowMs();
        uint64_t until = now;
        for (const UnansweredWrite& write : unanswered_) {
            if (write.request != request && Alike(write.request, request))
                until = std::max(until, write.sent_ms + kLateAnswerMs);
        }
        std::array<uint8_t, Protocol::kReportBytes> in{};
        const int n = hid_->ReadTimeout(handle, in, static_cast<int>(until - now));
        // A time-out covers every late answer awaited; a failed handle fails
        // the write too.
        if (n <= 0)
            return;
        TakeStale(std::span(in).first(std::min(static_cast<size_t>(n), Protocol::kAnswerBytes)));
    }
}

// Byte 0 alone does not make an answer: every notification and a late
// answer to an earlier request begin with 0xAA too, and taking one of those
// would make a lost request look answered. The answer carries the request's
// code; a late answer of an earlier write that nothing tells from this
// one's is awaited before the write (TakeWaiting), so what comes here with
// this code is this request's, or the late answer to the very same bytes
// (lateSame then says so).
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
        if (IsAnswer(report)) {
            const LateAnswer late = TakeLateAnswer(report, &request);
            if (late == LateAnswer::SameRequest ||
                (late == LateAnswer::None && Answers(report, request))) {
                lateSame = late == LateAnswer::SameRequest;
                if (!lateSame)
                    LearnRepeats(report, request);
                std::copy(report.begin(), report.end(), buffer.begin());
                std::fill(buffer.begin() + static_cast<long>(got),
                          buffer.begin() + Protocol::kAnswerBytes, 0);
                return got;
            }
        } else {
            TakeStale(report);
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
    TakeWaiting(handle, buffer);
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
