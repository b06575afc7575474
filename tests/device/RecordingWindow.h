// A DeviceListener that records every call, for the device command and status
// poll tests.
#pragma once

#include "device/DeviceListener.h"

#include <string>
#include <vector>

namespace tq {

// Stands in for the program's window behind DeviceListener and keeps what the device code reports.
// Most callbacks append their arguments to public vectors in call order, so a test can compare
// whole sequences and see repeated calls. Nothing here is cleared, so a test interested in later
// calls alone has to empty the lists itself.
class RecordingWindow final : public DeviceListener {
public:
    int32_t profile = 1;
    std::vector<std::pair<int32_t, int32_t>> battery; // level, state
    // The newest text per index replaces the older one. SetVersionLabel does not check its index,
    // which must be 0 or 1.
    std::u16string versionLabel[2];
    // Shows a repeated set with the same text, which versionLabel alone would hide.
    int versionLabelSets = 0;
    std::vector<int32_t> selectedLightModes;
    std::vector<int32_t> selectedDpiLevels;
    std::vector<int32_t> checkedRates;
    // "profiles", "bindings 1", "settings 1", "macros"; a profile of 0 is
    // kEveryProfile.
    std::vector<std::string> refreshes;

    int32_t CurrentProfile() const override { return profile; }
    void SetBatteryInfo(int32_t level, int32_t state) override {
        battery.emplace_back(level, state);
    }
    void SetVersionLabel(int index, std::u16string_view text) override {
        versionLabel[index] = std::u16string(text);
        ++versionLabelSets;
    }
    void SelectLightMode(int32_t mode) override { selectedLightModes.push_back(mode); }
    void SelectDpiLevel(int32_t level) override { selectedDpiLevels.push_back(level); }
    void CheckReportRate(int32_t rateCode) override { checkedRates.push_back(rateCode); }
    // The four refresh callbacks share one list, so their order among each other is kept as well.
    void RefreshProfileList() override { refreshes.emplace_back("profiles"); }
    void BindingsChanged(int32_t changed) override {
        refreshes.push_back("bindings " + std::to_string(changed));
    }
    void SettingsChanged(int32_t changed) override {
        refreshes.push_back("settings " + std::to_string(changed));
    }
    void MacrosChanged() override { refreshes.emplace_back("macros"); }
};

} // namespace tq
