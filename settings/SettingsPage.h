// The settings page (tab 6): the versions of the mouse, the receiver and
// this software, start with the desktop, the language, the desktop's
// pointer settings and the way to the desktop's own mouse settings.
#pragma once
#include "settings/PointerSection.h"
#include "ui/NotifyRoutes.h"
#include "ui/Page.h"
#include <functional>
#include <string>
#include <string_view>

namespace tq {

class SettingsPage : public Page {
public:
    // languageChanged runs after the user chose another language and it was
    // made current: the window re-titles every page.
    // pointer: the desktop's pointer settings, which outlive the page.
    SettingsPage(PageHost& host, PointerSettings& pointer, std::function<void()> languageChanged);

    void Build(Tessel::MControl& container) override;
    void Layout(int right, int bottom, float scale) override;
    bool OnNotify(int id, int code, intptr_t param) override;
    void ApplyLanguage() override;
    void Refresh() override {}
    // Coming back to the window, the pointer settings may have been changed
    // in the desktop's own settings meanwhile.
    void OnActivate(bool active) override;
    void OnShown() override { pointer_.Load(); }

    // After restoring defaults and a factory reset (the worker hands it to
    // this thread).
    void RestorePointerDefaults() { pointer_.RestoreDefaults(); }

    // The notification-area icon's switch: handler runs with its new state
    // after the settings file took it. TrayIconWanted reads that file.
    void SetTrayIconHandler(std::function<void(bool shown)> handler);
    static bool TrayIconWanted();
    // Where the desktop has no notification area the switch's row says so:
    // Close then ends the program.
    void ShowTrayHost(bool exists);

    // index 0 the mouse's firmware label, 1 the receiver's.
    void SetVersionLabel(int index, std::u16string_view text);
    void SetSoftwareVersion(std::u16string_view text);

private:
    void RouteControls();
    // on, shown: the switch's new state.
    void OnAutostartSwitch(bool on);
    void FollowTrayInAutostart(bool trayShown);
    // position: the item chosen in the list.
    void OnLanguageChange(int position);
    void BuildTrayIconRow(Tessel::MControl& page);
    void LayoutTrayIconRow(int dx);
    void OnTrayIconSwitch(bool shown);
    void OnMouseSettingsButton();

    PageHost& host_;
    NotifyRoutes routes_;
    PointerSection pointer_;
    std::function<void()> languageChanged_;
    std::function<void(bool)> trayIconChanged_;
};

} // namespace tq
