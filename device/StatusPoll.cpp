#include "device/StatusPoll.h"

#include "buttons/TextOutput.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"

#include <algorithm>
#include <array>

namespace tq {

StatusPoll::StatusPoll(DeviceLink& link, DataStore& store, DeviceWindow& window, TextOutput& text,
                       QueueTask queueTask)
    : link_(link), store_(store), window_(window), text_(text), queueTask_(std::move(queueTask)) {}

void StatusPoll::StoreValue(std::u16string_view key, int32_t value) {
    store_.SetConfig(window_.CurrentProfile(), key, Format(u"%d", value));
}

void StatusPoll::DpiAndRate(uint8_t level, uint8_t rate) {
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
    Clock& clock = link_.GetClock();
    const uint64_t now = clock.NowMs();
    if (now - lastPollTick_ < kPollIntervalMs)
        return false;
    lastPollTick_ = now;

    std::array<uint8_t, 65> report{};
    const int got = link_.ReadInput(std::span(report.data(), kPollReadLength), kPollTimeoutMs);
    // Whatever did not arrive reads as 0.
    const size_t arrived = got > 0 ? std::min(static_cast<size_t>(got), kPollReadLength) : 0;
    std::fill(report.begin() + static_cast<long>(arrived), report.end(), 0);

    if (report[0] != 0xAA || report[1] != 0xFA)
        return false;
    if (report[2] == 0x38 && report[3] == 0x38)
        return false;
    if (report[9] == 0xFF || report[10] == 0xFF) {
        queueTask_(kTaskSendDpiLevel);
        return true;
    }
    switch (report[8]) {
    case Notification::Emoji:
    case Notification::Emoji2:
        (void)TypeEmoji(text_, clock, report[9]);
        return true;
    case Notification::Battery:
        window_.SetBatteryInfo(std::min<int32_t>(report[9], 100), report[10]);
        return true;
    case Notification::DpiAndRate:
        DpiAndRate(report[9], report[10]);
        return true;
    case Notification::LightMode: {
        const int32_t mode = std::min<int32_t>(report[9], 6);
        window_.SelectLightMode(mode);
        StoreValue(ConfigKey::light_mode, mode);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tq
