// What the device commands and the status poll need of the main window: the
// current profile, the controls they update and the page refreshes they ask
// for. The window implements it (posting every change to its own thread in
// order); tests use a recording double. Values themselves always go through
// the store of the current profile; the window only shows them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

// Report-rate codes of the settings block and their buttons.
inline constexpr int32_t kRate125Button = 114;
inline constexpr int32_t kRate250Button = 115;
inline constexpr int32_t kRate500Button = 116;
inline constexpr int32_t kRate1000Button = 117;
// DPI level controls: 101 for level 1 to 106 for level 6.
inline constexpr int32_t kFirstDpiControl = 101;

class DeviceWindow {
public:
    virtual ~DeviceWindow() = default;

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
    // Makes the DPI control (101 to 106) the selected one: it is checked and
    // the slider shows its value divided by 100.
    virtual void SelectDpiControl(int32_t controlId) = 0;
    // Checks one report-rate button (114 to 117).
    virtual void CheckRateButton(int32_t buttonId) = 0;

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

// The report-rate button of a rate code: 1 125 Hz, 2 250 Hz, 3 500 Hz, any
// other code 1000 Hz.
[[nodiscard]] constexpr int32_t RateButtonOf(int32_t rateCode) {
    switch (rateCode) {
    case 1:
        return kRate125Button;
    case 2:
        return kRate250Button;
    case 3:
        return kRate500Button;
    default:
        return kRate1000Button;
    }
}

} // namespace tq
