// The icon in the desktop's notification area: the battery level in its
// tool tip, a badge while the battery is low, the window's show and exit
// commands on its clicks, and desktop notifications for a low battery (once
// per discharge) and for a write the mouse did not take. Where the desktop
// has no notification area nothing is shown and nothing else changes.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// Texts of the icon: its tool tip, the menu's show item, the low-battery
// notification, and the switch of the settings page that turns it off.
inline constexpr int kTextTrayBattery = 890;         // "Battery: %d %%"
inline constexpr int kTextTrayBatteryCharging = 891; // the same while charging
inline constexpr int kTextTrayNoBattery = 892;       // no mouse reports one
inline constexpr int kTextTrayShow = 893;
inline constexpr int kTextLowBatteryTitle = 894;
inline constexpr int kTextLowBattery = 895;   // "%d %%"
inline constexpr int kTextStillRunning = 896; // Close left the program in the tray

// The charging states of a battery report; a refresh shows "unknown".
inline constexpr int kBatteryDischarging = 0;
inline constexpr int kBatteryCharging = 1;
inline constexpr int kLowBatteryLevel = 15; // percent, and below

// What the icon needs of the desktop: the system tray in the program, a
// recorder in tests (and wherever no tray can be had).
class TraySurface {
public:
    virtual ~TraySurface() = default;
    // A notification area exists to show the icon in.
    [[nodiscard]] virtual bool IsAvailable() const = 0;
    virtual void SetShown(bool shown) = 0;
    virtual void SetToolTip(std::u16string_view text) = 0;
    // The icon with the low-battery badge, or without.
    virtual void SetBadge(bool low) = 0;
    // A desktop notification; false where the desktop offers none.
    virtual bool Notify(std::u16string_view title, std::u16string_view text, bool warning) = 0;

    // One entry of the icon's own menu: a command, or a choice shown with a
    // check mark where checkable.
    struct MenuItem {
        std::u16string text;
        std::function<void()> chosen;
        bool checkable = false;
        bool checked = false;
        bool separatorBefore = false;
    };
    // The menu the desktop opens on the icon (exported to the desktop's own
    // menu where it hosts icons over D-Bus). Without one, onMenu asks the
    // owner to open a popup of its own.
    virtual void SetMenu(std::vector<MenuItem> items) = 0;

    // Set by the icon's owner: a left click or double click on the icon,
    // the request for its menu, and a notification area that came or went
    // (IsAvailable changed).
    std::function<void()> onClick;
    std::function<void()> onMenu;
    std::function<void()> onHostChanged;
};

// The desktop's system tray (StatusNotifierItem or XEmbed, as Qt finds).
std::unique_ptr<TraySurface> CreateSystemTraySurface();

// Screenshots: the icon as the tray shows it (with the badge when low), on
// a panel strip, its tool tip beside it and the menu drawn in menuImage
// (a PNG file) opened below; false on a read or write failure.
[[nodiscard]] bool RenderTrayPreview(std::u16string_view path, std::u16string_view menuImage,
                                     std::u16string_view toolTip, bool low);

class TrayIcon {
public:
    struct Actions {
        std::function<void()> click; // what the tray callback with kTrayLeftDown does
        std::function<void()> menu;  // what it does with kTrayRightUp, with a show item
        // The desktop's notification area came (true) or went; the icon
        // already follows it.
        std::function<void(bool exists)> hostChanged;
    };
    TrayIcon(std::unique_ptr<TraySurface> surface, Actions actions);

    // Shows the icon where a notification area exists, or takes it away.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    // Shown: enabled, and the desktop hosts it now.
    bool IsShown() const { return shown_; }
    bool HostExists() const { return surface_->IsAvailable(); }

    // A battery report as the window's battery control shows it.
    void SetBattery(int level, int state);
    // The mouse did not take a write: the message box's texts, once more
    // on the desktop for a window that may be hidden.
    void WriteFailed(std::u16string_view title, std::u16string_view text);
    // The window was closed and the program runs on here: how to quit.
    void TellStillRunning();
    // The tool tip in the current language.
    void ApplyLanguage();
    // The icon's menu, kept for when the icon is shown.
    void SetMenu(std::vector<TraySurface::MenuItem> items);

    TraySurface& Surface() const { return *surface_; }
    // The tool tip for the last battery report, and whether it is low.
    std::u16string ToolTip() const;
    bool IsLow() const { return state_ == kBatteryDischarging && level_ <= kLowBatteryLevel; }

private:
    std::unique_ptr<TraySurface> surface_;
    Actions actions_;
    bool enabled_ = false;
    bool shown_ = false;
    int level_ = 0;
    int state_ = -1; // none reported yet
    bool lowNotified_ = false;
    std::vector<TraySurface::MenuItem> menu_;
};

} // namespace tq
