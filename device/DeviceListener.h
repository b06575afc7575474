// DeviceListener: whom the device commands and the status poll tell what they
// read from the mouse and which store views went stale, and whom they ask
// for the current profile. The main window listens (posting every call to
// its own thread in order), the command-line tool too; tests record the
// calls. Values themselves always go through the store of the current
// profile; a listener only shows them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class DeviceListener {
public:
    virtual ~DeviceListener() = default;

    // The profile (1 to 5) that reads and writes address.
    [[nodiscard]] virtual int32_t CurrentProfile() const = 0;

    // The battery control: level in percent and charging state.
    virtual void SetBatteryInfo(int32_t level, int32_t state) = 0;
    // The two version labels: index 0 the mouse, 1 the receiver.
    virtual void SetVersionLabel(int index, std::u16string_view text) = 0;
    // The window's record of the light mode last sent to the mouse.
    virtual void SetCurrentLightMode(int32_t mode) = 0;
    // The light-mode combo box selects the item whose data is mode.
    virtual void SelectLightMode(int32_t mode) = 0;
    // The active DPI level (0 to 5) as the mouse reports it.
    virtual void SelectDpiLevel(int32_t level) = 0;
    // The report rate as the mouse reports it: 1 125 Hz, 2 250 Hz, 3 500 Hz,
    // 4 1000 Hz; the settings block may hold other codes, which the window
    // shows as 1000 Hz.
    virtual void CheckReportRate(int32_t rateCode) = 0;

    // Page refreshes from the store.
    virtual void RefreshProfileList() = 0;
    // The key page with its first button selected, and the button texts.
    virtual void RefreshKeyPage() = 0;
    virtual void RefreshMacroList() = 0;
    virtual void RefreshPerformancePage() = 0;

    // Macros (by macro_id, in store order) that did not fit the mouse's
    // macro image and were not uploaded; called only when there are some.
    virtual void MacrosLeftOut(const std::vector<int32_t>& macroIds) = 0;
};

} // namespace tq
