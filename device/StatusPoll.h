// The status poll: between tasks the device worker reads one input report
// and acts on the notifications the mouse sends on its own (battery, DPI
// level and report rate changed on the mouse, light mode, emoji buttons, a
// request for the active DPI level).
#pragma once

#include "device/DeviceLink.h"
#include "device/DeviceListener.h"
#include "platform/DeviceTask.h"

#include <array>
#include <cstdint>
#include <functional>

namespace tq {

class DataStore;
class TextOutput;

inline constexpr uint64_t kPollIntervalMs = 200;

class StatusPoll {
public:
    using QueueTask = std::function<void(DeviceTask task)>;

    StatusPoll(DeviceLink& link, DataStore& store, DeviceListener& window, TextOutput& text,
               QueueTask queueTask);

    // One poll. Notifications that command exchanges read while they waited
    // are acted on first, without a read; otherwise it does nothing within
    // 200 ms of the previous poll, and reads one report (a read that
    // DeviceLink::WakeReads ends at once). True when a notification was
    // acted on.
    bool Poll();

    [[nodiscard]] uint8_t LastLevel() const { return lastLevel_; }
    [[nodiscard]] uint8_t LastRate() const { return lastRate_; }

private:
    // Acts on one report of which length bytes arrived (a notification, or
    // anything else, which is dropped).
    bool Handle(const std::array<uint8_t, 64>& report, size_t length);
    void DpiAndRate(uint8_t level, uint8_t rate);
    void StoreValue(std::u16string_view key, int32_t value);

    DeviceLink& link_;
    DataStore& store_;
    DeviceListener& window_;
    TextOutput& text_;
    QueueTask queueTask_;
    uint64_t lastPollTick_ = 0;
    uint8_t lastLevel_ = 0; // 0 until the first notification
    uint8_t lastRate_ = 0;
};

} // namespace tq
