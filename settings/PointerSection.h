// The pointer section of the settings page: pointer speed, enhanced
// precision, wheel lines and double-click speed of the desktop. The desktop
// holds the values; the section only shows them and passes changes on, and
// shows a setting the desktop does not offer disabled, with a note.
// Everything runs on the user-interface thread.
#pragma once
#include "platform/PointerSettings.h"
#include "ui/NotifyRoutes.h"
#include <cstdint>

namespace Tessel {
class MControl;
class MDialog;
} // namespace Tessel

namespace tq {

// Double-click slider steps 0 to 10 and their times in milliseconds.
int32_t DoubleClickTimeOfStep(int32_t step);         // a step outside 0-10 is a time itself
int32_t StepOfDoubleClickTime(int32_t milliseconds); // 0 for a time not in the table

class PointerSection {
public:
    PointerSection(Tessel::MDialog& dialog, PointerSettings& settings);

    void Build(Tessel::MControl& page);
    // dx: how far the page is shifted right in a window wider than designed.
    // dx and dy move the section from its place in the design.
    void Layout(int dx, int dy);
    // Registers the section's handlers in the page's table.
    void Route(NotifyRoutes& routes);
    void ApplyLanguage();

    // Fills the controls from the desktop's current values.
    void Load();
    // Sets the desktop back to speed 10, precision on, 3 wheel lines and
    // 550 ms, each only where it differs.
    void RestoreDefaults();

private:
    void LoadSpeed();
    void LoadPrecision();
    void LoadWheel();
    void LoadDoubleClick();
    void ShowWheelLines(int32_t lines);
    void OnSpeedSlider(int position, bool letGo);
    void OnWheelLinesEnd();
    void OnWheelLinesCommit();
    void OnWheelRadio(bool byPage);
    void OnDoubleClickSlider(int step);
    void SetLabel(int id, int32_t value);
    void Offer(PointerSetting setting, bool offered);

    Tessel::MDialog& dialog_;
    PointerSettings& settings_;
};

} // namespace tq
