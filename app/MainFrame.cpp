/*
 * Creates the window's frame controls, places them for a given client size and later finds them by
 * identifier to change what they show. The connection's text number is the one value kept between
 * calls: ApplyLanguage and ShowConnection store it, then NameMousePicture joins it with what the
 * battery gauge shows into the accessible name of the mouse picture. That picture is not created
 * here, and until it exists the naming step does nothing. Build has to run first, because the
 * other methods change controls that are already there.
 */
#include "app/MainFrame.h"

#include "app/ControlIds.h"
#include "app/StoreNotice.h"
#include "app/TrayIcon.h"
#include "i18n/Language.h"
#include "platform/AppTitle.h"
#include "platform/Text.h"
#include "settings/PerformanceIds.h"
#include "ui/ButtonControls.h"
#include "ui/Captions.h"
#include "ui/CompositeControls.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

namespace tq {

using namespace Tessel;

namespace {

// One tab: the page it opens, the number of its label in the language file, and its icon. Build
// uses the icon and ApplyLanguage the label.
struct TabItem {
    int id;
    int textId;
    const char16_t* icon;
};
constexpr TabItem kTabItems[] = {{kPageHome, 71, u"icon\\tab_home.png"},
                                 {kPageKeys, 72, u"icon\\tab_key.png"},
                                 {kPageDpi, 73, u"icon\\tab_dpi.png"},
                                 {kPageMacros, 74, u"icon\\tab_macro.png"},
                                 {kPageSettings, 76, u"icon\\tab_set.png"}};

// Controls of the frame whose caption or tool tip is a language text.
constexpr TextCaption kCaptions[] = {{kCloseButton, 5, true},
                                     {kMinimizeButton, 6, true},
                                     {kMaximizeButton, 7, true},
                                     {kProfileCaption, 101, false},
                                     {kNotWrittenMarker, perf::kTextNotWritten, false}};

constexpr int kTextBattery = 740;

// Hands on the null of a failed Create, so a caller that styles the text further has to test the
// result.
MText* MakeText(MDialog& dialog, int id, std::u16string_view title, int size) {
    auto* text = dialog.Create<MText>(id, {}, title);
    if (text != nullptr)
        text->SetFontWidth(size);
    return text;
}

} // namespace

void MainFrame::Build(const MRect& client, std::u16string_view titleFont) {
    MDialog& w = window_;
    if (auto* background = w.Create<MPicture>(kBackground, client))
        background->SetImage(u"background.png");
    // Hidden at first because the home page's layout is the one that starts visible; ShowLayoutOf
    // shows the picture when the home page is left.
    if (auto* page = w.Create<MPicture>(kPagePicture, {}))
        page->SetVisible(false);
    w.Create<CArea>(kTitleArea, {});
    if (auto* logo = w.Create<MPicture>(kLogo, {}))
        logo->SetImage(u"logo\\logo.png");
    w.Create<MPicture>(kTitlePicture, {});
    if (auto* title = MakeText(w, kTitle, kAppTitle, 18)) {
        title->SetAlignment(kAlignCenter);
        title->SetFontName(titleFont);
    }
    const struct {
        int id;
        const char16_t* image;
    } sysButtons[] = {{kCloseButton, u"sysbtn_close.png"},
                      {kMaximizeButton, u"sysbtn_maximize.png"},
                      {kMinimizeButton, u"sysbtn_min.png"}};
    for (const auto& b : sysButtons)
        if (auto* button = w.Create<CImageButton>(b.id, {}))
            button->SetImage(b.image, 4);
    if (auto* battery = w.Create<BatteryCtrl>(kBattery, {}))
        battery->SetImages(u"icon\\icon_battery_bkg.png", u"icon\\icon_batteryvalue.png",
                           u"icon\\icon_charge.png");
    if (auto* state = w.Create<CDeviceState>(kStatusLabel, {})) {
        state->SetImage(u"img_state.png", 4);
        state->SetFontWidth(14);
    }
    MakeText(w, kVersionText, u"1.2.0.1", 12);
    BuildStoreNotice(w);
    // The loop counts through the identifiers, so the layouts need consecutive numbers from
    // kFirstLayout up to kHomeLayout. Layout and ShowLayoutOf rely on the same range.
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        if (auto* layout = w.Create<MTabLayout>(id, {}))
            layout->SetVisible(id == kHomeLayout);
    if (auto* tabs = w.Create<MTabCtrl>(kTabControl, {})) {
        tabs->SetItemSize(60, 60);
        for (const TabItem& item : kTabItems) {
            // The label stays empty until ApplyLanguage fills it in. The layouts were created
            // above, so the lookup on the next line can find the page that belongs to the tab.
            tabs->AddItem(item.id, {}, item.icon);
            tabs->SetItemPage(item.id, w.GetControl(LayoutOfPage(item.id)));
        }
    }
}

void MainFrame::Layout(int right, int bottom) {
    auto place = [this](int id, MRect rect) {
        if (MControl* control = window_.GetControl(id))
            control->SetRect(rect);
    };
    // Left edge of a title 300 wide, centred in the window: a right edge of 1000 gives 350 to 650.
    const int column = (right - 300) / 2;
    place(kBackground, {0, 0, right, bottom});
    if (auto* page = window_.GetControl<MPicture>(kPagePicture)) {
        const MSize size = page->GetImageSize();
        // A picture whose image is not wider than 1 keeps its old rectangle. Otherwise it ends 150
        // short of the right edge: with right = 1000, an image of 200 by 300 covers 650 to 850
        // across and 120 to 420 down.
        if (size.width > 1)
            page->SetRect({right - size.width - 150, 120, right - 150, 120 + size.height});
    }
    place(kTitle, {column, 5, column + 300, 35});
    place(kCloseButton, {right - 50, 10, right - 30, 30});
    place(kMinimizeButton, {right - 86, 10, right - 66, 30});
    place(kBattery, {21, 6, 86, 34});
    place(kStatusLabel, {91, 5, 271, 32});
    PlaceStoreNotice(window_, right, bottom);
    // The layouts all get the same rectangle, which works because ShowLayoutOf leaves just one of
    // them visible.
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        place(id, {1, 110, right - 1, bottom - 50});
    place(kTabControl, {20, 40, 380, 100});
}

void MainFrame::ApplyLanguage(int32_t statusText) {
    ApplyCaptions(window_, kCaptions, [](int id) { return LookUpText(id); });
    if (auto* battery = window_.GetControl(kBattery))
        battery->SetAccessibleName(LookUpText(kTextBattery));
    if (auto* state = window_.GetControl<CDeviceState>(kStatusLabel))
        state->SetTitle(LookUpText(statusText));
    if (auto* tabs = window_.GetControl<MTabCtrl>(kTabControl)) {
        for (const TabItem& item : kTabItems)
            tabs->SetItemText(item.id, LookUpText(item.textId));
        tabs->SetAccessibleName(LookUpText(kTextPageTabs));
    }
    // Stored before the picture is named, since NameMousePicture reads it.
    statusText_ = statusText;
    NameMousePicture();
}

// The home page's picture is read with what the frame shows of the mouse.
void MainFrame::NameMousePicture() {
    MControl* picture = window_.GetControl(kMousePicture);
    if (picture == nullptr)
        return;
    // The wording for no battery stands unless the gauge exists and has a level; then the charging
    // or plain battery text is filled with the gauge's value.
    std::u16string battery = LookUpText(kTextTrayNoBattery);
    if (auto* gauge = window_.GetControl<BatteryCtrl>(kBattery); gauge && gauge->HasLevel())
        battery =
            Format(LookUpText(gauge->IsCharging() ? kTextTrayBatteryCharging : kTextTrayBattery),
                   gauge->GetValue());
    picture->SetAccessibleName(
        Format(LookUpText(kTextMousePicture), LookUpText(statusText_), battery));
}

void MainFrame::ShowBattery(int32_t level, int32_t state) {
    if (auto* battery = window_.GetControl<BatteryCtrl>(kBattery)) {
        // The level counts in these two states alone. For any other, kBatteryUnknown included, the
        // gauge is cleared and level is ignored.
        if (state == kBatteryDischarging || state == kBatteryCharging)
            battery->SetValue(level);
        else
            battery->ClearValue();
        // Set in either case, so the charging mark also goes when the state is no longer charging.
        battery->SetCharging(state == kBatteryCharging);
    }
    // Comes after the gauge has changed, because the name is made from what the gauge reports.
    NameMousePicture();
}

void MainFrame::ShowConnection(int32_t statusText, int mark) {
    if (auto* label = window_.GetControl<CDeviceState>(kStatusLabel)) {
        label->SetState(mark);
        label->SetTitle(LookUpText(statusText));
    }
    // Kept even if the label is missing, as the mouse picture's name needs it too.
    statusText_ = statusText;
    NameMousePicture();
}

void MainFrame::ShowLayoutOf(int page, int previous) {
    for (int id = kFirstLayout; id <= kHomeLayout; ++id)
        if (MControl* layout = window_.GetControl(id))
            layout->SetVisible(id == LayoutOfPage(page));
    if (MControl* picture = window_.GetControl(kPagePicture)) {
        // The picture changes on entering or leaving the home page. A move between two other pages
        // leaves its visibility as it was.
        if (page == kPageHome)
            picture->SetVisible(false);
        else if (previous == kPageHome)
            picture->SetVisible(true);
    }
}

} // namespace tq
