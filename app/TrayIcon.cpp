/*
 * Keeps the wanted state of the notification-area icon (enabled, battery, menu) and passes it to
 * the surface only while the icon is shown. The surface's callbacks lead back here: clicks go on
 * to the owner's actions, and a host that comes or goes runs SetEnabled again with the stored
 * wish. Battery reports and menus that arrive while the icon is hidden are stored, and SetEnabled
 * hands them over on the next show.
 */
#include "app/TrayIcon.h"

#include "i18n/Language.h"
#include "platform/AppTitle.h"
#include "platform/Text.h"

namespace tq {

TrayIcon::TrayIcon(std::unique_ptr<TraySurface> surface, Actions actions)
    : surface_(std::move(surface)), actions_(std::move(actions)) {
    surface_->onClick = [this] {
        if (shown_ && actions_.click)
            actions_.click();
    };
    surface_->onMenu = [this] {
        if (shown_ && actions_.menu)
            actions_.menu();
    };
    surface_->onHostChanged = [this] {
        SetEnabled(enabled_);
        if (actions_.hostChanged)
            actions_.hostChanged(HostExists());
    };
}

void TrayIcon::SetEnabled(bool enabled) {
    enabled_ = enabled;
    const bool show = enabled && surface_->IsAvailable();
    if (show == shown_)
        return;
    // Set before the calls below, since ApplyLanguage does nothing while shown_ is false.
    shown_ = show;
    if (show) {
        ApplyLanguage();
        surface_->SetBadge(IsLow());
        surface_->SetMenu(menu_);
    }
    surface_->SetShown(show);
}

void TrayIcon::SetBattery(int level, int state) {
    level_ = level;
    state_ = state;
    // A charge ends the discharge: the next one may warn again. The
    // "unknown" state of a refresh neither warns nor re-arms.
    if (state == kBatteryCharging)
        lowNotified_ = false;
    // While hidden, a low report leaves lowNotified_ unset, so the next one after the icon appears
    // still warns.
    if (!shown_)
        return;
    ApplyLanguage();
    surface_->SetBadge(IsLow());
    // Discharging at 15 warns, 14 afterwards stays silent, and after a charging report 15 warns
    // again.
    if (IsLow() && !lowNotified_) {
        lowNotified_ = true;
        (void)surface_->Notify(LookUpText(kTextLowBatteryTitle),
                               FormatText(LookUpText(kTextLowBattery), {int64_t{level}}), true);
    }
}

void TrayIcon::WriteFailed(std::u16string_view title, std::u16string_view text) {
    if (shown_)
        (void)surface_->Notify(title, text, true);
}

void TrayIcon::TellStillRunning() {
    if (shown_)
        (void)surface_->Notify(kAppTitle, LookUpText(kTextStillRunning), false);
}

void TrayIcon::SetMenu(std::vector<TraySurface::MenuItem> items) {
    menu_ = std::move(items);
    if (shown_)
        surface_->SetMenu(menu_);
}

void TrayIcon::ApplyLanguage() {
    if (shown_)
        surface_->SetToolTip(ToolTip());
}

std::u16string TrayIcon::ToolTip() const {
    std::u16string tip = kAppTitle;
    tip += u'\n';
    if (state_ == kBatteryDischarging || state_ == kBatteryCharging)
        tip += FormatText(
            LookUpText(state_ == kBatteryCharging ? kTextTrayBatteryCharging : kTextTrayBattery),
            {int64_t{level_}});
    else
        tip += LookUpText(kTextTrayNoBattery);
    return tip;
}

} // namespace tq
