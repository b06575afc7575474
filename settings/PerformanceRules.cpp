#include "settings/PerformanceRules.h"

#include <algorithm>

namespace tq {

int32_t CommittedDpi(int32_t typed) {
    const int32_t v = std::clamp(typed, kEntryDpiMin, kEntryDpiMax);
    const int32_t rest = v % 100;
    return rest < 50 ? v - rest : v - rest + 100;
}

int32_t TypingDpi(int32_t typed) {
    return std::min(typed, kEntryDpiMax);
}

// A position below 2 would store a level below 200 (0 at the left end),
// which the mouse cannot take: it is held at 200 as a typed value is.
SliderDpi SliderValue(int32_t position) {
    const int32_t p = std::clamp(position, kEntryDpiMin / 100, kEntryDpiMax / 100);
    return {p, p * 100};
}

int32_t ActiveLevel(int32_t dpiIndex) {
    return dpiIndex >= 0 && dpiIndex < kDpiLevels ? dpiIndex : 0;
}

int32_t SensorFlag(bool first, bool second, bool third) {
    return (first ? kSensorBits[0] : 0) + (second ? kSensorBits[1] : 0) +
           (third ? kSensorBits[2] : 0);
}

bool HasSensorBit(int32_t sensorFlag, int option) {
    return option >= 0 && option < 3 &&
           (sensorFlag & kSensorBits[static_cast<size_t>(option)]) != 0;
}

} // namespace tq
