/*
 * Shows four pointer settings of the desktop in controls of the settings page and writes the
 * user's changes back through PointerSettings. Build creates the controls without places or texts;
 * Layout, ApplyLanguage and Load then fill those in, finding each control by its id. An empty
 * optional from PointerSettings means the setting is not offered, and Offer then disables its
 * controls. Changes arrive through the handlers that Route registers. No value is kept here, so
 * RestoreDefaults reads each setting afresh before writing it. The setters' results are discarded:
 * a control keeps the user's choice until the next Load reads the desktop again.
 */
#include "settings/PointerSection.h"

#include "i18n/Language.h"
#include "platform/Text.h"
#include "settings/PointerIds.h"
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/MDialog.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace tq {

using namespace Tessel;

namespace {

// The slider's step is the index, longest time first and 70 ms apart: step 0 is 900, step 5 is 900
// - 5 * 70 = 550, step 10 is 200. The slider's range and the values given to a screen reader both
// come from this array, so they stay in agreement with it.
constexpr std::array<int32_t, 11> kDoubleClickTimes{900, 830, 760, 690, 620, 550,
                                                    480, 410, 340, 270, 200};
// Has to be an entry of kDoubleClickTimes: RestoreDefaults places the slider through
// StepOfDoubleClickTime, which answers 0, the 900 ms end, for a time it does not find.
constexpr int32_t kDefaultDoubleClickTime = 550;
constexpr int32_t kDefaultWheelLines = 3;
// Serves both as the upper limit of the field and as the border in ShowWheelLines between a line
// count and one page per notch. A limit of three digits would also need a larger SetMaxLength in
// Build.
constexpr int32_t kMaxWheelLines = 20;
constexpr int kWheelSliderInitial = 3;
constexpr char16_t kWheelGroup[] = u"wheel";

constexpr uint32_t kPanelColor = 0xE60F161E;
constexpr uint32_t kPanelBorder = 0xFF22313E;
constexpr uint32_t kValueColor = 0xFFFFFFFF;
constexpr uint32_t kNoteColor = 0xFF8FA3B8;
constexpr uint32_t kCaptionColor = 0xFFD6E2EE;
constexpr uint32_t kDisabledColor = 0xFF6F8499;

struct Caption {
    int control;
    int textId;
};
// The check box and the two radio buttons carry their own text, so they stand here among the plain
// captions; ApplyLanguage reaches them all as MControlFont.
constexpr Caption kCaptions[] = {{kPointerHeader, 630},
                                 {kSpeedCaption, 631},
                                 {kSpeedSlow, 632},
                                 {kSpeedFast, 633},
                                 {kPrecisionCheck, 634},
                                 {kWheelCaption, 635},
                                 {kWheelLinesRadio, 636},
                                 {kWheelPageRadio, 637},
                                 {kWheelLinesCaption, 638},
                                 {kDoubleClickCaption, 639},
                                 {kDoubleClickSlow, 640},
                                 {kDoubleClickFast, 641},
                                 {kSpeedNote, kTextNotOffered},
                                 {kPrecisionNote, kTextNotOffered},
                                 {kWheelNote, kTextNotOffered},
                                 {kDoubleClickNote, kTextNotOffered}};

// Sliders have "Slow" and "Fast" beside them: a screen reader names them
// by their captions instead.
constexpr Caption kAccessibleNames[] = {
    {kSpeedSlider, 631}, {kDoubleClickSlider, 639}, {kWheelSlider, 638}};

// The controls each setting owns, its caption (dimmed with them) and note.
struct SettingControls {
    PointerSetting setting;
    int note;
    int caption;                 // 0: none
    std::array<int, 4> controls; // 0: unused
};
// Precision has no caption to dim because its check box holds the text. For the wheel only
// kWheelLinesCaption is dimmed; the heading kWheelCaption keeps its colour.
constexpr SettingControls kSettingControls[] = {
    {PointerSetting::Speed, kSpeedNote, kSpeedCaption, {kSpeedSlider, 0, 0, 0}},
    {PointerSetting::Precision, kPrecisionNote, 0, {kPrecisionCheck, 0, 0, 0}},
    {PointerSetting::WheelLines,
     kWheelNote,
     kWheelLinesCaption,
     {kWheelSlider, kWheelLinesEdit, kWheelPageRadio, kWheelLinesRadio}},
    {PointerSetting::DoubleClick,
     kDoubleClickNote,
     kDoubleClickCaption,
     {kDoubleClickSlider, 0, 0, 0}},
};

// Design-width places (the window's 1121 x 780), shifted by dx.
struct Place {
    int control;
    MRect rect;
};
// Rectangles are left, top, right, bottom. The speed and double-click notes (300 to 520) cover the
// place of their value labels (470 to 520), so a label has to be empty while its note shows;
// LoadSpeed and LoadDoubleClick see to that.
constexpr Place kPlaces[] = {
    {kPointerPanel, {60, 420, 1060, 700}},
    {kPointerHeader, {90, 435, 520, 469}},
    // Left column: speed, precision, double-click.
    {kSpeedCaption, {90, 480, 300, 508}},
    {kSpeedNote, {300, 480, 520, 508}},
    {kSpeedLabel, {470, 480, 520, 508}},
    {kSpeedSlow, {90, 512, 170, 540}},
    {kSpeedSlider, {175, 512, 435, 540}},
    {kSpeedFast, {440, 512, 520, 540}},
    {kPrecisionCheck, {90, 556, 360, 586}},
    {kPrecisionNote, {360, 556, 520, 586}},
    {kDoubleClickCaption, {90, 606, 300, 634}},
    {kDoubleClickNote, {300, 606, 520, 634}},
    {kDoubleClickLabel, {470, 606, 520, 634}},
    {kDoubleClickSlow, {90, 638, 170, 666}},
    {kDoubleClickSlider, {175, 638, 435, 666}},
    {kDoubleClickFast, {440, 638, 520, 666}},
    // Right column: the wheel.
    {kWheelCaption, {610, 480, 800, 508}},
    {kWheelNote, {800, 480, 1030, 508}},
    {kWheelLinesRadio, {610, 516, 1030, 546}},
    {kWheelPageRadio, {610, 552, 1030, 582}},
    {kWheelLinesCaption, {610, 598, 930, 628}},
    {kWheelLinesEdit, {960, 598, 1030, 628}},
    {kWheelSlider, {610, 638, 1030, 666}},
};

} // namespace

// Step 3 gives 690, while 500 is no step and comes back as 500. Testing for a negative step first
// matters, as the cast to size_t would turn it into a huge index.
int32_t DoubleClickTimeOfStep(int32_t step) {
    if (step < 0 || step >= static_cast<int32_t>(kDoubleClickTimes.size()))
        return step;
    return kDoubleClickTimes[static_cast<size_t>(step)];
}

// Matches exact times only: 480 gives step 7, but 500 gives 0. The slider then stands at its 900
// ms end while the label still shows the real 500.
int32_t StepOfDoubleClickTime(int32_t milliseconds) {
    for (size_t step = 0; step < kDoubleClickTimes.size(); ++step)
        if (kDoubleClickTimes[step] == milliseconds)
            return static_cast<int32_t>(step);
    return 0;
}

// Both are held by reference, so the dialog and the settings must outlive the section.
PointerSection::PointerSection(MDialog& dialog, PointerSettings& settings)
    : dialog_(dialog), settings_(settings) {}

// Has to run before Load, Layout and ApplyLanguage, which skip any control they cannot find.
// Whether a note is visible is not decided here but by the first Load, through Offer.
void PointerSection::Build(MControl& page) {
    if (auto* panel = dialog_.Create<CRoundArea>(kPointerPanel, {}, {}, &page)) {
        panel->SetBkColor(kPanelColor);
        panel->SetBorderColor(kPanelBorder);
        panel->SetRadius(12);
    }
    auto text = [&](int id, int size, uint32_t color, int align) {
        if (auto* control = dialog_.Create<MText>(id, {}, {}, &page)) {
            control->SetFontWidth(size);
            control->SetTextColor(color);
            control->SetAlignment(align);
        }
    };
    text(kPointerHeader, 16, kValueColor, kAlignLeft);
    for (int id : {kSpeedCaption, kWheelCaption, kWheelLinesCaption, kDoubleClickCaption})
        text(id, 14, kCaptionColor, kAlignLeft);
    for (int id : {kSpeedSlow, kDoubleClickSlow})
        text(id, 12, kNoteColor, kAlignLeft);
    for (int id : {kSpeedFast, kDoubleClickFast})
        text(id, 12, kNoteColor, kAlignRight);
    for (int id : {kSpeedLabel, kDoubleClickLabel})
        text(id, 14, kValueColor, kAlignRight);
    for (int id : {kSpeedNote, kPrecisionNote, kWheelNote, kDoubleClickNote})
        text(id, 12, kNoteColor, kAlignRight);

    // Created in reading order, which is the Tab order: the left column
    // (speed, precision, double-click), then the wheel on the right.
    auto slider = [&](int id, int max) {
        if (auto* control = dialog_.Create<MSlider>(id, {}, {}, &page))
            control->SetRange(0, max);
    };
    // Positions start at 0 and speeds at 1, so a position is the speed less one throughout: speed
    // 10 is position 9.
    slider(kSpeedSlider, kPointerSpeedMax - 1);
    dialog_.Create<CCheckButton>(kPrecisionCheck, {}, {}, &page);
    slider(kDoubleClickSlider, static_cast<int>(kDoubleClickTimes.size()) - 1);
    // A screen reader reads the speed and the time the labels show, not the
    // slider's step.
    std::vector<int> speeds(static_cast<size_t>(kPointerSpeedMax));
    // Fills in 1 up to kPointerSpeedMax, one value for each position, so that position 0 is read
    // as 1.
    std::iota(speeds.begin(), speeds.end(), 1);
    if (auto* speed = dialog_.GetControl<MSlider>(kSpeedSlider))
        speed->SetShownValues(std::move(speeds));
    if (auto* time = dialog_.GetControl<MSlider>(kDoubleClickSlider))
        time->SetShownValues({kDoubleClickTimes.begin(), kDoubleClickTimes.end()});
    for (int id : {kWheelLinesRadio, kWheelPageRadio})
        if (auto* radio = dialog_.Create<CRadioButton>(id, {}, {}, &page))
            radio->SetGroupName(kWheelGroup);
    if (auto* lines = dialog_.Create<NumberEdit2>(kWheelLinesEdit, {}, {}, &page)) {
        lines->SetMaxLength(2);
        lines->SetAlignment(kAlignCenter);
        lines->SetRange(1, kMaxWheelLines);
    }
    slider(kWheelSlider, 11);
    // Load never moves this slider, so its starting position is set here.
    if (auto* wheel = dialog_.GetControl<MSlider>(kWheelSlider))
        wheel->SetPos(kWheelSliderInitial);
}

// Offsets are added to the design places and not to the current ones, so repeated calls do not add
// up. With the 30 that SettingsPage passes as dy, the panel's top moves from 420 to 450, below the
// upper panels, which end at 430.
void PointerSection::Layout(int dx, int dy) {
    for (const Place& place : kPlaces)
        if (MControl* control = dialog_.GetControl(place.control))
            control->SetRect({place.rect.left + dx, place.rect.top + dy, place.rect.right + dx,
                              place.rect.bottom + dy});
}

// The value labels and the number field are in neither table, so a change of language leaves the
// numbers shown as they are.
void PointerSection::ApplyLanguage() {
    for (const Caption& caption : kCaptions)
        if (auto* control = dialog_.GetControl<MControlFont>(caption.control))
            control->SetTitle(LookUpText(caption.textId));
    for (const Caption& name : kAccessibleNames)
        if (MControl* control = dialog_.GetControl(name.control))
            control->SetAccessibleName(LookUpText(name.textId));
}

// ---- Load from the desktop ---------------------------------------------------

void PointerSection::Load() {
    LoadSpeed();
    LoadPrecision();
    LoadWheel();
    LoadDoubleClick();
}

// Works in both directions, since Load runs again each time the page is activated: a setting that
// has become available gets its controls and caption colour back and loses its note.
void PointerSection::Offer(PointerSetting setting, bool offered) {
    for (const SettingControls& entry : kSettingControls) {
        if (entry.setting != setting)
            continue;
        for (int id : entry.controls)
            if (MControl* control = id != 0 ? dialog_.GetControl(id) : nullptr)
                control->SetEnabled(offered);
        if (MControl* note = dialog_.GetControl(entry.note))
            note->SetVisible(!offered);
        if (auto* caption = dialog_.GetControl<MText>(entry.caption))
            caption->SetTextColor(offered ? kCaptionColor : kDisabledColor);
    }
}

void PointerSection::SetLabel(int id, int32_t value) {
    if (auto* label = dialog_.GetControl<MText>(id))
        label->SetTitle(Format(u"%d", value));
}

void PointerSection::LoadSpeed() {
    const std::optional<int32_t> speed = settings_.Speed();
    Offer(PointerSetting::Speed, speed.has_value());
    auto* label = dialog_.GetControl<MText>(kSpeedLabel);
    // The label is emptied because the note now shows in the same place; the slider keeps its last
    // position, disabled.
    if (!speed) {
        if (label != nullptr)
            label->SetTitle({});
        return;
    }
    if (auto* slider = dialog_.GetControl<MSlider>(kSpeedSlider))
        slider->SetPos(*speed - 1);
    SetLabel(kSpeedLabel, *speed);
}

void PointerSection::LoadPrecision() {
    const std::optional<bool> on = settings_.Precision();
    Offer(PointerSetting::Precision, on.has_value());
    // A setting that is not offered shows as unchecked, whatever the box showed before.
    if (auto* check = dialog_.GetControl<CCheckButton>(kPrecisionCheck))
        check->SetCheck(on.value_or(false));
}

void PointerSection::LoadWheel() {
    const std::optional<int32_t> lines = settings_.WheelLines();
    // Must come before ShowWheelLines: Offer enables all four wheel controls, and ShowWheelLines
    // then disables the field again when the wheel scrolls by page.
    Offer(PointerSetting::WheelLines, lines.has_value());
    if (lines) {
        ShowWheelLines(*lines);
        return;
    }
    // With no value to show, neither radio may claim one, so both are cleared along with the
    // field.
    for (int id : {kWheelLinesRadio, kWheelPageRadio})
        if (auto* radio = dialog_.GetControl<CRadioButton>(id))
            radio->SetCheck(false);
    if (auto* edit = dialog_.GetControl<NumberEdit2>(kWheelLinesEdit))
        edit->SetTitle({});
}

// Lines 0 to 20 show in the field; anything else (one page per notch) checks
// the page radio and leaves the field at 0, disabled.
void PointerSection::ShowWheelLines(int32_t lines) {
    // The unsigned cast tests both ends at once: -1 becomes 4294967295 and so counts as by page,
    // while 0 and 20 are still line counts.
    const bool byLines = static_cast<uint32_t>(lines) <= kMaxWheelLines;
    if (auto* radio = dialog_.GetControl<CRadioButton>(kWheelLinesRadio))
        radio->SetCheck(byLines);
    if (auto* radio = dialog_.GetControl<CRadioButton>(kWheelPageRadio))
        radio->SetCheck(!byLines);
    if (auto* edit = dialog_.GetControl<NumberEdit2>(kWheelLinesEdit)) {
        edit->SetTitle(Format(u"%d", byLines ? lines : 0));
        edit->SetEnabled(byLines);
    }
}

void PointerSection::LoadDoubleClick() {
    const std::optional<int32_t> time = settings_.DoubleClickTime();
    Offer(PointerSetting::DoubleClick, time.has_value());
    if (!time) {
        if (auto* label = dialog_.GetControl<MText>(kDoubleClickLabel))
            label->SetTitle({});
        return;
    }
    // The slider can only stand on a table step, but the label gets the time as the desktop
    // reports it.
    if (auto* slider = dialog_.GetControl<MSlider>(kDoubleClickSlider))
        slider->SetPos(StepOfDoubleClickTime(*time));
    SetLabel(kDoubleClickLabel, *time);
}

// ---- Handlers ------------------------------------------------------------------

// The sliders' handlers take the position they were moved to: their
// ranges start at 0, so the position is the slider's value.
void PointerSection::Route(NotifyRoutes& routes) {
    // Only the speed slider also listens while it is being dragged; the other two act on the click
    // notification alone.
    routes.On(kSpeedSlider, kNotifyTextChanging,
              [this](intptr_t position) { OnSpeedSlider(static_cast<int>(position), false); });
    routes.On(kSpeedSlider, kNotifyClick,
              [this](intptr_t position) { OnSpeedSlider(static_cast<int>(position), true); });
    routes.On(kWheelLinesEdit, kNotifyEditEnd, [this](intptr_t) { OnWheelLinesEnd(); });
    routes.OnClick(kWheelLinesEdit, [this] { OnWheelLinesCommit(); });
    routes.On(kPrecisionCheck, kNotifyClick,
              [this](intptr_t checked) { (void)settings_.SetPrecision(checked != 0); });
    // The position is the number of lines itself, with no offset, unlike the speed slider.
    routes.On(kWheelSlider, kNotifyClick, [this](intptr_t position) {
        (void)settings_.SetWheelLines(static_cast<int32_t>(position));
    });
    // byPage is worked out and copied while registering, because the loop's id no longer exists
    // when a handler runs.
    for (int id : {kWheelPageRadio, kWheelLinesRadio})
        routes.OnClick(id, [this, byPage = id == kWheelPageRadio] { OnWheelRadio(byPage); });
    routes.On(kDoubleClickSlider, kNotifyClick,
              [this](intptr_t position) { OnDoubleClickSlider(static_cast<int>(position)); });
}

// The number follows the slider while it is dragged; the desktop changes
// only when the slider is let go.
void PointerSection::OnSpeedSlider(int position, bool letGo) {
    const int32_t speed = position + 1;
    SetLabel(kSpeedLabel, speed);
    if (letGo)
        (void)settings_.SetSpeed(speed);
}

// The field's text is not in its notifications: it is read from the field.
void PointerSection::OnWheelLinesEnd() {
    auto* edit = dialog_.GetControl<NumberEdit2>(kWheelLinesEdit);
    if (edit == nullptr)
        return;
    const int32_t typed = ParseDecimal(edit->GetTitle());
    const int32_t lines = std::clamp(typed, 1, kMaxWheelLines);
    if (lines != typed)
        edit->SetTitle(Format(u"%d", lines));
}

void PointerSection::OnWheelLinesCommit() {
    if (auto* edit = dialog_.GetControl<NumberEdit2>(kWheelLinesEdit))
        (void)settings_.SetWheelLines(ParseDecimal(edit->GetTitle()));
}

// Leaves the field as ShowWheelLines would: 0 and disabled for a page, editable for lines. Going
// back to lines starts at 3, not at the count used earlier, as that is not remembered.
void PointerSection::OnWheelRadio(bool byPage) {
    (void)settings_.SetWheelLines(byPage ? kWheelScrollPage : kDefaultWheelLines);
    if (auto* edit = dialog_.GetControl<NumberEdit2>(kWheelLinesEdit)) {
        edit->SetTitle(Format(u"%d", byPage ? 0 : kDefaultWheelLines));
        edit->SetEnabled(!byPage);
    }
}

void PointerSection::OnDoubleClickSlider(int step) {
    // Step 7, for example, sends 410 and shows it in the label.
    const int32_t time = DoubleClickTimeOfStep(step);
    (void)settings_.SetDoubleClickTime(time);
    SetLabel(kDoubleClickLabel, time);
}

// ---- Restore defaults -------------------------------------------------------------

void PointerSection::RestoreDefaults() {
    // Each of the four blocks tests that the setting is offered before comparing its value, so one
    // that is missing is neither written nor shown with a number.
    if (auto speed = settings_.Speed(); speed && *speed != kPointerSpeedNeutral) {
        if (auto* slider = dialog_.GetControl<MSlider>(kSpeedSlider))
            slider->SetPos(kPointerSpeedNeutral - 1);
        SetLabel(kSpeedLabel, kPointerSpeedNeutral);
        (void)settings_.SetSpeed(kPointerSpeedNeutral);
    }
    // Two different tests: on alone says whether the setting is offered, *on whether it is
    // switched on.
    if (auto on = settings_.Precision(); on && !*on) {
        (void)settings_.SetPrecision(true);
        if (auto* check = dialog_.GetControl<CCheckButton>(kPrecisionCheck))
            check->SetCheck(true);
    }
    if (auto lines = settings_.WheelLines(); lines && *lines != kDefaultWheelLines) {
        (void)settings_.SetWheelLines(kDefaultWheelLines);
        // Does more than write 3: if the wheel scrolled by page, it also moves the check to the
        // lines radio and enables the field again.
        ShowWheelLines(kDefaultWheelLines);
    }
    // A time outside the table, such as 500, also differs from 550 and is reset; the slider then
    // goes to step 5.
    if (auto time = settings_.DoubleClickTime(); time && *time != kDefaultDoubleClickTime) {
        if (auto* slider = dialog_.GetControl<MSlider>(kDoubleClickSlider))
            slider->SetPos(StepOfDoubleClickTime(kDefaultDoubleClickTime));
        (void)settings_.SetDoubleClickTime(kDefaultDoubleClickTime);
        SetLabel(kDoubleClickLabel, kDefaultDoubleClickTime);
    }
}

} // namespace tq
