// The value rules of the performance settings, apart from any control: what
// a typed or dragged DPI value becomes, the sensor option bits and the defaults a reset of the DPI
// levels writes.
#pragma once
#include "store/ConfigTable.h"

#include <array>
#include <cstdint>

namespace tq {

inline constexpr int32_t kDpiLevels = 6;

// A committed DPI value: at least 200, to the nearest hundred with halves
// up, and at most 12800.
[[nodiscard]] int32_t CommittedDpi(int32_t typed);
// While a value is typed: limited to 12800 and nothing else (a value is
// typed one digit at a time, so its lower bound comes with the commit).
[[nodiscard]] int32_t TypingDpi(int32_t typed);

// A slider position (hundreds) and the value it stands for.
struct SliderDpi {
    int32_t position = 0;
    int32_t value = 0;
};
// The slider's value, kept between 200 and 12800; position is where the
// knob belongs for it.
[[nodiscard]] SliderDpi SliderValue(int32_t position);

// The level (0 to 5) that dpi_index names; anything else is level 0.
[[nodiscard]] int32_t ActiveLevel(int32_t dpiIndex);

// The three sensor options and their bit values in sensor_flag.
inline constexpr std::array<int32_t, 3> kSensorBits = {4, 8, 16};
[[nodiscard]] int32_t SensorFlag(bool first, bool second, bool third);
[[nodiscard]] bool HasSensorBit(int32_t sensorFlag, int option);

// The values and indicator colours of the six levels after a reset.
inline constexpr std::array<int32_t, kDpiLevels> kDefaultDpiValues = {800,  1200, 2400,
                                                                      3600, 6400, 10000};
inline constexpr std::array<uint32_t, kDpiLevels> kDefaultDpiColors = {255,     65280, 16711680,
                                                                       8388736, 65535, 16776960};

} // namespace tq
