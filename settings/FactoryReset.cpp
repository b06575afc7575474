/*
 * Runs the factory reset behind one button and lays out that button with its caption. Build
 * creates both controls empty, Layout and ApplyLanguage give them place and text, and Route ties
 * the click to Run. Run changes nothing until the mouse is ready, is not on Bluetooth and the user
 * has confirmed; then it empties the store, marks everything unsent and queues the device task, in
 * that order.
 */
#include "settings/FactoryReset.h"

#include "i18n/Language.h"
#include "platform/DeviceTask.h"
#include "settings/PerformanceIds.h"
#include "settings/UnsentChanges.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/MDialog.h"
#include "ui/NotifyRoutes.h"
#include "ui/Page.h"
#include "ui/TextControls.h"

namespace tq {

using namespace Tessel;

namespace {
constexpr int kTitleDevice = 676;
constexpr int kTextNotReady = 57;
constexpr int kTextBluetooth = 56;
constexpr int kTitleReset = 670;
constexpr int kTextResetQuestion = 671;
constexpr int kTextResetButton = 672;
constexpr int kModeBluetooth = 2;
constexpr int kOkCancel = 4;
} // namespace

// The three references are kept, so what they refer to must outlive this object. Run calls the
// functions in target without testing them, so each must be set.
FactoryReset::FactoryReset(PageHost& host, DataStore& store, UnsentChanges& unsent,
                           FactoryResetTarget target)
    : host_(host), store_(store), unsent_(unsent), target_(std::move(target)) {}

void FactoryReset::Build(MControl& container) {
    MDialog& dialog = host_.Dialog();
    if (auto* caption = dialog.Create<MText>(perf::kFactoryResetCaption, {}, {}, &container))
        caption->SetFontWidth(14);
    if (auto* button = dialog.Create<MButton>(perf::kFactoryReset, {}, {}, &container))
        button->SetImage(u"img_button.png", 4);
}

// With left 610, top 386 and right 1030 the caption spans 610 to 900 and the button 910 to 1030,
// leaving a gap of 10.
void FactoryReset::Layout(int left, int top, int right) {
    MDialog& dialog = host_.Dialog();
    if (MControl* caption = dialog.GetControl(perf::kFactoryResetCaption))
        caption->SetRect({left, top, right - 130, top + 34});
    if (MControl* button = dialog.GetControl(perf::kFactoryReset))
        button->SetRect({right - 120, top + 1, right, top + 33});
}

void FactoryReset::ApplyLanguage() {
    MDialog& dialog = host_.Dialog();
    if (auto* caption = dialog.GetControl<MText>(perf::kFactoryResetCaption))
        caption->SetTitle(LookUpText(276));
    if (auto* button = dialog.GetControl<MButton>(perf::kFactoryReset))
        button->SetTitle(LookUpText(kTextResetButton));
}

void FactoryReset::Route(NotifyRoutes& routes) {
    // The lambda holds this, so the table must not route a click after this object is gone.
    routes.OnClick(perf::kFactoryReset, [this] { Run(); });
}

void FactoryReset::Run() {
    if (!host_.IsDeviceReady()) {
        host_.ShowMessageBox(LookUpText(kTextNotReady), LookUpText(kTitleDevice), 0);
        return;
    }
    if (host_.ConnectionMode() == kModeBluetooth) {
        host_.ShowMessageBox(LookUpText(kTextBluetooth), LookUpText(kTitleDevice), 0);
        return;
    }
    if (host_.ShowMessageBox(WithPointerDefaultsNote(LookUpText(kTextResetQuestion)),
                             LookUpText(kTitleReset), kOkCancel) != 1)
        return;
    // Without a fresh store the factory reset task would send whatever is left, or nothing
    // at all, as the factory state: the user hears of it instead.
    if (!store_.ReopenAndClear(target_.dataFolder(), target_.deviceAttribute())) {
        // Returning here leaves the unsent marks alone and queues no task.
        host_.ShowMessageBox(LookUpText(perf::kTextResetFailed), LookUpText(kTitleReset), 0);
        return;
    }
    // The store holds defaults the mouse does not have until the factory reset task ends.
    unsent_.MarkAll();
    host_.QueueTask(DeviceTask::FactoryReset);
    target_.clearInitialRead();
}

} // namespace tq
