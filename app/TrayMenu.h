// The menus of the notification-area icon: the popup the window opens (on
// its tray message, or where the desktop hosts no menu of the icon's own):
// Exit, and from the icon also the item that shows the window, one popup at
// a time and none over another modal loop; and the icon's own menu, which
// the desktop shows: the window, the profiles as the profile combo box
// lists them (the current one checked), Exit.
#pragma once

#include "ui/MDialog.h"

#include <cstdint>
#include <functional>

namespace Tessel {
class MenuWnd;
}

namespace tq {

class TrayIcon;

class TrayMenu {
public:
    struct Actions {
        std::function<void()> show;
        std::function<void()> exit;
        std::function<void(int32_t profile)> chooseProfile;
    };
    TrayMenu(Tessel::MDialog& window, Actions actions)
        : window_(window), actions_(std::move(actions)) {}

    // Opens the popup at the pointer and carries out the chosen item.
    void Show(bool withShowItem);
    void Fill(Tessel::MenuWnd& menu, bool withShowItem);
    // The icon's own menu again, from the combo box and the current profile.
    void Update(TrayIcon* tray, int32_t currentProfile);

private:
    Tessel::MDialog& window_;
    Actions actions_;
};

} // namespace tq
