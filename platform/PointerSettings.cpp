/*
 * Supplies the settings object that offers nothing, and converts between the page's speed steps
 * and a desktop's own scale. The two conversions undo each other up to rounding and share the step
 * counts below, so they must change together.
 */
#include "platform/PointerSettings.h"

#include <algorithm>
#include <cmath>

namespace tq {

namespace {

class NoPointerSettings final : public PointerSettings {
public:
    bool Offers(PointerSetting) const override { return false; }
    std::optional<int32_t> Speed() const override { return std::nullopt; }
    std::optional<bool> Precision() const override { return std::nullopt; }
    std::optional<int32_t> WheelLines() const override { return std::nullopt; }
    std::optional<int32_t> DoubleClickTime() const override { return std::nullopt; }
    bool SetSpeed(int32_t) override { return false; }
    bool SetPrecision(bool) override { return false; }
    bool SetWheelLines(int32_t) override { return false; }
    bool SetDoubleClickTime(int32_t) override { return false; }
};

// The sides differ because 10 is not midway between 1 and 20.
constexpr double kStepsBelow = kPointerSpeedNeutral - kPointerSpeedMin; // 9
constexpr double kStepsAbove = kPointerSpeedMax - kPointerSpeedNeutral; // 10

} // namespace

std::unique_ptr<PointerSettings> CreateNoPointerSettings() {
    return std::make_unique<NoPointerSettings>();
}

double DesktopSpeedOf(int32_t speed, double min, double max) {
    const int32_t steps =
        std::clamp(speed, kPointerSpeedMin, kPointerSpeedMax) - kPointerSpeedNeutral;
    // On a scale of -1 to 1, speed 1 gives 1 * -9 / 9 = -1, and speed 15 gives 1 * 5 / 10 = 0.5.
    return steps < 0 ? -min * steps / kStepsBelow : max * steps / kStepsAbove;
}

int32_t SpeedOfDesktop(double value, double min, double max) {
    // NaN would pass through the clamp and has no meaningful rounding.
    if (std::isnan(value))
        return kPointerSpeedNeutral;
    value = std::clamp(value, min, max);
    // On a scale of -1 to 1, -0.5 gives -4.5 steps, rounded away from zero to -5, so speed 5.
    const double steps = value < 0 ? value / -min * kStepsBelow : value / max * kStepsAbove;
    return kPointerSpeedNeutral + static_cast<int32_t>(std::lround(steps));
}

} // namespace tq
