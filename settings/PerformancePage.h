// The performance page (DPI tab): six DPI levels with their values and
// indicator colours and the active level, the report rate, the light mode
// and its sleep delay, the lift-off distance, the sensor, scroll and
// e-sports options; its refresh also shows the key page's button response
// time (box 85, which the key page edits). Every change
// is stored at once for the current profile; apart from the light mode,
// which is sent at once (DeviceTask::SendLightMode), the mouse receives them with the next
// write, and until then the page shows that they are not on the mouse yet.
//
// User-interface thread only: the worker's refreshes and the mouse's own
// changes reach it posted by the window.
#pragma once
#include "ui/NotifyRoutes.h"
#include "ui/Page.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel {
class DPIControl;
class PaletteBar;
} // namespace Tessel

namespace tq {

class DataStore;
class LeftButtonLock;
class UnsentChanges;

class PerformancePage : public Page {
public:
    PerformancePage(PageHost& host, DataStore& store, LeftButtonLock& lock, UnsentChanges& unsent);

    void Build(Tessel::MControl& container) override;
    void Layout(int right, int bottom, float scale) override;
    bool OnNotify(int id, int code, intptr_t param) override;
    void ApplyLanguage() override;
    // The twelve steps, in order, from the store of the current profile.
    void Refresh() override;

    // The mouse's own changes (status poll).
    void SelectLightMode(int32_t mode);
    // level 0 to 5.
    void SelectDpiLevel(int32_t level);
    // Rate code 1 to 4; any other code checks the 1000 Hz button.
    void CheckReportRate(int32_t rateCode);

    // Shows or hides the marker as the current profile's changes stand.
    void ShowUnsent();
    // 101 to 106.
    [[nodiscard]] int SelectedDpiControl() const { return selectedDpi_; }
    [[nodiscard]] int32_t CurrentLightMode() const { return currentLightMode_; }

private:
    void BuildDpiArea(Tessel::MControl& container);
    void BuildSettingsArea(Tessel::MControl& container);
    void LayoutRateRow(float scale);
    void NameDpiControls();
    void NamePalette(Tessel::PaletteBar& palette) const;

    // Store of the current profile.
    [[nodiscard]] int32_t Read(std::u16string_view key) const;
    // Stores value; a value that differs from the stored one is a change
    // the mouse does not have yet.
    void Store(std::u16string_view key, int32_t value);

    // Handlers; level 0 to 5.
    void RouteControls();
    void RouteSettingControls();
    void OnDpiLevelClick(int level);
    void OnDpiLevelCommitted(int level, int32_t typed);
    void OnDpiLevelTyping(int level, int32_t typed);
    void OnSlider(int position, bool committed);
    void OnSliderStep(int delta);
    void OnDpiReset();
    void OnRate(int rateCode);
    void OnRateReset();
    void OnLightMode(int position);
    void OnSleepLight(int position);
    void OnLiftOff();
    void OnSensor();
    void OnScroll();
    void OnEsports();
    void OnColorMark(int level);
    void OnPaletteChoice(intptr_t color);

    // Refresh steps and shared pieces.
    [[nodiscard]] Tessel::DPIControl* DpiLevel(int level) const;
    [[nodiscard]] intptr_t ItemData(int id, int position) const;
    void ShowActiveLevel(int level);
    void CheckRate(int buttonId);
    void ShowSlider(int value);
    void HidePalette();
    void ReturnFromPalette();

    PageHost& host_;
    DataStore& store_;
    LeftButtonLock& lock_;
    UnsentChanges& unsent_;
    NotifyRoutes routes_;
    int selectedDpi_ = 101;
    int paletteLevel_ = -1; // the level whose colour the palette edits
    int32_t currentLightMode_ = 0;
    float scale_ = 1.0f;
    int offsetX_ = 0; // of the centred page in a window wider than its design
};

} // namespace tq
