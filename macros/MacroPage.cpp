// The macro page: dispatch, the macro list, showing and saving a macro, its
// settings, macro files and the memory meter.
#include "macros/MacroPage.h"

#include "files/MacroFile.h"
#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "macros/MacroIds.h"
#include "mouse/ButtonFunction.h"
#include "mouse/MacroImage.h"
#include "mouse/MacroModel.h"
#include "mouse/StoredMacros.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/FileDialog.h"
#include "ui/MDialog.h"
#include "ui/MacroList.h"
#include "ui/MenuWnd.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/WindowInput.h"

#include <algorithm>

namespace tq {

using namespace macro_ids;
using namespace Tessel;

MacroPage::MacroPage(PageHost& host, DataStore& store, Clock& clock)
    : host_(host), store_(store), clock_(clock), recorder_(clock) {}

// A purpose still set means the page has the host's input in use; it is given back so that the
// host does not go on serving a page that is gone.
MacroPage::~MacroPage() {
    if (purpose_ != Purpose::None)
        host_.ReleaseInput();
}

// ---- Dispatch -----------------------------------------------------------------

bool MacroPage::OnNotify(int id, int code, intptr_t param) {
    // The handlers are those that RouteLists and RouteButtons registered, so a control missing
    // from both gets no reaction here.
    return routes_.Route(id, code, param);
}

// The lists and edits, with what their notifications carry: the row a
// name was edited in, the position chosen in a list.
void MacroPage::RouteLists() {
    routes_.OnClick(kMacroList, [this] { ShowMacro(SelectedMacro()); });
    routes_.On(kMacroList, kNotifyContextMenu, [this](intptr_t) { OpenMacroMenu(); });
    routes_.On(kMacroList, kNotifyEditEnd,
               [this](intptr_t row) { RenameMacro(static_cast<int>(row)); });
    routes_.OnClick(kEventList, [this] { ShowStepEditor(); });
    routes_.On(kEventList, kNotifyContextMenu, [this](intptr_t) { OpenEventMenu(); });
    routes_.On(kFixedEdit, kNotifyEditEnd, [this](intptr_t) { EditFixedDelay(); });
    routes_.On(kRepeatEdit, kNotifyEditEnd, [this](intptr_t) { EditRepeatCount(); });
    // Begin and end belong together: key capture starts when the edit is entered, and EndValueEdit
    // finishes what it started.
    routes_.On(kValueEdit, kNotifyEditBegin, [this](intptr_t) { BeginKeyCapture(); });
    routes_.On(kValueEdit, kNotifyEditEnd, [this](intptr_t) { EndValueEdit(); });
    for (int id : {kXEdit, kYEdit})
        routes_.On(id, kNotifyEditEnd, [this](intptr_t) { EditMove(); });
    // These use On rather than OnClick because the handler needs the notification's parameter, the
    // position chosen in the list.
    routes_.On(kKindCombo, kNotifyClick,
               [this](intptr_t position) { ChooseKind(static_cast<int>(position)); });
    routes_.On(kButtonCombo, kNotifyClick,
               [this](intptr_t position) { ChooseMouseButton(static_cast<int>(position)); });
}

// The buttons, and the radio groups whose choice is the radio clicked.
void MacroPage::RouteButtons() {
    routes_.OnClick(kNewButton, [this] { NewMacro(); });
    routes_.OnClick(kImportButton, [this] { (void)ImportMacro(); });
    routes_.OnClick(kExportButton, [this] { (void)ExportSelectedMacro(); });
    routes_.OnClick(kInsertButton, [this] { OpenInsertMenu(); });
    routes_.OnClick(kDeleteStepButton, [this] { DeleteStep(); });
    // The two buttons pass the item numbers of the event menu, so buttons and menu share the one
    // MoveStep.
    routes_.OnClick(kUpButton, [this] { MoveStep(kItemUp); });
    routes_.OnClick(kDownButton, [this] { MoveStep(kItemDown); });
    routes_.OnClick(kRecordButton, [this] { ToggleRecording(); });
    // Whether the clicked radio takes a number is worked out here and captured by value. A click
    // on kMeasuredRadio passes false, which disables kFixedEdit before the settings are saved.
    for (int id : {kNoDelayRadio, kMeasuredRadio, kFixedRadio})
        routes_.OnClick(id,
                        [this, fixed = id == kFixedRadio] { ChooseSetting(kFixedEdit, fixed); });
    for (int id : {kWhileHeldRadio, kUntilPressedAgainRadio, kRepeatRadio})
        routes_.OnClick(
            id, [this, repeat = id == kRepeatRadio] { ChooseSetting(kRepeatEdit, repeat); });
    for (int id : {kLeftRadio, kRightRadio, kUpRadio, kDownRadio})
        routes_.OnClick(id, [this] { EditMove(); });
}

// A delay or repeat choice: its number edit counts only for the one radio
// that takes a number.
void MacroPage::ChooseSetting(int edit, bool takesNumber) {
    // SaveSettings reads the choice from the radios themselves, so the clicked one must already
    // carry its check when this runs.
    SetEnabled(edit, takesNumber);
    SaveSettings();
}

// Takes the choices made in the page's popup menus, with the item in lParam. Item numbers repeat
// between menus: 101 is copy in the macro menu, a key in the insert menu and up in the event menu.
// The message therefore has to be told apart before the item.
bool MacroPage::OnWindowMessage(unsigned message, uintptr_t, intptr_t lParam, intptr_t& result) {
    const int item = static_cast<int>(lParam);
    if (message == kMsgMacroMenu) {
        if (item == kItemCopy)
            CopyMacro();
        else if (item == kItemDelete)
            DeleteMacro();
    } else if (message == kMsgInsertMenu) {
        InsertSteps(item);
    } else if (message == kMsgEventMenu) {
        MoveStep(item);
    } else {
        // Any other message is left to the caller, with result untouched.
        return false;
    }
    result = 1;
    return true;
}

// ---- Macro list -----------------------------------------------------------------

int32_t MacroPage::SelectedMacro() const {
    // Zero stands for no macro, which is why callers test for identifiers above zero. The
    // identifier travels as the row's item data, so it does not depend on the row's position.
    if (macros_ == nullptr || macros_->GetCurSel() < 0)
        return 0;
    return static_cast<int32_t>(macros_->GetItemData(macros_->GetCurSel()));
}

void MacroPage::RefreshMacroList() {
    if (macros_ == nullptr || steps_ == nullptr)
        return;
    // A recording stays with its macro: it is stopped and saved into it
    // before the list it was started from goes.
    if (IsRecording())
        StopRecording();
    macros_->ResetContent();
    steps_->ResetContent();
    events_.clear();
    // With no macro shown, SaveSteps refuses to write. That holds until ShowMacro loads the steps
    // of the first entry, and stays so when the store has no macros.
    shownMacro_ = 0;
    ShowEditors(false, false);
    std::vector<MacroDefinition> macros;
    (void)store_.ListMacros(macros);
    // The row shows the localized name while the store keeps the original, and the identifier goes
    // along as item data for SelectedMacro.
    for (const MacroDefinition& macro : macros)
        macros_->AddString(MacroListText(LocalizeName(macro.name)), macro.macro_id);
    if (!macros.empty()) {
        macros_->SetCurSel(0);
        ShowMacro(macros.front().macro_id);
    }
    // Needed here as well as in ShowMacro, which is not called for an empty list; Record would
    // otherwise keep its earlier state.
    ShowRecordAvailability();
    UpdateMemory();
}

void MacroPage::HideEditing() {
    ShowEditors(false, false);
}

// Tells the user when the list has reached kMaxMacros, under the title of the action that was
// tried. macros_ must not be null, so callers test it first in the same condition.
bool MacroPage::ListIsFull(int titleText) {
    if (macros_->GetCount() < kMaxMacros)
        return false;
    ShowMessage(415, titleText);
    return true;
}

void MacroPage::NewMacro() {
    if (macros_ == nullptr || ListIsFull(353))
        return;
    // The number is the count of rows plus one: with three macros listed and "Custom" as text 351
    // the new one is named "Custom 4".
    const std::u16string name = Format(u"%s %d", LookUpText(351), macros_->GetCount() + 1);
    const int32_t id = store_.AddMacro(name);
    if (id <= 0)
        return;
    // AddString returns the new row's position, which is selected before ShowMacro so that the
    // selection and the shown steps belong to the same macro.
    macros_->SetCurSel(macros_->AddString(name, id));
    ShowMacro(id);
    UpdateMemory();
}

// The copy and its steps go in together: a failure leaves no half copy.
void MacroPage::CopyMacro() {
    const int32_t source = SelectedMacro();
    if (macros_ == nullptr || source <= 0 || ListIsFull(31))
        return;
    MacroDefinition macro;
    if (!store_.GetMacro(source, macro))
        return;
    // The copy word is added to the stored name, not to its localized form; localizing happens
    // further down, for the row alone.
    macro.name = Format(u"%s %s", macro.name, LookUpText(31));
    std::vector<MacroEvent> events;
    (void)store_.ListMacroEvents(source, events);
    const int32_t id = store_.AddMacroWithEvents(macro, events);
    if (id <= 0)
        return;
    // The copy gets a row but is not selected, so the macro being edited stays in view.
    macros_->AddString(MacroListText(LocalizeName(macro.name)), id);
    UpdateMemory();
}

// The macro before the deleted one is shown whole, so that its steps are
// in the event list before the next step change saves them.
void MacroPage::DeleteMacro() {
    // The position is read before anything changes, since it is needed to remove the row and to
    // find its neighbour.
    const int position = macros_ != nullptr ? macros_->GetCurSel() : -1;
    const int32_t id = SelectedMacro();
    // The store goes first: if it refuses, the list, the steps and the bindings stay as they were.
    if (id <= 0 || !store_.DeleteMacroAndBindings(id))
        return;
    host_.MacroBindingsChanged();
    macros_->DeleteString(position);
    steps_->ResetContent();
    events_.clear();
    // Clearing the shown macro along with its steps keeps a later SaveSteps from writing to the
    // deleted identifier.
    shownMacro_ = 0;
    ShowEditors(false, false);
    // Deleting row 3 shows row 2. Deleting row 0 shows no macro, even when others remain in the
    // list.
    if (position > 0) {
        macros_->SetCurSel(position - 1);
        ShowMacro(SelectedMacro());
    }
    ShowRecordAvailability();
    UpdateMemory();
}

// Runs after the row's text was edited, so the row already holds the new name and the store still
// has the old one.
void MacroPage::RenameMacro(int position) {
    const int32_t id = static_cast<int32_t>(macros_->GetItemData(position));
    if (id <= 0)
        return;
    const std::u16string name = macros_->GetItemText(position);
    // An empty name is not accepted; the row gets the stored name back and nothing is written.
    if (name.empty()) {
        MacroDefinition macro;
        if (store_.GetMacro(id, macro))
            macros_->ModifyItemString(position, MacroListText(LocalizeName(macro.name)));
        return;
    }
    std::vector<ButtonBinding> bindings;
    (void)store_.ListBindings(host_.CurrentProfile(), bindings);
    // A binding carries its own description of the macro, which has to follow the new name. This
    // covers the bindings of the current profile.
    for (const ButtonBinding& binding : bindings)
        if (binding.macro_type == FunctionType::Macro && binding.macro_value == id)
            store_.SetBindingDescription(host_.CurrentProfile(), binding.key_code, name);
    store_.RenameMacro(id, name);
}

void MacroPage::OpenMacroMenu() {
    MenuWnd menu;
    menu.Create(&host_.Dialog(), kMsgMacroMenu, 80);
    menu.AddMenu(kItemCopy, LookUpText(405));
    menu.AddMenu(kItemDelete, LookUpText(30));
    // The menu opens slightly beside the point of the click. The choice comes back through
    // OnWindowMessage as kMsgMacroMenu, so nothing is copied or deleted in this method.
    const MPoint at = macros_->LastContextPoint();
    (void)menu.TrackAndPost({at.x + 2, at.y + 2});
}

// ---- Showing and saving -----------------------------------------------------------

void MacroPage::ShowMacro(int32_t macro_id) {
    // Editors and number edits are switched off first; the code below turns on just those that the
    // macro's settings call for.
    ShowEditors(false, false);
    SetEnabled(kFixedEdit, false);
    SetEnabled(kRepeatEdit, false);
    MacroDefinition macro;
    if (!store_.GetMacro(macro_id, macro)) {
        // No macro shown: no steps an edit could save into another one.
        shownMacro_ = 0;
        events_.clear();
        ShowSteps(-1);
        ShowRecordAvailability();
        return;
    }
    MDialog& dialog = host_.Dialog();
    // Values outside the named cases still end on a radio: an unknown delay type shows as
    // measured, an unknown play type as repeat.
    const int delayRadio = macro.delay_type == DelayType::None    ? kNoDelayRadio
                           : macro.delay_type == DelayType::Fixed ? kFixedRadio
                                                                  : kMeasuredRadio;
    const int playRadio = macro.play_type == PlayType::WhileHeld           ? kWhileHeldRadio
                          : macro.play_type == PlayType::UntilPressedAgain ? kUntilPressedAgainRadio
                                                                           : kRepeatRadio;
    // One pass covers both groups, and the two chosen identifiers are distinct, so one radio in
    // each group ends up checked.
    for (int id : {kNoDelayRadio, kMeasuredRadio, kFixedRadio, kWhileHeldRadio,
                   kUntilPressedAgainRadio, kRepeatRadio})
        if (auto* radio = dialog.GetControl<CRadioButton>(id))
            radio->SetCheck(id == delayRadio || id == playRadio);
    // The box always shows this macro's own delay, the default where it has
    // none, so that choosing fixed delays stores what it shows.
    SetEditText(kFixedEdit,
                Format(u"%d", macro.delay_type == DelayType::Fixed ? macro.delay_time
                                                                   : kDefaultFixedDelayMs));
    if (delayRadio == kFixedRadio)
        SetEnabled(kFixedEdit, true);
    if (playRadio == kRepeatRadio) {
        SetEnabled(kRepeatEdit, true);
        SetEditText(kRepeatEdit, Format(u"%d", macro.play_times));
    }
    // The steps come last, as LoadSteps makes this the shown macro that later edits are saved to.
    LoadSteps(macro_id);
}

// Two copies are kept: storedEvents_ mirrors the store, while events_ is what the page shows and
// edits. UpgradeWheelSteps touches the second alone, so any upgraded step differs from its stored
// form and is written with the next SaveSteps, not by merely showing the macro.
void MacroPage::LoadSteps(int32_t macro_id) {
    shownMacro_ = macro_id;
    (void)store_.ListMacroEvents(macro_id, storedEvents_);
    events_ = storedEvents_;
    UpgradeWheelSteps(events_);
    ShowSteps(-1);
    ShowRecordAvailability();
}

// Recording needs a macro to record into: without one Record is off and its
// tool tip says why.
void MacroPage::ShowRecordAvailability() {
    // While recording the button is left alone, because the same button is needed to stop.
    if (record_ == nullptr || IsRecording())
        return;
    const bool available = shownMacro_ > 0;
    record_->SetEnabled(available);
    record_->SetTooltip(available ? std::u16string() : LookUpText(kTextRecordNeedsMacro));
}

// The list gets all records at once: one change for it to take in, however
// long the macro.
void MacroPage::ShowSteps(int select) {
    // Rebuilds the rows from events_, in the same order, so a row's position is also the step's
    // index. A selection outside the range, such as -1, is not applied.
    std::vector<RecordItem> records;
    records.reserve(events_.size());
    for (const MacroEvent& event : events_)
        records.push_back({event.desc, event.type, event.value, event.delay_time});
    steps_->SetRecords(std::move(records));
    if (select >= 0 && select < static_cast<int>(events_.size()))
        steps_->SetCurSel(select);
}

// Writes events_ to the store as the shown macro's steps and shows the result with the given row
// selected. Callers change events_ first and then call this; on failure their change is gone,
// since the steps are loaded again.
bool MacroPage::SaveSteps(int select) {
    if (shownMacro_ <= 0)
        return false;
    // The releases are added before the numbering below, so they get an owner and an index like
    // the others. Three steps and one added release are numbered 0 to 3.
    const std::vector<MacroEvent> releases = MissingReleases(events_);
    events_.insert(events_.end(), releases.begin(), releases.end());
    for (size_t i = 0; i < events_.size(); ++i) {
        events_[i].macro_id = shownMacro_;
        events_[i].record_index = static_cast<int32_t>(i);
    }
    // Only the steps that differ from the stored ones are written.
    const bool saved = store_.UpdateMacroEvents(shownMacro_, storedEvents_, events_);
    if (saved) {
        // The written steps become the base for the next comparison; without this the next save
        // would compare against outdated steps.
        storedEvents_ = events_;
        ShowSteps(select);
    } else {
        ShowMessage(kTextStepsNotSaved, 352);
        // Going back to the stored steps keeps the list from showing something that was not saved.
        LoadSteps(shownMacro_);
    }
    UpdateMemory(saved);
    return saved;
}

void MacroPage::SaveSettings() {
    MacroDefinition macro;
    // The definition is read first and written back whole, so fields that have no control here,
    // such as the name, keep their values.
    if (!store_.GetMacro(shownMacro_, macro))
        return;
    // With no delay radio checked the stored type stays. The play type below has no such case and
    // falls to repeat.
    macro.delay_type = IsChecked(kNoDelayRadio)    ? DelayType::None
                       : IsChecked(kFixedRadio)    ? DelayType::Fixed
                       : IsChecked(kMeasuredRadio) ? DelayType::Measured
                                                   : macro.delay_type;
    // The delay is stored as zero unless it is fixed, whatever number the disabled edit still
    // shows.
    macro.delay_time = 0;
    if (macro.delay_type == DelayType::Fixed) {
        int32_t delay = 0;
        (void)LimitEdit(kFixedEdit, kMinFixedDelayMs, kMaxFixedDelayMs, delay);
        macro.delay_time = delay;
    }
    macro.play_type = IsChecked(kWhileHeldRadio)           ? PlayType::WhileHeld
                      : IsChecked(kUntilPressedAgainRadio) ? PlayType::UntilPressedAgain
                                                           : PlayType::Repeat;
    macro.play_times = 1;
    if (macro.play_type == PlayType::Repeat) {
        // An empty box counts as one repeat, and the edit is filled in to show it.
        if (EditText(kRepeatEdit).empty())
            SetEditText(kRepeatEdit, u"1");
        macro.play_times = ParseDecimal(EditText(kRepeatEdit));
    }
    // The result tells UpdateMemory whether the latest write to the store was this page's own.
    UpdateMemory(store_.UpdateMacro(macro));
}

// The edit's number limited to its range; the edit shows the limited value
// when it differs from what was typed. True when it did.
bool MacroPage::LimitEdit(int id, int32_t low, int32_t high, int32_t& value) {
    const std::u16string text = EditText(id);
    value = std::clamp(ParseDecimal(text), low, high);
    const std::u16string shown = Format(u"%d", value);
    // The comparison is between texts, not numbers: with limits of 1 and 100 both "500" and "007"
    // are rewritten and count as changed.
    if (shown == text)
        return false;
    SetEditText(id, shown);
    return true;
}

void MacroPage::EditFixedDelay() {
    int32_t delay = 0;
    // The tool tip is read back from the edit after LimitEdit has rewritten it, so it names the
    // limited value. A number that needed no change leaves the tool tip as it is.
    if (LimitEdit(kFixedEdit, kMinFixedDelayMs, kMaxFixedDelayMs, delay))
        if (MControl* edit = host_.Dialog().GetControl(kFixedEdit))
            edit->SetTooltip(EditText(kFixedEdit));
    SaveSettings();
}

void MacroPage::EditRepeatCount() {
    // The limited count is not used here: LimitEdit puts it into the edit, and SaveSettings reads
    // it from there, so the order matters.
    int32_t count = 0;
    (void)LimitEdit(kRepeatEdit, kMinPlayTimes, kMaxPlayTimes, count);
    SaveSettings();
}

// ---- Macro files ---------------------------------------------------------------

bool MacroPage::ExportSelectedMacro() {
    // False means that no macro was selected or no folder chosen. A failed save still returns
    // true, since the user has been told of it.
    const int position = macros_ != nullptr ? macros_->GetCurSel() : -1;
    if (position < 0)
        return false;
    const std::u16string folder = GetFolderName(&host_.Dialog(), u"Macro", {});
    if (folder.empty())
        return false;
    // The entry shows the stored name localized, which is what the shared
    // export writes.
    const auto id = static_cast<int32_t>(macros_->GetItemData(position));
    const MacroExport result =
        ExportStoredMacro(store_, id, std::filesystem::path(ToUtf8(folder)), clock_);
    if (result == MacroExport::SaveFailed)
        ShowMessage(kTextExportFailed, 27);
    return true;
}

bool MacroPage::ImportMacro() {
    const std::u16string path =
        GetOpenFileName(&host_.Dialog(), LookUpText(26), {}, LookUpText(kTextMacroFiles));
    if (path.empty())
        return false;
    // The outcome decides what the user sees. A missing file ends quietly with false, while the
    // other failures show a message and return true like a successful import.
    const MacroImport result = ImportMacroFile(store_, std::filesystem::path(ToUtf8(path)));
    switch (result.outcome) {
    case MacroImport::Missing:
        return false;
    // The shift turns bytes into whole MiB for the message: 4194304 bytes would read as 4.
    case MacroImport::TooLarge:
        (void)host_.ShowMessageBox(
            Format(LookUpText(kTextFileTooLarge), static_cast<int>(kMaxMacroFileSize >> 20)),
            LookUpText(26), 0);
        break;
    case MacroImport::NotAMacroFile:
        ShowMessage(kTextNotAMacroFile, 26);
        break;
    case MacroImport::StoreFailed:
        ShowMessage(kTextImportFailed, 26);
        break;
    case MacroImport::Imported:
        // The imported macro gets a row without being selected, so the steps in view stay those of
        // the current macro.
        macros_->AddString(MacroListText(LocalizeName(result.name)), result.macro_id);
        UpdateMemory();
        break;
    }
    return true;
}

// ---- The mouse's macro memory ---------------------------------------------------

// The stored macros are read again only when the store changed since they
// were read, other than by this page's own last write of the shown macro,
// whose steps are then those of events_.
void MacroPage::UpdateMemory(bool shownMacroWritten) {
    // Taken before the stored macros are read, so a change made during the reading gives a
    // different stamp at the next call.
    const MacroStamp stamp = store_.GetMacroStamp();
    MacroImage image;
    // An equal stamp needs no reading at all. One write more than remembered is accepted as the
    // page's own when the caller says so: with 7 remembered, 8 replaces just the shown macro's
    // steps, while 9 means that something else was written too and loads everything.
    if (storedRead_ && stamp == storedStamp_) {
        stored_.Build(image);
    } else if (storedRead_ && shownMacroWritten && stamp.fileVersion == storedStamp_.fileVersion &&
               stamp.writes == storedStamp_.writes + 1) {
        stored_.ReplaceSteps(shownMacro_, events_);
        stored_.Build(image);
    } else {
        stored_.Load(store_, image);
    }
    storedRead_ = true;
    storedStamp_ = stamp;
    const StoredMacros& stored = stored_;
    const std::vector<uint8_t> bytes(image.Bytes().begin(), image.Bytes().end());
    // At the first call there is no earlier image to compare with, so nothing is marked. Later the
    // host hears of it only when the bytes differ, not at each save.
    if (!image_.empty() && bytes != image_)
        host_.MarkUnsentImage();
    image_ = bytes;
    memory_.bytes = image.Length();
    memory_.leftOut = image.LeftOut();
    // Counts the macros that made it into the image: ten stored and two left out give eight.
    memory_.macros = stored.Macros().size() - memory_.leftOut.size();
    std::vector<int32_t> leftOut = memory_.leftOut;
    // binary_search needs sorted input; a copy is sorted so that memory_.leftOut keeps the order
    // the image gave it.
    std::sort(leftOut.begin(), leftOut.end());
    if (macros_ != nullptr)
        for (int i = 0; i < macros_->GetCount(); ++i)
            macros_->SetItemMarked(
                i, std::binary_search(leftOut.begin(), leftOut.end(), macros_->GetItemData(i)));
    // The image, the counts and the row marks are up to date by now, even when there is no meter
    // to show them.
    if (meter_ == nullptr)
        return;
    std::u16string text =
        FormatText(LookUpText(kTextMemory),
                   {static_cast<int64_t>(memory_.bytes), static_cast<int64_t>(kMacroImageSize),
                    static_cast<int64_t>(memory_.macros), static_cast<int64_t>(kMacroImageSlots)});
    // The reason is on screen, not only in the marked rows' accessible names.
    if (!memory_.leftOut.empty())
        text += u"\n" + Format(LookUpText(kTextLeftOutCount), memory_.leftOut.size()) + u" (" +
                LookUpText(kTextLeftOutNote) + u")";
    meter_->SetTitle(text);
    meter_->SetTextColor(memory_.leftOut.empty() ? 0xFF6F8499 : 0xFFE05A5A);
}

// ---- Helpers -------------------------------------------------------------------

void MacroPage::ShowMessage(int text, int title) {
    (void)host_.ShowMessageBox(LookUpText(text), LookUpText(title), 0);
}

// A control that does not exist counts as unchecked, so callers need no test of their own.
bool MacroPage::IsChecked(int id) const {
    auto* radio = host_.Dialog().GetControl<CCheckButton>(id);
    return radio != nullptr && radio->GetCheck();
}

void MacroPage::SetEnabled(int id, bool enabled) {
    // An identifier without a control is passed over quietly, as in SetVisible.
    if (MControl* control = host_.Dialog().GetControl(id))
        control->SetEnabled(enabled);
}

void MacroPage::SetVisible(int id, bool visible) {
    if (MControl* control = host_.Dialog().GetControl(id))
        control->SetVisible(visible);
}

// An absent edit reads the same as an empty one.
std::u16string MacroPage::EditText(int id) const {
    auto* edit = host_.Dialog().GetControl<MEdit>(id);
    return edit != nullptr ? edit->GetEditText() : std::u16string();
}

void MacroPage::SetEditText(int id, std::u16string_view text) {
    if (auto* edit = host_.Dialog().GetControl<MEdit>(id))
        edit->SetTitle(text);
}

} // namespace tq
