// The desktop's own pointer settings, as the settings page shows and changes
// them: pointer speed, enhanced precision (pointer acceleration), wheel
// scroll lines and double-click time. Each desktop keeps them its own way,
// and some keep only a few; a setting the desktop does not offer reads as
// nothing and cannot be changed, so the page can say so instead of
// pretending.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace tq {

enum class PointerSetting { Speed, Precision, WheelLines, DoubleClick };

// Pointer speed as the page counts it: 1 (slowest) to 20, 10 the desktop's
// neutral speed.
inline constexpr int32_t kPointerSpeedMin = 1;
inline constexpr int32_t kPointerSpeedNeutral = 10;
inline constexpr int32_t kPointerSpeedMax = 20;
// Wheel lines meaning one page per notch.
inline constexpr int32_t kWheelScrollPage = -1;

// Every operation runs on the thread that made the object.
class PointerSettings {
public:
    virtual ~PointerSettings() = default;

    // True when the desktop keeps the setting and lets the user change it.
    [[nodiscard]] virtual bool Offers(PointerSetting setting) const = 0;

    // nullopt when not offered (or unreadable just now).
    [[nodiscard]] virtual std::optional<int32_t> Speed() const = 0;
    [[nodiscard]] virtual std::optional<bool> Precision() const = 0;
    // Lines per notch, or kWheelScrollPage.
    [[nodiscard]] virtual std::optional<int32_t> WheelLines() const = 0;
    // Milliseconds.
    [[nodiscard]] virtual std::optional<int32_t> DoubleClickTime() const = 0;

    // False when not offered or refused; the desktop keeps its value then.
    virtual bool SetSpeed(int32_t speed) = 0;
    virtual bool SetPrecision(bool on) = 0;
    virtual bool SetWheelLines(int32_t lines) = 0;
    virtual bool SetDoubleClickTime(int32_t milliseconds) = 0;
};

// A desktop that offers none of the settings.
std::unique_ptr<PointerSettings> CreateNoPointerSettings();

// Speed 1 to 20 on a desktop scale from min to max whose neutral value is 0
// (min < 0 < max): 1 is min, 10 is 0, 20 is max, linear on either side.
// Out-of-range input is clamped.
double DesktopSpeedOf(int32_t speed, double min, double max);
// The nearest speed 1 to 20 of a desktop value.
int32_t SpeedOfDesktop(double value, double min, double max);

} // namespace tq
