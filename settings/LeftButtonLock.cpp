/*
 * Keeps a switch, the selector of button 1 and the stored lock state in step. ShowStored brings a
 * stored value to the controls, while a click goes through Route to OnSwitch, which either puts
 * the switch back on or accepts the new state and writes it to the current profile. lastState_ and
 * selectorEnabled_ hold the state apart from the controls, so it is kept while those do not exist
 * yet.
 */
#include "settings/LeftButtonLock.h"

#include "i18n/Language.h"
#include "settings/PerformanceIds.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/MDialog.h"
#include "ui/NotifyRoutes.h"
#include "ui/Page.h"
#include "ui/TextControls.h"

namespace tq {

using namespace Tessel;

namespace {
constexpr int kTitleLock = 676;
constexpr int kTextNotReady = 57;
constexpr int kTextBluetooth = 56;
constexpr int kTextUnlockQuestion = 675;
constexpr int kModeBluetooth = 2;
constexpr int kOkCancel = 4;
} // namespace

LeftButtonLock::LeftButtonLock(PageHost& host, DataStore& store) : host_(host), store_(store) {}

void LeftButtonLock::Build(MControl& container) {
    MDialog& dialog = host_.Dialog();
    if (auto* caption = dialog.Create<MText>(perf::kLeftLockCaption, {}, {}, &container))
        caption->SetFontWidth(14);
    if (auto* lock = dialog.Create<CSwitchButton>(perf::kLeftLock, {}, {}, &container)) {
        lock->SetImages(u"img_switch_btn_off.png", u"img_switch_btn_on.png");
        lock->SetCheck(lastState_ == 1); // a page built late shows the state stored before
    }
}

// The switch is 22 high and centred in the 34 of the row: for top 344 it spans 350 to 372.
void LeftButtonLock::Layout(int left, int top, int right) {
    MDialog& dialog = host_.Dialog();
    if (MControl* caption = dialog.GetControl(perf::kLeftLockCaption))
        caption->SetRect({left, top, right - 60, top + 34});
    if (MControl* lock = dialog.GetControl(perf::kLeftLock))
        lock->SetRect({right - 44, top + 6, right, top + 28});
}

void LeftButtonLock::ApplyLanguage() {
    if (auto* caption = host_.Dialog().GetControl<MText>(perf::kLeftLockCaption))
        caption->SetTitle(LookUpText(275));
}

void LeftButtonLock::Route(NotifyRoutes& routes) {
    routes.On(perf::kLeftLock, kNotifyClick, [this](intptr_t locked) { OnSwitch(locked != 0); });
}

void LeftButtonLock::ShowStored(bool locked) {
    if (auto* lock = host_.Dialog().GetControl<CSwitchButton>(perf::kLeftLock))
        lock->SetCheck(locked);
    SetSelector(!locked);
    lastState_ = locked ? 1 : 0;
}

void LeftButtonLock::ApplySelector() {
    if (MControl* selector = host_.Dialog().GetControl(perf::kButtonOneSelector))
        selector->SetEnabled(selectorEnabled_);
}

void LeftButtonLock::SetSelector(bool enabled) {
    selectorEnabled_ = enabled;
    ApplySelector();
}

// Shows the lock as on; lastState_ and the store keep their values. With disableSelector false the
// selector stays as it was.
void LeftButtonLock::Relock(bool disableSelector) {
    if (auto* lock = host_.Dialog().GetControl<CSwitchButton>(perf::kLeftLock))
        lock->SetCheck(true);
    if (disableSelector)
        SetSelector(false);
}

void LeftButtonLock::OnSwitch(bool locked) {
    if (!host_.IsDeviceReady()) {
        Relock(true);
        host_.ShowMessageBox(LookUpText(kTextNotReady), LookUpText(kTitleLock), 0);
        return;
    }
    if (host_.ConnectionMode() == kModeBluetooth) {
        Relock(false);
        host_.ShowMessageBox(LookUpText(kTextBluetooth), LookUpText(kTitleLock), 0);
        return;
    }
    const int state = locked ? 1 : 0;
    // Only a change from locked to unlocked asks. With lastState_ 1 and state 0, answer 1 goes on;
    // any other answer leaves lastState_ at 1, so the next try asks again.
    if (state == 0 && state != lastState_ &&
        host_.ShowMessageBox(LookUpText(kTextUnlockQuestion), LookUpText(kTitleLock), kOkCancel) !=
            1) {
        Relock(true);
        return;
    }
    lastState_ = state;
    SetSelector(state == 0);
    // Read after the question is answered, so the state goes to the profile current at that
    // moment.
    const int32_t profile = host_.CurrentProfile();
    (void)store_.SetConfig(profile, ConfigKey::leftbtn_lock, state);
}

} // namespace tq
