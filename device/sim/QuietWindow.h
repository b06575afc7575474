// A device window that shows nothing, for driving the device commands
// without a window: benchmarks, fuzz targets and tests that only look at the
// store or the wire. Profile 1 is the current one.
#pragma once

#include "device/DeviceListener.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class QuietWindow final : public DeviceListener {
public:
    int32_t CurrentProfile() const override { return 1; }
    void SetBatteryInfo(int32_t, int32_t) override {}
    void SetVersionLabel(int, std::u16string_view) override {}
    void SelectLightMode(int32_t) override {}
    void SelectDpiLevel(int32_t) override {}
    void CheckReportRate(int32_t) override {}
    void RefreshProfileList() override {}
    void RefreshKeyPage() override {}
    void RefreshMacroList() override {}
    void RefreshPerformancePage() override {}
};

} // namespace tq
