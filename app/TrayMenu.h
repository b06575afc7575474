// The popup menu of the notification-area icon (and of the window's tray
// message): Exit, and with the icon's own menu also the item that shows the
// window. One popup at a time, and none over another modal loop.
#pragma once

#include "ui/MDialog.h"

#include <functional>

namespace Tessel {
class MenuWnd;
}

namespace tq {

class TrayMenu {
public:
    struct Actions {
        std::function<void()> show;
        std::function<void()> exit;
    };
    TrayMenu(Tessel::MDialog& window, Actions actions)
        : window_(window), actions_(std::move(actions)) {}

    // Opens the popup at the pointer and carries out the chosen item.
    void Show(bool withShowItem);
    void Fill(Tessel::MenuWnd& menu, bool withShowItem);

private:
    Tessel::MDialog& window_;
    Actions actions_;
};

} // namespace tq
