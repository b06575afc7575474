// The device commands' view of the tool: it keeps what the commands report
// (battery, versions) for the output and addresses the profile the tool
// works on. Nothing is shown while the commands run.
#pragma once

#include "device/DeviceListener.h"

#include <string>

namespace tq {

class ConsoleWindow final : public DeviceListener {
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
    void RefreshKeyPage() override {}
    void RefreshMacroList() override {}
    void RefreshPerformancePage() override {}
};

} // namespace tq
