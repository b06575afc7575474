/*
 * Creates the mouse's performance controls, places them, fills them from the configuration of the
 * host's current profile and turns user input back into stored values. Build comes first, since
 * the other steps find controls by id and pass over those that don't exist. A notification enters
 * through OnNotify, runs the handler registered for it, and usually ends in Store, which marks the
 * profile as unsent; Refresh carries values the other way. selectedDpi_ ties the slider to one DPI
 * level, paletteLevel_ ties the palette to the level it colours, and scale_ and offsetX_ keep the
 * last layout for later partial ones.
 */
#include "settings/PerformancePage.h"

#include "i18n/Language.h"
#include "platform/DeviceTask.h"
#include "platform/Text.h"
#include "settings/LeftButtonLock.h"
#include "settings/PerformanceIds.h"
#include "settings/PerformanceRules.h"
#include "settings/UnsentChanges.h"
#include "store/ConfigKeys.h"
#include "store/ConfigRanges.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/Captions.h"
#include "ui/ColorButtonEx.h"
#include "ui/DPIControl.h"
#include "ui/DPISlider.h"
#include "ui/MDialog.h"
#include "ui/PaletteBar.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <algorithm>
#include <array>

namespace tq {

using namespace Tessel;
using namespace perf;

namespace {

constexpr uint32_t kPanelColor = 0xE60F161E;
constexpr uint32_t kPanelBorder = 0xFF22313E;
constexpr uint32_t kCaptionColor = 0xFFFFFFFF;
constexpr uint32_t kMarkerColor = 0xFFF0B45A;
constexpr int kModeWired = 0;
constexpr int kOkCancel = 4;

// The page checks a DPI level without unchecking the others (ShowActiveLevel,
// OnDpiLevelCommitted), so it relies on the shared group name to keep a single level checked. Each
// set of alternatives needs a name of its own.
constexpr std::u16string_view kDpiGroup = u"MOUSE_DPICTRL";
constexpr std::u16string_view kRateGroup = u"REPORTRATE";
constexpr std::u16string_view kLiftGroup = u"IDC_PER_STC_LOD";
constexpr std::u16string_view kScrollGroup = u"IDC_SYS_STC_SROLL";
constexpr std::u16string_view kEsportsGroup = u"IDC_MOUSE_STC_GAMEMODE";

// Title i belongs to button kRate125 + i and rate code i + 1: u"500Hz" is index 2, button 116,
// code 3.
constexpr std::array<std::u16string_view, 4> kRateTitles = {u"125Hz", u"250Hz", u"500Hz",
                                                            u"1000Hz"};

// Sleep-light choices: minutes, and the unit text each is formatted with.
struct SleepChoice {
    // The value that is stored and attached to the list item, so selection goes by minutes and not
    // by position.
    int32_t minutes;
    // The number shown in front of the unit text. It equals the minutes except in the last row,
    // where 60 minutes are shown as 1 of unit text 613.
    int32_t count;
    int32_t unitText;
};
// The order here is the order of the list items: ApplyLanguage labels item i from row i, so both
// loops must run over this same table.
constexpr std::array<SleepChoice, 7> kSleepChoices = {{{1, 1, 611},
                                                       {3, 3, 611},
                                                       {5, 5, 611},
                                                       {10, 10, 611},
                                                       {20, 20, 611},
                                                       {30, 30, 611},
                                                       {60, 1, 613}}};

// An item's position equals its data, and its text is 531 + mode. A further mode would need text
// 538.
constexpr int kLightModes = 7; // items 531 to 537, data 0 to 6

// The palette: the six level colours, white and orange, then one's own.
const std::vector<uint32_t> kPaletteColors = {255,   65280,    16711680, 8388736,
                                              65535, 16776960, 16777215, 33023};

// Captions and tool tips by text.
constexpr TextCaption kCaptions[] = {{kDpiCaption, 249, false},
                                     {kActiveCaption, 171, false},
                                     {kLightCaption, 260, false},
                                     {kDpiHelp, 252, true},
                                     {kDpiReset, 253, true},
                                     {kRateCaption, 255, false},
                                     {kRateHelp, 256, true},
                                     {kRateReset, 257, true},
                                     {kLightModeCaption, 500, false},
                                     {kSleepCaption, 610, false},
                                     {kLiftCaption, 560, false},
                                     {kLiftHelp, 561, true},
                                     {kSensorCaption, 573, false},
                                     {kFirstSensor, 585, false},
                                     {kFirstSensor + 1, 586, false},
                                     {kFirstSensor + 2, 587, false},
                                     {kScrollCaption, 600, false},
                                     {kScrollHelp, 603, true},
                                     {kScrollStandard, 601, false},
                                     {kScrollReversed, 602, false},
                                     {kEsportsCaption, 605, false},
                                     {kEsportsHelp, 608, true},
                                     {kEsportsPerformance, 606, false},
                                     {kEsportsPowerSaving, 607, false},
                                     {kUnsentMarker, kTextNotWritten, false},
                                     {kSliderUp, kTextStepUp, true},
                                     {kSliderDown, kTextStepDown, true}};

// The report-rate button of a rate code: any code but 1 to 3 is 1000 Hz.
int RateButtonOf(int32_t rateCode) {
    // Code 2 gives 114 + 2 - 1 = 115, the 250Hz button. Codes 0, 4 and 9 all give 117, so a button
    // is found for whatever number was read.
    return rateCode >= 1 && rateCode <= 3 ? kRate125 + rateCode - 1 : kRate1000;
}

std::u16string Decimal(int32_t value) {
    return Format(u"%d", value);
}

} // namespace

PerformancePage::PerformancePage(PageHost& host, DataStore& store, LeftButtonLock& lock,
                                 UnsentChanges& unsent)
    : host_(host), store_(store), lock_(lock), unsent_(unsent) {}

// ---- Building ----------------------------------------------------------------

void PerformancePage::Build(MControl& container) {
    // The areas are built before ApplyLanguage because it looks each control up by id and gives
    // text only to those that exist. The DPI area goes first since it also creates both background
    // panels.
    BuildDpiArea(container);
    BuildSettingsArea(container);
    RouteControls();
    ApplyLanguage();
}

void PerformancePage::BuildDpiArea(MControl& container) {
    MDialog& dialog = host_.Dialog();
    // Both panels are created ahead of the controls that stand on them, so that they lie behind.
    // The rectangles stay empty throughout building; Layout supplies them.
    for (int id : {kDpiPanel, kSettingsPanel})
        if (auto* panel = dialog.Create<CRoundArea>(id, {}, {}, &container)) {
            panel->SetBkColor(kPanelColor);
            panel->SetBorderColor(kPanelBorder);
            panel->SetRadius(12);
        }
    for (int id : {kDpiCaption, kActiveCaption, kLightCaption})
        if (auto* caption = dialog.Create<MText>(id, {}, {}, &container)) {
            caption->SetFontWidth(id == kActiveCaption ? 13 : 16);
            caption->SetTextColor(id == kActiveCaption ? 0xFFB8D3EF : kCaptionColor);
        }
    dialog.Create<CHelpButton>(kDpiHelp, {}, {}, &container);
    if (auto* reset = dialog.Create<CImageButton>(kDpiReset, {}, {}, &container))
        reset->SetImage(u"btn_reset.png", 4);
    // The ids 101 to 106 must stay consecutive and match kDpiLevels, because the rest of the page
    // computes a level's id as kFirstDpiLevel plus its index.
    for (int id = kFirstDpiLevel; id <= kLastDpiLevel; ++id)
        if (auto* level = dialog.Create<DPIControl>(id, {}, {}, &container)) {
            level->SetGroupName(kDpiGroup);
            level->SetFontWidth(16);
        }
    // In the order they stand, which is the order Tab visits them.
    if (auto* down = dialog.Create<CImageButton>(kSliderDown, {}, {}, &container))
        down->SetImage(u"img_btn_subtract.png", 4);
    // The slider counts in hundreds of DPI, hence the division. This is only a starting position;
    // ShowActiveLevel sets the real one during Refresh.
    if (auto* slider = dialog.Create<DPISlider>(kDpiSlider, {}, {}, &container))
        slider->SetProgress(kDefaultDpiValues[0] / 100);
    if (auto* up = dialog.Create<CImageButton>(kSliderUp, {}, {}, &container))
        up->SetImage(u"img_btn_addvalue.png", 4);
    if (auto* marker = dialog.Create<MText>(kUnsentMarker, {}, {}, &container)) {
        marker->SetFontWidth(13);
        marker->SetTextColor(kMarkerColor);
        // Hidden until ShowUnsent has asked whether the current profile has pending changes.
        marker->SetVisible(false);
    }
    // Last, so that it lies above the levels it opens under.
    if (auto* palette = dialog.Create<PaletteBar>(kPalette, {}, {}, &container)) {
        // The eight colours here and the custom swatch make nine, which matches texts 757 to 765.
        // Another colour would move the custom swatch on to text 766, so the texts have to grow
        // with the list.
        palette->SetColors(kPaletteColors);
        palette->SetCustomSwatch(true);
        palette->SetVisible(false);
    }
}

void PerformancePage::BuildSettingsArea(MControl& container) {
    MDialog& dialog = host_.Dialog();
    auto caption = [&](int id) {
        if (auto* text = dialog.Create<MText>(id, {}, {}, &container)) {
            text->SetFontWidth(15);
            text->SetTextColor(kCaptionColor);
        }
    };
    caption(kRateCaption);
    dialog.Create<CHelpButton>(kRateHelp, {}, {}, &container);
    if (auto* reset = dialog.Create<CImageButton>(kRateReset, {}, {}, &container))
        reset->SetImage(u"btn_reset.png", 4);
    // These titles are fixed and the same in each language, so the buttons don't appear in
    // kCaptions. The lift-off buttons below are titled the same way.
    for (int i = 0; i < 4; ++i)
        if (auto* rate = dialog.Create<ColorButtonEx>(kRate125 + i, {}, kRateTitles[i], &container))
            rate->SetGroupName(kRateGroup);

    dialog.Create<CArea>(kLightArea, {}, {}, &container);
    for (int id : {kLightModeCaption, kSleepCaption})
        if (auto* text = dialog.Create<MText>(id, {}, {}, &container))
            text->SetFontWidth(14);
    if (auto* light = dialog.Create<MComboBox>(kLightMode, {}, {}, &container))
        for (int mode = 0; mode < kLightModes; ++mode)
            light->AddItem({}, mode);
    if (auto* sleep = dialog.Create<MComboBox>(kSleepLight, {}, {}, &container))
        for (const SleepChoice& choice : kSleepChoices)
            sleep->AddItem({}, choice.minutes);

    caption(kLiftCaption);
    dialog.Create<CHelpButton>(kLiftHelp, {}, {}, &container);
    for (int id : {kLift1mm, kLift2mm})
        if (auto* radio = dialog.Create<CRadioButton>(id, {}, id == kLift1mm ? u"1.0mm" : u"2.0mm",
                                                      &container))
            radio->SetGroupName(kLiftGroup);

    caption(kSensorCaption);
    dialog.Create<CHelpButton>(kSensorHelp, {}, {}, &container);
    // No group name here, unlike the radio buttons: the three boxes are independent, and OnSensor
    // combines their states into one stored value.
    for (int i = 0; i < 3; ++i)
        dialog.Create<CCheckButton>(kFirstSensor + i, {}, {}, &container);

    caption(kScrollCaption);
    dialog.Create<CHelpButton>(kScrollHelp, {}, {}, &container);
    for (int id : {kScrollStandard, kScrollReversed})
        if (auto* radio = dialog.Create<CRadioButton>(id, {}, {}, &container))
            radio->SetGroupName(kScrollGroup);

    caption(kEsportsCaption);
    dialog.Create<CHelpButton>(kEsportsHelp, {}, {}, &container);
    for (int id : {kEsportsPerformance, kEsportsPowerSaving})
        if (auto* radio = dialog.Create<CRadioButton>(id, {}, {}, &container))
            radio->SetGroupName(kEsportsGroup);
}

// ---- Layout ------------------------------------------------------------------

void PerformancePage::Layout(int right, int, float scale) {
    // Kept because Refresh lays out the rate row again and OnColorMark sizes the palette, both
    // without being given a scale.
    scale_ = scale;
    // Converts a design coordinate to window pixels and drops the fraction: 1121 at scale 1.25 is
    // 1401.25 and becomes 1401.
    const auto s = [scale](int v) { return static_cast<int>(static_cast<float>(v) * scale); };
    // The design is 1121 wide: the panels end at 1081 and leave 40 on both sides. With right =
    // 1321 at scale 1 the page moves (1321 - 1121) / 2 = 100 to the right. In a narrower window
    // the shift is 0, so the left edge stays in view and the right one runs out.
    const int dx = std::max(0, (right - s(1121)) / 2);
    offsetX_ = dx;
    MDialog& dialog = host_.Dialog();
    auto place = [&](int id, int l, int t, int r, int b) {
        // The arguments are design coordinates. dx is added after scaling because it is already in
        // window pixels; scaling it as well would push the page off centre.
        if (MControl* control = dialog.GetControl(id))
            control->SetRect({s(l) + dx, s(t), s(r) + dx, s(b)});
    };
    place(kDpiPanel, 40, 125, 1081, 435);
    place(kDpiCaption, 70, 140, 290, 172);
    place(kDpiHelp, 292, 146, 312, 166);
    place(kDpiReset, 1024, 144, 1048, 168);
    place(kActiveCaption, 70, 172, 400, 196);
    // Levels are 150 wide and start 162 apart, which leaves gaps of 12. The sixth runs from 70 + 5
    // * 162 = 880 to 1030, inside the panel's right edge at 1081.
    for (int i = 0; i < kDpiLevels; ++i)
        place(kFirstDpiLevel + i, 70 + i * 162, 200, 220 + i * 162, 250);
    place(kSliderDown, 70, 296, 100, 326);
    place(kDpiSlider, 110, 296, 990, 326);
    place(kSliderUp, 1000, 296, 1030, 326);
    place(kUnsentMarker, 70, 390, 700, 418);

    place(kSettingsPanel, 40, 445, 1081, 712);
    place(kRateCaption, 80, 450, 250, 476);
    place(kRateHelp, 252, 453, 272, 473);
    place(kRateReset, 440, 452, 464, 476);
    // The rate row depends on the connection as well as the window size, so it has its own method.
    // That method reads offsetX_, which therefore has to be set before this call.
    LayoutRateRow(scale);
    place(kLightCaption, 560, 450, 760, 476);
    place(kLightArea, 560, 478, 1060, 510);
    place(kLightModeCaption, 560, 480, 650, 508);
    place(kLightMode, 650, 480, 800, 508);
    place(kSleepCaption, 820, 480, 910, 508);
    place(kSleepLight, 910, 480, 1050, 508);

    place(kLiftCaption, 80, 530, 250, 556);
    place(kLiftHelp, 252, 533, 272, 553);
    place(kLift1mm, 80, 562, 170, 590);
    place(kLift2mm, 180, 562, 270, 590);

    place(kSensorCaption, 320, 530, 480, 556);
    place(kSensorHelp, 482, 533, 502, 553);
    // Rows are 28 high and 32 apart: 562 to 590, 594 to 622 and 626 to 654.
    for (int i = 0; i < 3; ++i)
        place(kFirstSensor + i, 320, 562 + i * 32, 540, 590 + i * 32);

    place(kScrollCaption, 560, 530, 760, 556);
    place(kScrollHelp, 762, 533, 782, 553);
    place(kScrollStandard, 560, 562, 760, 590);
    place(kScrollReversed, 560, 594, 760, 622);

    place(kEsportsCaption, 820, 530, 1000, 556);
    place(kEsportsHelp, 1002, 533, 1022, 553);
    place(kEsportsPerformance, 820, 562, 1050, 590);
    place(kEsportsPowerSaving, 820, 594, 1050, 622);
}

// Wired: only 1000 Hz, in the first place of the row. Otherwise all four,
// each next one 100 × the window scale to the right. The row moves with the
// page when a wide window centres it.
void PerformancePage::LayoutRateRow(float scale) {
    MDialog& dialog = host_.Dialog();
    const auto s = [scale](int v) { return static_cast<int>(static_cast<float>(v) * scale); };
    // Taken from the last Layout, because Refresh calls this method without knowing the window's
    // width.
    const int dx = offsetX_;
    const MRect first{s(80) + dx, s(480), s(160) + dx, s(508)};
    // Buttons are 80 wide at scale 1, so a step of 100 leaves 20 between them.
    const int step = static_cast<int>(100.0f * scale);
    const bool wired = host_.ConnectionMode() == kModeWired;
    for (int i = 0; i < 4; ++i) {
        auto* rate = dialog.GetControl<ColorButtonEx>(kRate125 + i);
        if (rate == nullptr)
            continue;
        // When wired, all four buttons get the first rectangle and three of them are hidden, so
        // the 1000Hz button moves from the fourth place to the first.
        const int place = wired ? 0 : i;
        rate->SetRect(
            {first.left + place * step, first.top, first.right + place * step, first.bottom});
        rate->SetVisible(!wired || kRate125 + i == kRate1000);
    }
    // Only the display changes here. The stored rate code stays as it is and shows again once the
    // connection is no longer wired.
    if (wired)
        CheckRate(kRate1000);
}

// ---- Language ------------------------------------------------------------------

void PerformancePage::ApplyLanguage() {
    MDialog& dialog = host_.Dialog();
    ApplyCaptions(dialog, kCaptions, [](int id) { return LookUpText(id); });
    // This tool tip joins four texts, one to a line, so it can't be a row of kCaptions, where a
    // control has a single text.
    if (MControl* help = dialog.GetControl(kSensorHelp))
        help->SetTooltip(LookUpText(575) + u"\n" + LookUpText(577) + u"\n" + LookUpText(578) +
                         u"\n" + LookUpText(579));
    // Must follow ApplyCaptions: the help buttons take their names from the captions' titles,
    // which would otherwise still be empty or in the previous language.
    NameDpiControls();
    // The field shows the chosen item's text as it was when chosen: choose
    // it again so that it shows the new language too.
    if (auto* light = dialog.GetControl<MComboBox>(kLightMode)) {
        for (int mode = 0; mode < kLightModes; ++mode)
            light->SetItemText(mode, LookUpText(531 + mode));
        light->SetCurSel(light->GetCurSel());
    }
    if (auto* sleep = dialog.GetControl<MComboBox>(kSleepLight)) {
        for (size_t i = 0; i < kSleepChoices.size(); ++i)
            sleep->SetItemText(static_cast<int>(i), Format(u"%d %s", kSleepChoices[i].count,
                                                           LookUpText(kSleepChoices[i].unitText)));
        sleep->SetCurSel(sleep->GetCurSel());
    }
}

// The palette is read with the level whose colour it changes.
void PerformancePage::NamePalette(PaletteBar& palette) const {
    // paletteLevel_ counts from 0 and is -1 while the palette is closed; the spoken number counts
    // from 1, so index 2 is read as level 3. Has to be called again whenever paletteLevel_ changes
    // while the palette is in use.
    palette.SetAccessibleName(paletteLevel_ < 0
                                  ? LookUpText(kTextPaletteName)
                                  : Format(LookUpText(kTextPaletteOfLevel), paletteLevel_ + 1));
}

// The controls that show no text of their own, for screen readers.
void PerformancePage::NameDpiControls() {
    MDialog& dialog = host_.Dialog();
    for (int i = 0; i < kDpiLevels; ++i)
        if (auto* level = dialog.GetControl<DPIControl>(kFirstDpiLevel + i))
            level->SetLevelName(Format(LookUpText(kTextLevelName), i + 1));
    if (MControl* slider = dialog.GetControl(kDpiSlider))
        slider->SetAccessibleName(LookUpText(kTextSliderName));
    if (auto* palette = dialog.GetControl<PaletteBar>(kPalette)) {
        // The language can change while the palette is open, so the name is built from the current
        // paletteLevel_ and not from the general text alone.
        NamePalette(*palette);
        std::vector<std::u16string> names;
        for (int i = 0; i < palette->SwatchCount(); ++i)
            names.push_back(LookUpText(kTextFirstSwatch + i));
        palette->SetSwatchNames(std::move(names));
    }
    // A help button is called by what it explains; its paragraph (the tool
    // tip) is the description read after the name.
    constexpr std::pair<int, int> kHelpOf[] = {
        {kDpiHelp, kDpiCaption},       {kRateHelp, kRateCaption},
        {kLiftHelp, kLiftCaption},     {kSensorHelp, kSensorCaption},
        {kScrollHelp, kScrollCaption}, {kEsportsHelp, kEsportsCaption}};
    for (const auto& [help, caption] : kHelpOf) {
        auto* text = dialog.GetControl<MControlFont>(caption);
        // Both controls are needed: the button to be named and the caption that supplies the
        // words. A pair with either one absent is passed over.
        if (MControl* button = dialog.GetControl(help); button != nullptr && text != nullptr)
            button->SetAccessibleName(Format(LookUpText(kTextHelpName), text->GetTitle()));
    }
}

// ---- Store -----------------------------------------------------------------------

// What the mouse is sent for the key: a file may have stored anything.
int32_t PerformancePage::Read(std::u16string_view key) const {
    // A key that the profile doesn't hold counts as 0 and still goes through EffectiveConfigValue,
    // so callers never have to deal with an absent value.
    return EffectiveConfigValue(key, store_.Config(host_.CurrentProfile(), key).value_or(0));
}

// The rules above keep every value in its range; the store's range check is
// the last guard, so that nothing the mouse cannot take is ever stored (and
// later sent). A key the mouse reports (the level count a reset of the
// levels writes) has no range and is kept as given.
void PerformancePage::Store(std::u16string_view key, int32_t value) {
    const int32_t profile = host_.CurrentProfile();
    // Compares with the raw stored value and not with Read. An absent key is equal to no number,
    // so even 0 is written for it, and a stored value that Read would have replaced is
    // overwritten. An unchanged value returns here and doesn't mark the profile as unsent.
    if (store_.Config(profile, key) == value)
        return;
    ConfigCheck check = store_.SetConfig(profile, key, value);
    if (check == ConfigCheck::NotEditable)
        check =
            store_.KeepConfig(profile, key, value) ? ConfigCheck::Accepted : ConfigCheck::NotStored;
    // Only a value that was really stored makes the profile pending; a refused one leaves the mark
    // as it was.
    if (check == ConfigCheck::Accepted)
        unsent_.Mark(profile);
}

// ---- Refresh -------------------------------------------------------------------

void PerformancePage::Refresh() {
    MDialog& dialog = host_.Dialog();
    // The palette belongs to one level of what was shown before. Closing it first keeps a later
    // colour choice from landing on a level whose contents have just been replaced.
    HidePalette();
    // Each control from its key, in the order the page lists them; the light
    // mode once more at the end, after the sleep light that shares its area.
    const int32_t lightMode = Read(ConfigKey::light_mode);
    if (auto* light = dialog.GetControl<MComboBox>(kLightMode))
        light->SelectData(lightMode);
    // This box belongs to the key page, but its value comes from the same profile and is shown
    // along with the others.
    if (auto* box = dialog.GetControl<MControlFont>(kResponseTime))
        box->SetTitle(Decimal(Read(ConfigKey::button_respondtime)));
    // Value 2 means performance and anything else shows as power saving, so one of the two is
    // checked for each value. OnEsports writes 2 or 1 to match.
    const bool performanceMode = Read(ConfigKey::esports_flag) == 2;
    if (auto* radio = dialog.GetControl<CRadioButton>(kEsportsPerformance))
        radio->SetCheck(performanceMode);
    if (auto* radio = dialog.GetControl<CRadioButton>(kEsportsPowerSaving))
        radio->SetCheck(!performanceMode);
    CheckRate(RateButtonOf(Read(ConfigKey::report_rate)));
    // Must come after CheckRate: for a wired mouse the row then replaces the stored rate's check
    // with the one for 1000Hz. The other way round, a hidden button could end up checked.
    LayoutRateRow(scale_);
    for (int i = 0; i < kDpiLevels; ++i)
        if (auto* level = dialog.GetControl<DPIControl>(kFirstDpiLevel + i))
            level->SetDPIValue(Read(ConfigKey::dpi_group_value[static_cast<size_t>(i)]));
    for (int i = 0; i < kDpiLevels; ++i)
        if (auto* level = dialog.GetControl<DPIControl>(kFirstDpiLevel + i))
            level->SetColor(
                static_cast<uint32_t>(Read(ConfigKey::dpi_group_rgb[static_cast<size_t>(i)])));
    // Comes after the loops above because ShowActiveLevel takes the slider position from the
    // level's control. Called earlier, it would show the DPI value of the previous contents.
    ShowActiveLevel(ActiveLevel(Read(ConfigKey::dpi_index)));
    const int32_t sensor = Read(ConfigKey::sensor_flag);
    for (int i = 0; i < 3; ++i)
        if (auto* check = dialog.GetControl<CCheckButton>(kFirstSensor + i))
            check->SetCheck(HasSensorBit(sensor, i));
    // Value 2 checks the 2.0mm button and any other value the 1.0mm one, so the pair is never left
    // without a choice.
    const bool twoMm = Read(ConfigKey::liftoff_height) == 2;
    if (auto* radio = dialog.GetControl<CRadioButton>(kLift2mm))
        radio->SetCheck(twoMm);
    if (auto* radio = dialog.GetControl<CRadioButton>(kLift1mm))
        radio->SetCheck(!twoMm);
    // Here 0 stands for standard and all other values for reversed, the reverse of what OnScroll
    // writes from the buttons.
    const bool standard = Read(ConfigKey::scroll_flag) == 0;
    if (auto* radio = dialog.GetControl<CRadioButton>(kScrollStandard))
        radio->SetCheck(standard);
    if (auto* radio = dialog.GetControl<CRadioButton>(kScrollReversed))
        radio->SetCheck(!standard);
    lock_.ShowStored(Read(ConfigKey::leftbtn_lock) == 1);
    if (auto* sleep = dialog.GetControl<MComboBox>(kSleepLight))
        sleep->SelectData(Read(ConfigKey::sleep_light));
    if (auto* light = dialog.GetControl<MComboBox>(kLightMode))
        light->SelectData(Read(ConfigKey::light_mode));
    for (int id : {kLightArea, kLightModeCaption, kLightMode})
        if (MControl* control = dialog.GetControl(id))
            control->SetVisible(true);
    ShowUnsent();
}

void PerformancePage::ShowActiveLevel(int level) {
    // selectedDpi_ holds a control id, not an index. Clamping keeps it on an existing level: with
    // six levels, 9 becomes index 5 and id 106, and -1 becomes index 0 and id 101.
    selectedDpi_ = kFirstDpiLevel + std::clamp(level, 0, kDpiLevels - 1);
    if (auto* control = host_.Dialog().GetControl<DPIControl>(selectedDpi_)) {
        control->SetCheckState(1);
        // The value is read from the control, so the control has to be up to date before this
        // method is called.
        ShowSlider(control->GetDPIValue());
    }
}

void PerformancePage::ShowSlider(int value) {
    // Integer division drops what is below a full hundred: 1650 is shown at position 16. The level
    // itself keeps 1650.
    if (auto* slider = host_.Dialog().GetControl<DPISlider>(kDpiSlider))
        slider->SetProgress(value / 100);
}

void PerformancePage::CheckRate(int buttonId) {
    // Sets all four states, so checking one button also unchecks the rest without depending on the
    // group name.
    for (int id = kRate125; id <= kRate1000; ++id)
        if (auto* rate = host_.Dialog().GetControl<ColorButtonEx>(id))
            rate->SetCheck(id == buttonId);
}

void PerformancePage::ShowUnsent() {
    if (MControl* marker = host_.Dialog().GetControl(kUnsentMarker))
        marker->SetVisible(unsent_.IsPending(host_.CurrentProfile()));
}

// ---- The mouse's own changes -------------------------------------------------------

void PerformancePage::SelectLightMode(int32_t mode) {
    // Changes only what the list shows; nothing is stored or queued for the mouse here.
    if (auto* light = host_.Dialog().GetControl<MComboBox>(kLightMode))
        light->SelectData(mode);
}

void PerformancePage::SelectDpiLevel(int32_t level) {
    // Also moves selectedDpi_, so from here on the slider edits the level the mouse switched to.
    // The index isn't stored here.
    ShowActiveLevel(level);
}

// A wired mouse shows only its 1000 Hz button, whatever the code says.
void PerformancePage::CheckReportRate(int32_t rateCode) {
    CheckRate(host_.ConnectionMode() == kModeWired ? kRate1000 : RateButtonOf(rateCode));
}

// ---- Notifications -----------------------------------------------------------------

bool PerformancePage::OnNotify(int id, int code, intptr_t param) {
    return routes_.Route(id, code, param);
}

// Each control's notifications, with the value they carry: a DPI level's
// typed value and its colour mark, the slider's position, the palette's
// colour, the choice of a list.
void PerformancePage::RouteControls() {
    // The handlers capture the level by value, since the loop variable is gone by the time they
    // run. They also hold this, so the page must stay at the same address once it has been built.
    for (int level = 0; level < kDpiLevels; ++level) {
        const int id = kFirstDpiLevel + level;
        routes_.On(id, kNotifyClick, [this, level](intptr_t) { OnDpiLevelClick(level); });
        routes_.On(id, kNotifyEditEnd, [this, level](intptr_t value) {
            OnDpiLevelCommitted(level, static_cast<int32_t>(value));
        });
        routes_.On(id, kNotifyTextChanging, [this, level](intptr_t value) {
            OnDpiLevelTyping(level, static_cast<int32_t>(value));
        });
        routes_.On(id, kNotifyColorMark, [this, level](intptr_t) { OnColorMark(level); });
    }
    // Positions passed while dragging only update the display, and the click notification stores
    // the final one. A drag therefore doesn't write each value it crosses.
    routes_.On(kDpiSlider, kNotifyTextChanging,
               [this](intptr_t position) { OnSlider(static_cast<int>(position), false); });
    routes_.On(kDpiSlider, kNotifyClick,
               [this](intptr_t position) { OnSlider(static_cast<int>(position), true); });
    routes_.On(kPalette, kNotifyPaletteClosed, [this](intptr_t) { ReturnFromPalette(); });
    routes_.On(kPalette, kNotifyClick, [this](intptr_t color) { OnPaletteChoice(color); });
    // Turns a button index from 0 to 3 into a rate code from 1 to 4, the inverse of RateButtonOf.
    for (int rate = 0; rate <= kRate1000 - kRate125; ++rate)
        routes_.On(kRate125 + rate, kNotifyClick, [this, rate](intptr_t) { OnRate(rate + 1); });
    for (int sensor = 0; sensor < 3; ++sensor)
        routes_.OnClick(kFirstSensor + sensor, [this] { OnSensor(); });
    RouteSettingControls();
}

void PerformancePage::RouteSettingControls() {
    routes_.OnClick(kDpiReset, [this] { OnDpiReset(); });
    routes_.OnClick(kSliderUp, [this] { OnSliderStep(1); });
    routes_.OnClick(kSliderDown, [this] { OnSliderStep(-1); });
    routes_.OnClick(kRateReset, [this] { OnRateReset(); });
    routes_.On(kLightMode, kNotifyClick,
               [this](intptr_t position) { OnLightMode(static_cast<int>(position)); });
    routes_.On(kSleepLight, kNotifyClick,
               [this](intptr_t position) { OnSleepLight(static_cast<int>(position)); });
    // One handler serves both buttons of a pair and asks the controls which one is checked. That
    // only works if the button has already switched by the time its click arrives; the scroll and
    // esports pairs below depend on the same order.
    for (int id : {kLift1mm, kLift2mm})
        routes_.OnClick(id, [this] { OnLiftOff(); });
    for (int id : {kScrollStandard, kScrollReversed})
        routes_.OnClick(id, [this] { OnScroll(); });
    for (int id : {kEsportsPerformance, kEsportsPowerSaving})
        routes_.OnClick(id, [this] { OnEsports(); });
    routes_.Claim(kUnsentMarker);
}

DPIControl* PerformancePage::DpiLevel(int level) const {
    return host_.Dialog().GetControl<DPIControl>(kFirstDpiLevel + level);
}

void PerformancePage::OnDpiLevelClick(int level) {
    auto* control = DpiLevel(level);
    if (control == nullptr)
        return;
    // An open palette stays if it belongs to the clicked level. One opened for another level is
    // closed, so that it doesn't go on colouring a level other than the one now selected.
    if (paletteLevel_ != level)
        HidePalette();
    selectedDpi_ = kFirstDpiLevel + level;
    ShowSlider(control->GetDPIValue());
    Store(ConfigKey::dpi_index, level);
}

void PerformancePage::OnDpiLevelCommitted(int level, int32_t typed) {
    auto* control = DpiLevel(level);
    if (control == nullptr)
        return;
    // Committing a value also makes this level the active one, so the selection, the check mark
    // and the stored index change together with the value.
    selectedDpi_ = kFirstDpiLevel + level;
    control->SetCheckState(1);
    const int32_t value = CommittedDpi(typed);
    // The control gets back the value as CommittedDpi returned it, so the field, the slider and
    // the store agree even if something else was typed.
    control->SetDPIValue(value);
    ShowSlider(value);
    Store(ConfigKey::dpi_index, level);
    Store(ConfigKey::dpi_group_value[static_cast<size_t>(level)], value);
}

// The level being typed is limited; the slider follows it when it is the
// selected level (it becomes so when the value is committed).
void PerformancePage::OnDpiLevelTyping(int level, int32_t typed) {
    const int32_t value = TypingDpi(typed);
    // Writes back only if TypingDpi changed the number, so an acceptable entry is left just as the
    // user is typing it. Nothing is stored until the value is committed.
    if (value != typed)
        if (auto* control = DpiLevel(level))
            control->SetDPIValue(value);
    if (kFirstDpiLevel + level == selectedDpi_)
        ShowSlider(value);
}

// position: where the knob was dragged to; committed on letting go.
void PerformancePage::OnSlider(int position, bool committed) {
    MDialog& dialog = host_.Dialog();
    const SliderDpi dpi = SliderValue(position);
    // SliderValue may answer with another position than the one asked for; the knob is then moved
    // there so that it matches the DPI value shown.
    if (dpi.position != position)
        if (auto* slider = dialog.GetControl<DPISlider>(kDpiSlider))
            slider->SetProgress(dpi.position);
    if (auto* control = dialog.GetControl<DPIControl>(selectedDpi_))
        control->SetDPIValue(dpi.value);
    // The index comes from the selected control's id: 103 gives 103 - 101 = 2, the third level.
    // selectedDpi_ must therefore hold a level's id before the slider is used.
    if (committed)
        Store(ConfigKey::dpi_group_value[static_cast<size_t>(selectedDpi_ - kFirstDpiLevel)],
              dpi.value);
}

void PerformancePage::OnSliderStep(int delta) {
    auto* slider = host_.Dialog().GetControl<DPISlider>(kDpiSlider);
    if (slider == nullptr)
        return;
    slider->SetProgress(slider->GetProgress() + delta);
    // Reads the position back from the slider instead of adding delta a second time, so whatever
    // the slider made of the request is what gets stored. A step counts as committed at once.
    OnSlider(slider->GetProgress(), true);
}

void PerformancePage::OnDpiReset() {
    // Any answer but 1 leaves the levels untouched.
    if (host_.ShowMessageBox(LookUpText(258), LookUpText(253), kOkCancel) != 1)
        return;
    MDialog& dialog = host_.Dialog();
    HidePalette();
    Store(ConfigKey::dpi_count, 5);
    // Each level's store entries and control are set together, so the page shows the defaults
    // without a full Refresh.
    for (int i = 0; i < kDpiLevels; ++i) {
        const auto index = static_cast<size_t>(i);
        Store(ConfigKey::dpi_group_value[index], kDefaultDpiValues[index]);
        Store(ConfigKey::dpi_group_rgb[index], static_cast<int32_t>(kDefaultDpiColors[index]));
        if (auto* level = dialog.GetControl<DPIControl>(kFirstDpiLevel + i)) {
            level->SetEnabled(true);
            level->SetDPIValue(kDefaultDpiValues[index]);
            level->SetColor(kDefaultDpiColors[index]);
        }
    }
    Store(ConfigKey::dpi_index, 1);
    // Selects the second level, as index 1 was stored. It follows the loop because the slider
    // takes its position from the level's value, which must be the default by then.
    ShowActiveLevel(1);
}

void PerformancePage::OnRate(int rateCode) {
    // Clicking the rate that is already stored changes nothing, because Store returns early for an
    // equal value.
    Store(ConfigKey::report_rate, rateCode);
}

void PerformancePage::OnRateReset() {
    if (host_.ShowMessageBox(LookUpText(259), LookUpText(257), kOkCancel) != 1)
        return;
    Store(ConfigKey::report_rate, 4);
    // Code 4 belongs to the 1000Hz button, so the display and the stored value agree. The button
    // is checked here because no click on it did so.
    CheckRate(kRate1000);
}

// The light mode goes to the mouse at once (SendLightMode): it is never pending.
void PerformancePage::OnLightMode(int position) {
    const intptr_t mode = ItemData(kLightMode, position);
    if (mode < 0)
        return;
    // Writes to the store directly, because Store would mark the profile as unsent although the
    // mode is sent right away by the task queued below.
    currentLightMode_ = static_cast<int32_t>(mode);
    (void)store_.SetConfig(host_.CurrentProfile(), ConfigKey::light_mode, currentLightMode_);
    host_.QueueTask(DeviceTask::SendLightMode);
}

void PerformancePage::OnSleepLight(int position) {
    const intptr_t delay = ItemData(kSleepLight, position);
    // What is stored is the item's minutes, not its position: the last item, at position 6, stores
    // 60. A negative result means there is no such choice, and the setting is left alone.
    if (delay >= 0)
        Store(ConfigKey::sleep_light, static_cast<int32_t>(delay));
}

// What the list's item at position stands for; -1 for none.
intptr_t PerformancePage::ItemData(int id, int position) const {
    const auto* list = host_.Dialog().GetControl<MComboBox>(id);
    return list != nullptr ? list->GetItemData(position) : -1;
}

namespace {
// A control that isn't found counts as unchecked. It is used for radio buttons too, so those must
// be obtainable as CCheckButton.
bool Checked(const MDialog& dialog, int id) {
    auto* button = dialog.GetControl<CCheckButton>(id);
    return button != nullptr && button->GetCheck();
}
} // namespace

void PerformancePage::OnLiftOff() {
    // Looking at one button of the pair is enough, since they exclude each other. OnScroll and
    // OnEsports decide in the same way.
    Store(ConfigKey::liftoff_height, Checked(host_.Dialog(), kLift2mm) ? 2 : 1);
}

void PerformancePage::OnSensor() {
    const MDialog& dialog = host_.Dialog();
    // All three states share one stored value, so a click on any box rebuilds the whole value from
    // all of them. Refresh takes it apart again with HasSensorBit.
    Store(ConfigKey::sensor_flag,
          SensorFlag(Checked(dialog, kFirstSensor), Checked(dialog, kFirstSensor + 1),
                     Checked(dialog, kFirstSensor + 2)));
}

void PerformancePage::OnScroll() {
    Store(ConfigKey::scroll_flag, Checked(host_.Dialog(), kScrollStandard) ? 0 : 1);
}

void PerformancePage::OnEsports() {
    Store(ConfigKey::esports_flag, Checked(host_.Dialog(), kEsportsPerformance) ? 2 : 1);
}

// ---- Colours ---------------------------------------------------------------------

void PerformancePage::OnColorMark(int index) {
    MDialog& dialog = host_.Dialog();
    auto* palette = dialog.GetControl<PaletteBar>(kPalette);
    auto* level = DpiLevel(index);
    if (palette == nullptr || level == nullptr)
        return;
    if (paletteLevel_ == index && palette->IsVisible()) {
        HidePalette(); // a second click on the mark closes it
        return;
    }
    // Set before NamePalette, which reads it to say which level's colour is being changed.
    paletteLevel_ = index;
    NamePalette(*palette);
    palette->SetSelectedColor(level->GetColor());
    const MRect below = level->GetRect();
    const int side = static_cast<int>(24.0f * scale_);
    // Each swatch takes its side plus 6. At scale 1, nine swatches need 9 * (24 + 6) = 270.
    const int width = palette->SwatchCount() * (side + 6);
    const MRect panel = dialog.GetControl(kDpiPanel) != nullptr
                            ? dialog.GetControl(kDpiPanel)->GetRect()
                            : MRect{0, 0, below.left + width, 0};
    // The palette starts under its level but has to end 20 before the panel's right edge. At scale
    // 1 without centring, the sixth level begins at 880, while 1081 - 20 - 270 = 791, so the
    // palette moves left to 791. The fifth, at 718, needs no shift.
    const int left = std::min(below.left, panel.right - 20 - width);
    palette->SetRect({left, below.bottom + 6, left + width, below.bottom + 6 + side});
    palette->SetVisible(true);
    // Opened from the keyboard: the keys go on to the swatches.
    if (level->HasFocus())
        palette->SetFocus();
}

// The keyboard goes back to the level whose colour the palette edited.
void PerformancePage::ReturnFromPalette() {
    MDialog& dialog = host_.Dialog();
    MControl* palette = dialog.GetControl(kPalette);
    // The focus moves before HidePalette is called, because that call resets paletteLevel_ and the
    // way back to the level would be lost. If the focus is elsewhere, it stays there.
    if (palette != nullptr && palette->HasFocus() && paletteLevel_ >= 0)
        if (MControl* level = dialog.GetControl(kFirstDpiLevel + paletteLevel_))
            level->SetFocus();
    HidePalette();
}

void PerformancePage::OnPaletteChoice(intptr_t color) {
    // paletteLevel_ is -1 while no level is being coloured and is used as an array index below, so
    // a choice arriving then is ignored.
    if (paletteLevel_ < 0 || paletteLevel_ >= kDpiLevels)
        return;
    // Keeps the low 24 bits, so 0xFF123456 becomes 0x123456. The stored number is then never
    // negative as an int32_t, and the control and the store hold the same colour.
    const auto colour = static_cast<uint32_t>(color) & 0xFFFFFF;
    if (auto* level = host_.Dialog().GetControl<DPIControl>(kFirstDpiLevel + paletteLevel_))
        level->SetColor(colour);
    Store(ConfigKey::dpi_group_rgb[static_cast<size_t>(paletteLevel_)],
          static_cast<int32_t>(colour));
    ReturnFromPalette();
}

void PerformancePage::HidePalette() {
    // -1 means that no level is being edited. It is reset even if the palette control doesn't
    // exist, and hiding an already closed palette changes nothing, so callers needn't check first.
    paletteLevel_ = -1;
    if (MControl* palette = host_.Dialog().GetControl(kPalette))
        palette->SetVisible(false);
}

} // namespace tq
