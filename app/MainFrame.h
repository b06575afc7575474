// The main window's frame around the pages: background, title bar and its
// buttons, battery, connection state, version, footer (with the store
// notice in its place while the store has a problem), the tab control and
// one layout per page. The window decides what they show; this builds,
// places and titles them.
#pragma once

#include "app/ConnectionDisplay.h"
#include "ui/MDialog.h"

#include <cstdint>
#include <string_view>

namespace tq {

// The battery state of a refresh: no report yet.
inline constexpr int kBatteryUnknown = 2;
// Ours: what a screen reader calls the tab control and the home page's
// picture of the mouse ("%s" the connection state, then the battery).
inline constexpr int kTextPageTabs = 961;
inline constexpr int kTextMousePicture = 963;

class MainFrame {
public:
    explicit MainFrame(Tessel::MDialog& window) : window_(window) {}

    void Build(const Tessel::MRect& client, std::u16string_view titleFont);
    void Layout(int right, int bottom);
    // Captions and tool tips from the current language file; the state
    // label shows text statusText.
    void ApplyLanguage(int32_t statusText);
    // state: kBatteryDischarging or kBatteryCharging; any other is a mouse
    // that reports no battery (and none at all before the first report).
    void ShowBattery(int32_t level, int32_t state);
    // The connection state: its text and mark (0 none, 1 wired, 2 wireless,
    // 3 Bluetooth).
    void ShowConnection(int32_t statusText, int mark);
    // Only the page's layout shown; the page picture hides on the home page.
    void ShowLayoutOf(int page, int previous);

private:
    void NameMousePicture();
    Tessel::MDialog& window_;
    int32_t statusText_ = kTextNoDevice;
};

} // namespace tq
