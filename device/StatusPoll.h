// The status poll: between tasks the device worker reads one input report
// and acts on the notifications the mouse sends on its own (battery, DPI
// level and report rate changed on the mouse, light mode, emoji buttons, a
// request for the active DPI level).
#pragma once

#include "device/DeviceLink.h"
#include "device/DeviceWindow.h"

#include <cstdint>
#include <functional>

namespace tq {

class DataStore;
class TextOutput;

inline constexpr uint64_t kPollIntervalMs = 200;
inline constexpr int kPollTimeoutMs = 1000;
inline constexpr size_t kPollReadLength = 21;

// Event codes of a notification (byte 8).
namespace Notification {
inline constexpr uint8_t DpiAndRate = 0x10;
inline constexpr uint8_t LightMode = 0x11;
inline constexpr uint8_t Emoji = 0x50;
inline constexpr uint8_t Emoji2 = 0x60;
inline constexpr uint8_t Battery = 0xD0;
} // namespace Notification

// DeviceTask the poll queues when the mouse asks for the active DPI level.
inline constexpr int32_t kTaskSendDpiLevel = 10;

class StatusPoll {
public:
    using QueueTask = std::function<void(int32_t task)>;

    StatusPoll(DeviceLink& link, DataStore& store, DeviceWindow& window, TextOutput& text,
               QueueTask queueTask);

    // One poll; does nothing within 200 ms of the previous one. True when a
    // notification was acted on.
    bool Poll();

    [[nodiscard]] uint8_t LastLevel() const { return lastLevel_; }
    [[nodiscard]] uint8_t LastRate() const { return lastRate_; }

private:
    void DpiAndRate(uint8_t level, uint8_t rate);
    void StoreValue(std::u16string_view key, int32_t value);

    DeviceLink& link_;
    DataStore& store_;
    DeviceWindow& window_;
    TextOutput& text_;
    QueueTask queueTask_;
    uint64_t lastPollTick_ = 0;
    uint8_t lastLevel_ = 0; // 0 until the first notification
    uint8_t lastRate_ = 0;
};

} // namespace tq
