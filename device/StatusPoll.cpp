/*
 * Turns the reports the mouse sends unasked into store values, window updates, typed emoji or a
 * queued task. Poll first empties the notifications the link set aside during other exchanges and
 * reads the device only when there were none. Both paths end in Handle, which checks the report
 * and picks the action from its event byte. The last level and rate are kept for the accessors.
 */
#include "device/StatusPoll.h"

#include "mouse/EmojiTyping.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>
#include <array>

namespace tq {

StatusPoll::StatusPoll(DeviceLink& link, DataStore& store, DeviceListener& window, TextOutput& text,
                       QueueTask queueTask)
    : link_(link), store_(store), window_(window), text_(text), queueTask_(std::move(queueTask)) {}

void StatusPoll::StoreValue(std::u16string_view key, int32_t value) {
    (void)store_.KeepConfig(window_.CurrentProfile(), key, value);
}

void StatusPoll::DpiAndRate(uint8_t level, uint8_t rate) {
    // The level is clamped before it is kept, so 9 becomes 6 and index 5 is stored and shown. An
    // unchanged level is skipped, while the rate below is stored with every such report.
    if (level != lastLevel_) {
        lastLevel_ = std::clamp<uint8_t>(level, 1, 6);
        StoreValue(ConfigKey::dpi_index, lastLevel_ - 1);
        window_.SelectDpiLevel(lastLevel_ - 1);
    }
    lastRate_ = rate;
    StoreValue(ConfigKey::report_rate, rate);
    window_.CheckReportRate(rate);
}

bool StatusPoll::Poll() {
    std::array<uint8_t, 64> report{};
    size_t length = 0;
    bool acted = false;
    bool kept = false;
    while (link_.TakeNotification(report, length)) {
        kept = true;
        // Handle stands left of the || so that it runs for each kept report, even after an earlier
        // one was acted on.
        acted = Handle(report, length) || acted;
    }
    if (kept)
        return acted;

    Clock& clock = link_.GetClock();
    const uint64_t now = clock.NowMs();
    if (now - lastPollTick_ < kPollIntervalMs)
        return false;
    // Set before the read, so a read that fails or brings nothing also uses up the interval.
    lastPollTick_ = now;

    report.fill(0);
    const int got = link_.ReadInput(std::span(report.data(), Protocol::kPollReadLength),
                                    Protocol::kReadTimeoutMs);
    if (got <= 0)
        return false;
    const size_t arrived = std::min<size_t>(static_cast<size_t>(got), Protocol::kPollReadLength);
    // Bytes past those that arrived are zeroed, so Handle sees nothing left over.
    std::fill(report.begin() + static_cast<long>(arrived), report.end(), 0);
    return Handle(report, arrived);
}

bool StatusPoll::Handle(const std::array<uint8_t, 64>& report, size_t length) {
    using namespace Protocol;
    // A notification cut before its values is dropped: a value that did not
    // arrive must not be shown or stored as 0.
    if (length <= kSecondValueByte)
        return false;
    if (report[0] != kAnswerMarker || report[1] != kNotificationCode)
        return false;
    if (report[2] == kIgnoredMarker && report[3] == kIgnoredMarker)
        return false;
    const uint8_t first = report[kFirstValueByte];
    const uint8_t second = report[kSecondValueByte];
    // Tested before the event byte, so the request counts under any event. The answer is queued as
    // a task, not sent from here.
    if (first == kAskForDpiLevel || second == kAskForDpiLevel) {
        queueTask_(DeviceTask::SendDpiLevel);
        return true;
    }
    switch (report[kEventByte]) {
    case Event::Emoji:
    case Event::Emoji2:
        (void)TypeEmoji(text_, link_.GetClock(), first);
        return true;
    case Event::Battery:
        window_.SetBatteryInfo(std::min<int32_t>(first, 100), second);
        return true;
    case Event::DpiAndRate:
        DpiAndRate(first, second);
        return true;
    case Event::LightMode: {
        const int32_t mode = std::min<int32_t>(first, 6);
        window_.SelectLightMode(mode);
        StoreValue(ConfigKey::light_mode, mode);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tq
