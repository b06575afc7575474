// DeviceListener: whom the device commands and the status poll tell what they
// read from the mouse and what they changed in the store, and whom they ask
// for the current profile. The main window listens (posting every call to
// its own thread in order), the command-line tool too; tests record the
// calls. Values themselves always go through the store of the current
// profile; a listener only shows them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tq {

// BindingsChanged's profile when the bindings of every profile changed.
inline constexpr int32_t kEveryProfile = 0;

class DeviceListener {
public:
    virtual ~DeviceListener() = default;

    // The profile (1 to 5) that reads and writes address.
    [[nodiscard]] virtual int32_t CurrentProfile() const = 0;

    // The battery: level in percent and charging state.
    virtual void SetBatteryInfo(int32_t level, int32_t state) = 0;
    // The firmware versions: index 0 the mouse's, 1 the receiver's.
    virtual void SetVersionLabel(int index, std::u16string_view text) = 0;
    // The light mode the mouse holds.
    virtual void SelectLightMode(int32_t mode) = 0;
    // The active DPI level (0 to 5) as the mouse reports it.
    virtual void SelectDpiLevel(int32_t level) = 0;
    // The report rate as the mouse reports it: 1 125 Hz, 2 250 Hz, 3 500 Hz,
    // 4 1000 Hz; the settings block may hold other codes.
    virtual void CheckReportRate(int32_t rateCode) = 0;

    // The profile list went stale (the store's current profile may be
    // another one now).
    virtual void RefreshProfileList() = 0;

    // What changed in the store, one call per kind of change; the listener
    // decides where it shows. The button bindings of profile (kEveryProfile
    // after a read of the mouse's key tables):
    virtual void BindingsChanged(int32_t profile) = 0;
    // The settings block of profile:
    virtual void SettingsChanged(int32_t profile) = 0;
    // The macros, which every profile shares:
    virtual void MacrosChanged() = 0;
};

} // namespace tq
