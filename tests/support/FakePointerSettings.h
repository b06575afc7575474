// Pointer settings held in memory, for tests of what the settings page shows
// and asks of the desktop. Every change it is asked for is logged, taken or
// not, so a test sees what reached the desktop.
#pragma once
#include "platform/PointerSettings.h"
#include <set>
#include <utility>
#include <vector>

namespace tq::test {

class FakePointerSettings : public PointerSettings {
public:
    // Offers every setting unless told otherwise.
    FakePointerSettings() = default;
    explicit FakePointerSettings(std::set<PointerSetting> offered) : offered_(std::move(offered)) {}

    int32_t speed = 10;
    bool precision = true;
    int32_t wheelLines = 3;
    int32_t doubleClick = 550;
    // (setting, value) of every Set call that was offered, in order.
    std::vector<std::pair<PointerSetting, int32_t>> writes;

    bool Offers(PointerSetting setting) const override { return offered_.contains(setting); }
    std::optional<int32_t> Speed() const override { return Read(PointerSetting::Speed, speed); }
    std::optional<bool> Precision() const override {
        if (!Offers(PointerSetting::Precision))
            return std::nullopt;
        return precision;
    }
    std::optional<int32_t> WheelLines() const override {
        return Read(PointerSetting::WheelLines, wheelLines);
    }
    std::optional<int32_t> DoubleClickTime() const override {
        return Read(PointerSetting::DoubleClick, doubleClick);
    }
    bool SetSpeed(int32_t value) override { return Write(PointerSetting::Speed, speed, value); }
    bool SetPrecision(bool on) override {
        int32_t value = precision ? 1 : 0;
        const bool done = Write(PointerSetting::Precision, value, on ? 1 : 0);
        precision = value != 0;
        return done;
    }
    bool SetWheelLines(int32_t value) override {
        return Write(PointerSetting::WheelLines, wheelLines, value);
    }
    bool SetDoubleClickTime(int32_t value) override {
        return Write(PointerSetting::DoubleClick, doubleClick, value);
    }

private:
    std::optional<int32_t> Read(PointerSetting setting, int32_t value) const {
        if (!Offers(setting))
            return std::nullopt;
        return value;
    }
    bool Write(PointerSetting setting, int32_t& field, int32_t value) {
        if (!Offers(setting))
            return false;
        writes.emplace_back(setting, value);
        field = value;
        return true;
    }

    std::set<PointerSetting> offered_{PointerSetting::Speed, PointerSetting::Precision,
                                      PointerSetting::WheelLines, PointerSetting::DoubleClick};
};

} // namespace tq::test
