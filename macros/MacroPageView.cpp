// The macro page's controls: what each is, where it sits at the window's
// design size (1121 x 780, scaled with the window) and its text.
#include "macros/MacroPage.h"

#include "i18n/Language.h"
#include "macros/MacroIds.h"
#include "mouse/MacroStepSpeech.h"
#include "ui/ButtonControls.h"
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/MDialog.h"
#include "ui/MacroList.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

#include <cmath>

namespace tq {

using namespace macro_ids;
using namespace Tessel;

namespace {

// Selects the class and look that Make gives a control. Caption and Note are both MText and differ
// in font size and colour. A new kind needs a case in Make and, if its fixed text is not a title,
// an exception in ApplyLanguage.
enum class Kind {
    Panel,
    Caption,
    Note,
    List,
    Records,
    Button,
    ImageButton,
    Record,
    Radio,
    Edit,
    Combo
};

// One row of the table that Build, Layout and ApplyLanguage all walk, so a control added there is
// created, placed and given its text without further code.
struct ControlEntry {
    int id;
    Kind kind;
    // Takes precedence over fixed when it is not 0.
    int text;              // language text, 0 for none
    // For an image button this is a file name, which must not end up as its title.
    const char16_t* fixed; // a text of no language, or the image of a button
    // Read only for radio buttons. Rows with the same name form one group, so the X directions and
    // the Y directions are chosen independently.
    const char16_t* group; // the radio group
    // Holds the left, top, right and bottom edges, not a width and height.
    MRect rect;            // at the design size, in window coordinates
};

constexpr uint32_t kPanelColor = 0xE61A2631;
constexpr uint32_t kPanelBorder = 0xFF2A3A48;
// Used for notes, including the column headings above the step list; the unit and axis captions
// are excepted in Make.
constexpr uint32_t kDimText = 0xFF6F8499;

// In drawing order: panels first.
constexpr ControlEntry kControls[] = {
    {kListPanel, Kind::Panel, 0, nullptr, nullptr, {20, 120, 300, 720}},
    {kStepsPanel, Kind::Panel, 0, nullptr, nullptr, {315, 120, 715, 720}},
    {kSettingsPanel, Kind::Panel, 0, nullptr, nullptr, {730, 120, 1100, 720}},
    {kListCaption, Kind::Caption, 350, nullptr, nullptr, {40, 130, 280, 160}},
    {kMacroList, Kind::List, 0, nullptr, nullptr, {30, 165, 290, 560}},
    {kNewButton, Kind::Button, 353, nullptr, nullptr, {30, 570, 290, 606}},
    {kImportButton, Kind::Button, 26, nullptr, nullptr, {30, 614, 155, 650}},
    {kExportButton, Kind::Button, 27, nullptr, nullptr, {165, 614, 290, 650}},
    {kMemoryMeter, Kind::Note, 0, nullptr, nullptr, {32, 656, 290, 712}},
    {kStepsCaption, Kind::Caption, 352, nullptr, nullptr, {335, 130, 700, 160}},
    {kNumberCaption, Kind::Note, 388, nullptr, nullptr, {338, 163, 400, 190}},
    {kActionCaption, Kind::Note, 389, nullptr, nullptr, {402, 163, 600, 190}},
    {kTimeCaption, Kind::Note, 390, nullptr, nullptr, {604, 163, 700, 190}},
    {kEventList, Kind::Records, 0, nullptr, nullptr, {330, 192, 700, 560}},
    {kStepsLabel, Kind::Note, 355, nullptr, nullptr, {335, 574, 410, 602}},
    {kUpButton, Kind::ImageButton, 0, u"img_recorditem_up.png", nullptr, {414, 570, 450, 606}},
    {kDownButton, Kind::ImageButton, 0, u"img_recorditem_down.png", nullptr, {454, 570, 490, 606}},
    {kInsertButton, Kind::Button, 39, nullptr, nullptr, {498, 570, 596, 606}},
    {kDeleteStepButton, Kind::Button, 357, nullptr, nullptr, {602, 570, 700, 606}},
    {kKindCaption, Kind::Note, 391, nullptr, nullptr, {335, 616, 430, 646}},
    {kKindCombo, Kind::Combo, 0, nullptr, nullptr, {435, 616, 700, 646}},
    {kValueCaption, Kind::Note, 392, nullptr, nullptr, {335, 656, 430, 686}},
    {kValueEdit, Kind::Edit, 0, nullptr, nullptr, {435, 656, 700, 686}},
    {kButtonCombo, Kind::Combo, 0, nullptr, nullptr, {435, 656, 700, 686}},
    {kXCaption, Kind::Note, 0, u"X:", nullptr, {335, 616, 360, 646}},
    {kLeftRadio, Kind::Radio, 411, nullptr, u"IDC_MACRO_MOVE_STC_X", {362, 616, 462, 646}},
    {kRightRadio, Kind::Radio, 412, nullptr, u"IDC_MACRO_MOVE_STC_X", {466, 616, 566, 646}},
    {kXEdit, Kind::Edit, 0, nullptr, nullptr, {600, 616, 700, 646}},
    {kYCaption, Kind::Note, 0, u"Y:", nullptr, {335, 656, 360, 686}},
    {kUpRadio, Kind::Radio, 413, nullptr, u"IDC_MACRO_MOVE_STC_Y", {362, 656, 462, 686}},
    {kDownRadio, Kind::Radio, 414, nullptr, u"IDC_MACRO_MOVE_STC_Y", {466, 656, 566, 686}},
    {kYEdit, Kind::Edit, 0, nullptr, nullptr, {600, 656, 700, 686}},
    {kRecordButton, Kind::Record, 358, nullptr, nullptr, {750, 140, 1080, 190}},
    {kInputNote, Kind::Note, kTextWindowOnly, nullptr, nullptr, {750, 194, 1080, 222}},
    {kDelayCaption, Kind::Caption, 360, nullptr, nullptr, {750, 228, 1080, 256}},
    {kNoDelayRadio, Kind::Radio, 361, nullptr, u"IDC_MACRO_STC_DELAYSET", {750, 260, 1080, 288}},
    {kMeasuredRadio, Kind::Radio, 362, nullptr, u"IDC_MACRO_STC_DELAYSET", {750, 292, 1080, 320}},
    {kFixedRadio, Kind::Radio, 363, nullptr, u"IDC_MACRO_STC_DELAYSET", {750, 324, 1080, 352}},
    {kFixedEdit, Kind::Edit, 0, nullptr, nullptr, {780, 356, 880, 384}},
    {kMsCaption, Kind::Note, 0, u"ms", nullptr, {886, 356, 930, 384}},
    {kPlayCaption, Kind::Caption, 364, nullptr, nullptr, {750, 404, 1080, 432}},
    {kWhileHeldRadio, Kind::Radio, 365, nullptr, u"IDC_MACRO_RADIO_LOOP1", {750, 436, 1080, 464}},
    {kUntilPressedAgainRadio,
     Kind::Radio,
     366,
     nullptr,
     u"IDC_MACRO_RADIO_LOOP1",
     {750, 468, 1080, 496}},
    {kRepeatRadio, Kind::Radio, 367, nullptr, u"IDC_MACRO_RADIO_LOOP1", {750, 500, 1080, 528}},
    {kRepeatEdit, Kind::Edit, 0, nullptr, nullptr, {780, 532, 880, 560}},
};

// Creates the control without a position or text, which Layout and ApplyLanguage supply later from
// the same row. A failed creation gives null, and Build leaves such a control out of controls_.
MControl* Make(MDialog& dialog, const ControlEntry& entry, MControl& container) {
    switch (entry.kind) {
    case Kind::Panel: {
        auto* panel = dialog.Create<CRoundArea>(entry.id, {}, {}, &container);
        if (panel != nullptr) {
            panel->SetBkColor(kPanelColor);
            panel->SetBorderColor(kPanelBorder);
            panel->SetRadius(12);
        }
        return panel;
    }
    case Kind::Caption:
    case Kind::Note: {
        auto* text = dialog.Create<MText>(entry.id, {}, {}, &container);
        if (text != nullptr) {
            text->SetFontWidth(entry.kind == Kind::Caption ? 16 : 13);
            // The ms, X: and Y: captions match neither branch and keep the default colour of the
            // control.
            if (entry.kind == Kind::Caption)
                text->SetTextColor(0xFFFFFFFF);
            else if (entry.id != kMsCaption && entry.id != kXCaption && entry.id != kYCaption)
                text->SetTextColor(kDimText);
        }
        return text;
    }
    case Kind::List:
        return dialog.Create<MacroList>(entry.id, {}, {}, &container);
    case Kind::Records:
        return dialog.Create<CRecordList>(entry.id, {}, {}, &container);
    case Kind::Button:
        return dialog.Create<MButton>(entry.id, {}, {}, &container);
    case Kind::ImageButton: {
        auto* button = dialog.Create<MButton>(entry.id, {}, {}, &container);
        if (button != nullptr)
            button->SetImage(entry.fixed, 4);
        return button;
    }
    case Kind::Record: {
        auto* button = dialog.Create<CIconButton>(entry.id, {}, {}, &container);
        if (button != nullptr) {
            button->SetIcon(u"icon\\icon_rec.png");
            button->SetFontWidth(16);
        }
        return button;
    }
    case Kind::Radio: {
        auto* radio = dialog.Create<CRadioButton>(entry.id, {}, {}, &container);
        // Without the shared name, checking one choice would have no link to the others in its
        // set.
        if (radio != nullptr)
            radio->SetGroupName(entry.group);
        return radio;
    }
    case Kind::Edit:
        return dialog.Create<MEdit>(entry.id, {}, {}, &container);
    case Kind::Combo:
        return dialog.Create<MComboBox>(entry.id, {}, {}, &container);
    }
    // Reached only for a value outside the enum, since every kind above returns.
    return nullptr;
}

// Rounds to the nearest pixel, with halves away from zero: 35 at scale 1.5 is 52.5 and becomes 53.
int Scaled(int value, float scale) {
    return static_cast<int>(std::lround(static_cast<float>(value) * scale));
}

} // namespace

// Creates the controls in table order, then keeps pointers to those that other methods use often,
// and only then sets the starting state, because that step looks the controls up by number.
void MacroPage::Build(MControl& container) {
    MDialog& dialog = host_.Dialog();
    RouteLists();
    RouteButtons();
    for (const ControlEntry& entry : kControls)
        if (MControl* control = Make(dialog, entry, container))
            controls_.push_back(control);
    // Each of these pointers is null when its control could not be created, hence the checks
    // before use here and in ApplyLanguage.
    macros_ = dialog.GetControl<MacroList>(kMacroList);
    steps_ = dialog.GetControl<CRecordList>(kEventList);
    // The function captures nothing, so it does not depend on how long this page lives.
    if (steps_ != nullptr)
        steps_->SetRecordSpeech([](const RecordItem& step, int64_t elapsedMs) {
            return MacroStepSpeech(step.type, step.value, elapsedMs);
        });
    record_ = dialog.GetControl<CIconButton>(kRecordButton);
    kinds_ = dialog.GetControl<MComboBox>(kKindCombo);
    buttons_ = dialog.GetControl<MComboBox>(kButtonCombo);
    value_ = dialog.GetControl<MEdit>(kValueEdit);
    meter_ = dialog.GetControl<MText>(kMemoryMeter);
    inputNote_ = dialog.GetControl<MText>(kInputNote);
    if (meter_ != nullptr)
        meter_->SetMultiLine(true);
    // The note is needed only when the host cannot receive input from the whole system.
    if (inputNote_ != nullptr)
        inputNote_->SetVisible(!host_.InputIsSystemWide());
    // Recording starts out with measured delays and playback with a repeat count, so neither radio
    // group is without a choice.
    if (auto* measured = dialog.GetControl<CRadioButton>(kMeasuredRadio))
        measured->SetCheck(true);
    if (auto* repeat = dialog.GetControl<CRadioButton>(kRepeatRadio))
        repeat->SetCheck(true);
    // These fields take numbers only, for which five characters are allowed; the value field below
    // allows 64 because it also shows key names.
    for (int id : {kXEdit, kYEdit, kFixedEdit, kRepeatEdit})
        if (auto* edit = dialog.GetControl<MEdit>(id))
            edit->SetMaxLength(5);
    if (value_ != nullptr)
        value_->SetMaxLength(64);
    // No step is selected yet, so both editors start hidden.
    ShowEditors(false, false);
    // Matches the measured delay checked above: the fixed time has no use until its own choice is
    // made.
    SetEnabled(kFixedEdit, false);
    SetEnabled(kRepeatEdit, false);
}

// Positions come from the scale alone, so right and bottom go unused. At scale 1.5 the New
// button's {30, 570, 290, 606} becomes {45, 855, 435, 909}.
void MacroPage::Layout(int right, int bottom, float scale) {
    (void)right, (void)bottom;
    // Hidden controls are placed too, so an editor shown later is already in position. Scaling
    // edges instead of sizes keeps controls that share an edge in the table aligned after
    // rounding.
    for (const ControlEntry& entry : kControls)
        if (MControl* control = host_.Dialog().GetControl(entry.id))
            control->SetRect({Scaled(entry.rect.left, scale), Scaled(entry.rect.top, scale),
                              Scaled(entry.rect.right, scale), Scaled(entry.rect.bottom, scale)});
}

// Can run again whenever the language changes: titles are overwritten and the button list is
// rebuilt, so nothing from the previous language piles up.
void MacroPage::ApplyLanguage() {
    MDialog& dialog = host_.Dialog();
    for (const ControlEntry& entry : kControls) {
        auto* control = dialog.GetControl<MControlFont>(entry.id);
        // Panels have no text, and the fixed entry of an image button is its file name, which
        // would otherwise be shown as a title.
        if (control == nullptr || entry.kind == Kind::ImageButton || entry.kind == Kind::Panel)
            continue;
        if (entry.text != 0)
            control->SetTitle(LookUpText(entry.text));
        else if (entry.fixed != nullptr)
            control->SetTitle(entry.fixed);
    }
    // Must come after the loop, which has just given the record button its idle text 358 from the
    // table, even if a recording is running.
    if (record_ != nullptr)
        record_->SetTitle(LookUpText(IsRecording() ? 359 : 358));
    if (macros_ != nullptr) {
        macros_->SetAccessibleName(LookUpText(350));
        macros_->SetMarkNote(LookUpText(kTextLeftOutNote));
    }
    if (steps_ != nullptr)
        steps_->SetAccessibleName(LookUpText(352));
    if (buttons_ != nullptr) {
        // Emptied first, as otherwise each change of language would add the seven items again.
        buttons_->RemoveAll();
        // The data numbers are a contract with ButtonItem and ChooseMouseButton, while the order
        // here is only the order shown. Changing a number means changing it in both of those as
        // well.
        for (auto [text, data] :
             {std::pair{121, 1}, {122, 3}, {123, 2}, {124, 5}, {125, 6}, {127, 7}, {128, 8}})
            buttons_->AddItem(LookUpText(text), data);
    }
    // These buttons show only an image, so the tooltip is where their meaning appears in words.
    // The texts lie in the range that the event menu also uses.
    for (auto [id, text] : {std::pair{kUpButton, 401}, {kDownButton, 402}})
        if (MControl* control = dialog.GetControl(id))
            control->SetTooltip(LookUpText(text));
    // Fields whose caption is not beside them on their row, or is shared.
    for (auto [id, text] : {std::pair{kFixedEdit, 363},
                            {kRepeatEdit, 367},
                            {kKindCombo, 391},
                            {kValueEdit, 392},
                            {kButtonCombo, 393}})
        if (MControl* control = dialog.GetControl(id))
            control->SetAccessibleName(LookUpText(text));
    // The visible captions are "X:" and "Y:"; the accessible names leave out the colon and are the
    // same in every language.
    for (auto [id, name] : {std::pair{kXEdit, u"X"}, {kYEdit, u"Y"}})
        if (MControl* control = dialog.GetControl(id))
            control->SetAccessibleName(name);
    // Comes last, after the list has its new name and note, and is left out while a recording is
    // running.
    if (!IsRecording())
        RefreshMacroList();
}

} // namespace tq
