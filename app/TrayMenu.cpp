#include "app/TrayMenu.h"

#include "app/ControlIds.h"
#include "app/TrayIcon.h"
#include "i18n/Language.h"
#include "ui/Cursor.h"
#include "ui/MenuWnd.h"
#include "ui/ValueControls.h"

#include <vector>

namespace tq {

using namespace Tessel;

namespace {

constexpr int kTextExit = 12;

} // namespace

void TrayMenu::Fill(MenuWnd& menu, bool withShowItem) {
    menu.Create(&window_);
    if (withShowItem)
        menu.AddMenu(kCommandShow, LookUpText(kTextTrayShow));
    menu.AddMenu(kCommandExit, LookUpText(kTextExit));
}

void TrayMenu::Update(TrayIcon* tray, int32_t currentProfile) {
    if (tray == nullptr)
        return;
    std::vector<TraySurface::MenuItem> items;
    items.push_back({LookUpText(kTextTrayShow), actions_.show});
    if (auto* combo = window_.GetControl<MComboBox>(kProfileCombo))
        for (int i = 0; i < combo->GetCount(); ++i) {
            const auto profile = static_cast<int32_t>(combo->GetItemData(i));
            items.push_back({combo->GetItemText(i),
                             [choose = actions_.chooseProfile, profile] { choose(profile); }, true,
                             profile == currentProfile, i == 0});
        }
    items.push_back({LookUpText(kTextExit), actions_.exit, false, false, true});
    tray->SetMenu(std::move(items));
}

void TrayMenu::Show(bool withShowItem) {
    // Requests come from outside, without bound: each popup over another
    // modal loop would nest one more loop.
    if (window_.OtherModalLoopRunning())
        return;
    MenuWnd menu;
    Fill(menu, withShowItem);
    // At the pointer, as a notification icon's menu opens; the window's
    // centre where the platform does not tell where the pointer is.
    const MRect r = window_.GetWindowRect();
    const MPoint at =
        CursorPosition().value_or(MPoint{r.left + r.Width() / 2, r.top + r.Height() / 2});
    const int chosen = menu.TrackPopup(at);
    if (chosen == static_cast<int>(kCommandExit) && actions_.exit)
        actions_.exit();
    else if (chosen == static_cast<int>(kCommandShow) && actions_.show)
        actions_.show();
}

} // namespace tq
