// A device listener that shows nothing: for driving the device commands
// without a window (the command-line tool, benchmarks, fuzz targets and
// tests that only look at the store or the wire). It keeps what the commands
// report (battery, versions) for whoever prints it, and addresses the
// profile it is told, profile 1 unless set.
#pragma once

#include "device/DeviceListener.h"

#include <string>

namespace tq {

class QuietListener final : public DeviceListener {
public:
    int32_t profile = 1;
    int32_t batteryLevel = -1; // -1: not read
    int32_t batteryState = 0;  // 1 charging
    std::u16string versions[2] = {u"", u""};

    int32_t CurrentProfile() const override { return profile; }
    void SetBatteryInfo(int32_t level, int32_t state) override {
        batteryLevel = level;
        batteryState = state;
    }
    void SetVersionLabel(int index, std::u16string_view text) override {
        if (index == 0 || index == 1)
            versions[index] = std::u16string(text);
    }
    void SelectLightMode(int32_t) override {}
    void SelectDpiLevel(int32_t) override {}
    void CheckReportRate(int32_t) override {}
    void RefreshProfileList() override {}
    void BindingsChanged(int32_t) override {}
    void SettingsChanged(int32_t) override {}
    void MacrosChanged() override {}
};

} // namespace tq
