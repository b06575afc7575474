/*
 * Lets the user assign a function to each mouse button, set the response time, and restore, import
 * or export a profile. Build registers the handlers and creates the controls, Layout gives them
 * their places, and ApplyLanguage and Refresh fill them. A choice made in a selector is stored
 * first, and ShowBindings then redraws selectors and callouts from the stored bindings, so the
 * store and not the controls holds the current state. Transfers to and from the device are left to
 * tasks of the host, which is also told what is still unsent.
 */
#include "buttons/KeyPage.h"

#include "buttons/KeyPageIds.h"
#include "buttons/MouseKeyConfigDlg.h"
#include "buttons/ResponseTime.h"
#include "files/ProfileFile.h"
#include "i18n/Language.h"
#include "mouse/AssignmentText.h"
#include "mouse/ButtonFunction.h"
#include "mouse/CurrentLanguage.h"
#include "platform/DeviceTask.h"
#include "platform/Text.h"
#include "store/ConfigKeys.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/FileDialog.h"
#include "ui/MDialog.h"
#include "ui/MouseCtrl.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/WindowIds.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

namespace tq {

using namespace Tessel;
namespace Id = KeyPageId;

namespace {

// The selector list: (label number, function type); keys, macros,
// multimedia, shortcuts and emoji open the assignment dialog.
struct ListItem {
    // The label is a text number for LookUpText; the type travels as the item's data and becomes
    // the binding's macro_type.
    int32_t label;
    int32_t type;
};
constexpr std::array<ListItem, 20> kSelectorList = {{
    {121, 1},  {123, 2},  {122, 3},  {124, 5},  {125, 6},
    {127, 7},  {128, 8},  {90, 9},   {150, 15}, {151, 16},
    {152, 17}, {153, 19}, {154, 20}, {155, 21}, {160, 22},
    {161, 23}, {162, 24}, {163, 25}, {164, 26}, {KeyText::kEmojiCategory, 27},
}};

// The callouts of the mouse picture: page label, id, side, anchor, label
// point, and the SetItemText index whose text each shows.
struct Callout {
    std::u16string_view digit;
    int id;
    int side;
    MPoint anchor;
    MPoint label;
    int textIndex;
};
// The id does not follow the digit: the button labelled 2 has id 3. The text index is the digit
// less one, so 8 reads text 7, and texts 5 and 6 have no callout.
constexpr std::array<Callout, 6> kCallouts = {{
    {u"1", 1, 0, {100, 50}, {240, 50}, 0},
    {u"2", 3, 1, {400, 20}, {490, 20}, 1},
    {u"3", 2, 1, {306, 105}, {490, 105}, 2},
    {u"4", 5, 0, {100, 210}, {180, 210}, 3},
    {u"5", 4, 0, {100, 265}, {180, 265}, 4},
    {u"8", 6, 1, {321, 190}, {490, 190}, 7},
}};

// Callout texts before any binding: the default functions' labels.
constexpr std::array<int32_t, 8> kDefaultCalloutTexts = {121, 122, 123, 124, 125, 127, 128, 90};

bool OpensDialog(int32_t type) {
    return type == FunctionType::Key || type == FunctionType::Macro ||
           type == FunctionType::Multimedia || type == FunctionType::SystemShortcut ||
           type == FunctionType::Emoji;
}

// Returns null for a key code without a selector. The pointer leads into the constant row table,
// so it can be kept.
const Id::SelectorRow* RowOfKey(int32_t keyCode) {
    for (const Id::SelectorRow& row : Id::kRows) {
        if (row.keyCode == keyCode) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

KeyPage::KeyPage(PageHost& host, DataStore& store) : host_(host), store_(store) {}

// A later handler replaces the earlier one. Setting none is fine, as RestoreDefaults checks before
// calling it.
void KeyPage::SetDefaultsRestoredHandler(std::function<void()> handler) {
    defaultsRestored_ = std::move(handler);
}

void KeyPage::Build(MControl& container) {
    MDialog& dialog = host_.Dialog();
    // The handlers look up their controls by id when they run, so they can be registered before
    // any control exists.
    RouteControls();
    const std::array<std::pair<int, uint32_t>, 3> panels = {{{Id::kSelectorPanel, 0xE60F161E},
                                                             {Id::kMousePanel, 0xE61F2C37},
                                                             {Id::kButtonPanel, 0xE60F161E}}};
    for (const auto& [id, colour] : panels) {
        // Controls are created with empty rectangles and get their places from Layout. Create can
        // return null, so each result is checked before use.
        if (auto* panel = dialog.Create<CRoundArea>(id, {}, {}, &container)) {
            panel->SetBkColor(colour);
            panel->SetRadius(12);
        }
    }
    BuildSelectors(container);
    BuildCallouts(container);
    BuildButtons(container);
    // Comes last because it finds the controls by id. It also fills the selectors and shows the
    // bindings, but the response time stays empty until Refresh.
    ApplyLanguage();
}

void KeyPage::BuildSelectors(MControl& container) {
    MDialog& dialog = host_.Dialog();
    for (size_t i = 0; i < Id::kRows.size(); ++i) {
        const Id::SelectorRow& row = Id::kRows[i];
        // Every key code in kRows needs a physical button, since its page label is read straight
        // from the result.
        const PhysicalButton* button = FindPhysicalButton(row.keyCode);
        // The label takes the id just below its selector's, so that id must stay free. Layout
        // finds the label by the same rule.
        if (auto* label =
                dialog.Create<MText>(row.selector - 1, {}, button->pageLabel, &container)) {
            label->SetFontWidth(16);
            label->SetAlignment(kAlignCenter);
        }
        if (auto* selector = dialog.Create<MComboBox>(row.selector, {}, {}, &container)) {
            selector->SetFontWidth(14);
        }
    }
}

void KeyPage::BuildCallouts(MControl& container) {
    MDialog& dialog = host_.Dialog();
    // The callout control draws the mouse itself; the plain picture stays
    // for skins that bring their own image.
    if (auto* picture = dialog.Create<MPicture>(Id::kMousePicture, {}, {}, &container)) {
        picture->SetImage(u"device\\img_mouse.png");
        picture->SetVisible(false);
    }
    auto* mouse = dialog.Create<MouseCtrl>(Id::kMouseCallouts, {}, {}, &container);
    if (mouse == nullptr) {
        return;
    }
    for (const Callout& c : kCallouts) {
        // The caption starts empty. ApplyLanguage sets it by position, so the items must be added
        // in the order of kCallouts.
        mouse->AddItem({}, c.id, c.side, c.anchor, c.label, c.textIndex);
    }
    mouse->SetSelectItem(0);
}

void KeyPage::BuildButtons(MControl& container) {
    MDialog& dialog = host_.Dialog();
    if (auto* caption = dialog.Create<MText>(Id::kResponseCaption, {}, {}, &container)) {
        caption->SetFontWidth(14);
        caption->SetAlignment(kAlignRight);
    }
    if (auto* edit = dialog.Create<NumberEdit>(kResponseTime, {}, {}, &container)) {
        edit->SetMaxLength(2);
        edit->SetAlignment(kAlignCenter);
        edit->SetRange(0, kMaxResponseTime);
    }
    for (const int id :
         {kWriteButton, kReadButton, Id::kRestoreDefaults, Id::kImport, Id::kExport}) {
        if (auto* button = dialog.Create<MButton>(id, {}, {}, &container)) {
            button->SetImage(u"img_button.png", 4);
        }
    }
    // Tab follows the row as it stands on the screen, left to right.
    dialog.SetTabOrder({Id::kRestoreDefaults, Id::kImport, Id::kExport, kReadButton, kWriteButton});
}

// Sizes of rows, buttons and gaps grow with the scale, while the outer margins and the top edge at
// 120 are fixed pixels. The method only sets rectangles and can be called again after every change
// of size.
void KeyPage::Layout(int right, int bottom, float scale) {
    MDialog& dialog = host_.Dialog();
    const auto place = [&dialog](int id, MRect rect) {
        if (MControl* control = dialog.GetControl(id)) {
            control->SetRect(rect);
        }
    };
    // The cast drops the fraction: at scale 1.25 a length of 14 becomes 17, not 17.5.
    const auto s = [scale](int v) { return static_cast<int>(v * scale); };
    const int top = 120;
    const int low = bottom - 60;
    const int split = s(440);
    // The button panel holds two rows: the response time, then the actions.
    const int bh = s(40);
    // Three gaps of 12 and two rows, counted up from the lower edge. With bottom 780 and scale 1,
    // low is 720 and panelTop is 720 - 36 - 80 = 604; the rows then start at 616 and 668, and the
    // second ends at 708, one gap above the edge.
    const int panelTop = low - 3 * s(12) - 2 * bh;
    place(Id::kSelectorPanel, {20, top, split, low});
    place(Id::kMousePanel, {split + 20, top, right - 20, panelTop - s(14)});
    place(Id::kButtonPanel, {split + 20, panelTop, right - 20, low});
    // The height left after 20 of padding at each end is shared equally. The division rounds down,
    // so a few spare pixels stay at the bottom.
    const int rowHeight = (low - top - s(40)) / static_cast<int>(Id::kRows.size());
    for (size_t i = 0; i < Id::kRows.size(); ++i) {
        const int y = top + s(20) + static_cast<int>(i) * rowHeight;
        // In a low window the selectors shrink instead of overlapping, with at least 6 pixels kept
        // between two rows.
        const int h = std::min(s(40), rowHeight - 6);
        place(Id::kRows[i].selector - 1, {40, y, 40 + s(40), y + h});
        place(Id::kRows[i].selector, {50 + s(40), y, split - 20, y + h});
    }
    place(Id::kMouseCallouts, {split + 40, top + 10, right - 40, panelTop - s(24)});
    const int ry = panelTop + s(12);
    place(Id::kResponseCaption, {split + 30, ry, split + 30 + s(260), ry + bh});
    place(kResponseTime, {split + 40 + s(260), ry, split + 40 + s(320), ry + bh});
    const int by = ry + bh + s(12);
    // The row is built from the right edge leftwards, so the list runs opposite to the tab order.
    // At scale 1 and right 1121 the write button spans 987 to 1091, and the next one ends at 977.
    int x = right - 30;
    for (const int id :
         {kWriteButton, kReadButton, Id::kExport, Id::kImport, Id::kRestoreDefaults}) {
        const int w = id == Id::kRestoreDefaults ? s(140) : s(104);
        place(id, {x - w, by, x, by + bh});
        x -= w + s(10);
    }
}

// Selector items and callouts hold finished strings, not text numbers, so a new language means
// filling them again after the captions are set.
void KeyPage::ApplyLanguage() {
    MDialog& dialog = host_.Dialog();
    const std::array<std::pair<int, int32_t>, 6> captions = {{{Id::kResponseCaption, 111},
                                                              {kWriteButton, 22},
                                                              {kReadButton, 21},
                                                              {Id::kRestoreDefaults, 112},
                                                              {Id::kImport, 113},
                                                              {Id::kExport, 114}}};
    for (const auto& [id, text] : captions) {
        if (auto* control = dialog.GetControl<MControlFont>(id)) {
            control->SetTitle(LookUpText(text));
        }
    }
    const std::u16string button = LookUpText(103);
    for (const Id::SelectorRow& row : Id::kRows) {
        // The page label beside a selector is only a digit.
        if (MControl* selector = dialog.GetControl(row.selector)) {
            selector->SetAccessibleName(
                Format(u"%s %s", button, FindPhysicalButton(row.keyCode)->pageLabel));
        }
    }
    if (auto* mouse = dialog.GetControl<MouseCtrl>(Id::kMouseCallouts)) {
        mouse->SetAccessibleName(LookUpText(KeyText::kMouseButtonsName));
        // The callouts are rebuilt in their order with the new captions.
        for (size_t i = 0; i < kCallouts.size() && static_cast<int>(i) < mouse->GetCount(); ++i) {
            mouse->SetItemCaption(static_cast<int>(i),
                                  Format(u"%s %s", button, kCallouts[i].digit));
        }
    }
    // Filling comes first: it empties the lists and selects the defaults, which would wipe out
    // bindings already shown.
    FillSelectors();
    ShowBindings();
}

void KeyPage::Refresh() {
    FillSelectors();
    ShowBindings();
    if (auto* edit = host_.Dialog().GetControl<MControlFont>(kResponseTime)) {
        // A setting that is not stored leaves the edit empty rather than showing 0.
        const std::optional<int32_t> value =
            store_.Config(host_.CurrentProfile(), ConfigKey::button_respondtime);
        edit->SetTitle(value ? Format(u"%d", *value) : std::u16string());
    }
}

void KeyPage::FillSelectors() {
    MDialog& dialog = host_.Dialog();
    for (const Id::SelectorRow& row : Id::kRows) {
        auto* selector = dialog.GetControl<MComboBox>(row.selector);
        if (selector == nullptr) {
            continue;
        }
        // This runs again on every refresh and language switch, and without the removal the items
        // would pile up.
        selector->RemoveAll();
        for (const ListItem& item : kSelectorList) {
            // The type goes along as data because position and type differ: the item at position 3
            // has type 5.
            selector->AddItem(LookUpText(item.label), item.type);
        }
        selector->SetCurSel(row.defaultItem);
    }
    // The left button's selector follows the left-button lock.
    if (auto* first = dialog.GetControl(Id::kRows[0].selector)) {
        // Only a stored 1 disables the selector. A missing setting compares unequal to 1 and
        // leaves it enabled.
        first->SetEnabled(store_.Config(host_.CurrentProfile(), ConfigKey::leftbtn_lock) != 1);
    }
}

// Resets the selection but keeps the items, so ShowBindings can call it after each change without
// filling the lists again.
void KeyPage::SelectDefaults() {
    MDialog& dialog = host_.Dialog();
    for (const Id::SelectorRow& row : Id::kRows) {
        if (auto* selector = dialog.GetControl<MComboBox>(row.selector)) {
            selector->SetCurSel(row.defaultItem);
        }
    }
}

// Works in two passes: every selector and callout first gets its default, then the stored bindings
// are laid over them. A button without a stored binding thus falls back to its default instead of
// keeping the text of the profile shown before.
void KeyPage::ShowBindings() {
    MDialog& dialog = host_.Dialog();
    auto* mouse = dialog.GetControl<MouseCtrl>(Id::kMouseCallouts);
    if (mouse != nullptr) {
        for (size_t i = 0; i < kDefaultCalloutTexts.size(); ++i) {
            mouse->SetItemText(static_cast<int>(i), LookUpText(kDefaultCalloutTexts[i]));
        }
    }
    SelectDefaults();
    std::vector<ButtonBinding> bindings;
    (void)store_.ListBindings(host_.CurrentProfile(), bindings);
    const AssignmentLanguage language = CurrentAssignmentLanguage();
    for (const ButtonBinding& binding : bindings) {
        const Id::SelectorRow* row = RowOfKey(binding.key_code);
        auto* selector = row != nullptr ? dialog.GetControl<MComboBox>(row->selector) : nullptr;
        if (selector == nullptr) {
            continue; // key 9 and others have no selector
        }
        const std::u16string text = ResolveAssignmentText(binding, language);
        // The type selects the list entry, then the title is replaced by the binding's own text.
        // The title has to be set second, so that it is what remains on show.
        selector->SelectData(binding.macro_type);
        selector->SetTitle(text);
        if (mouse != nullptr) {
            mouse->SetItemText(row->calloutIndex, text);
        }
    }
}

bool KeyPage::OnNotify(int id, int code, intptr_t param) {
    return routes_.Route(id, code, param);
}

// A button's selector hands its handler the position chosen; any
// notification of it makes its button the selected one.
void KeyPage::RouteControls() {
    // One handler serves both notifications and is passed the code, because a click is stored
    // differently from the end of an edit.
    for (int code : {kNotifyEditEnd, kNotifyClick})
        routes_.On(kResponseTime, code, [this, code](intptr_t) { OnResponseTime(code); });
    for (const Id::SelectorRow& row : Id::kRows) {
        // This notification only selects the button; a click also applies the function chosen.
        routes_.On(row.selector, kNotifyContextMenu,
                   [this, key = row.keyCode](intptr_t) { selectedKey_ = key; });
        routes_.On(row.selector, kNotifyClick, [this, row](intptr_t position) {
            selectedKey_ = row.keyCode;
            OnSelectorChanged(row.selector, row.keyCode, static_cast<int>(position));
        });
    }
    routes_.OnClick(kWriteButton, [this] { host_.RunTaskWithWait(DeviceTask::ApplyAll); });
    routes_.OnClick(kReadButton, [this] { host_.RunTaskWithWait(DeviceTask::ReadAll); });
    routes_.OnClick(Id::kRestoreDefaults, [this] { RestoreDefaults(); });
    routes_.OnClick(Id::kImport, [this] { ImportFile(); });
    routes_.OnClick(Id::kExport, [this] { ExportFile(); });
}

// Stores a plain function at once, but leaves the types that need a further choice to the dialog.
// Both ways end in ShowBindings, so the page shows what was really stored.
void KeyPage::OnSelectorChanged(int selectorId, int32_t keyCode, int position) {
    auto* selector = host_.Dialog().GetControl<MComboBox>(selectorId);
    if (selector == nullptr)
        return;
    const auto type = static_cast<int32_t>(selector->GetItemData(position));
    if (OpensDialog(type)) {
        OpenDialog(keyCode, type);
        // The selector already shows the category just picked. Redrawing puts the stored binding
        // back if the dialog changed nothing.
        ShowBindings();
        return;
    }
    ButtonBinding binding;
    binding.profile = host_.CurrentProfile();
    binding.key_code = keyCode;
    binding.macro_type = type;
    binding.macro_value = 1;
    // The description uses the selector's title, so it has to be built before ShowBindings
    // rewrites that title.
    binding.macro_desc =
        DescribeBinding(binding, selector->GetTitle(), CurrentAssignmentLanguage());
    if (store_.SaveBinding(binding) != 0 || binding.macro_value == 0)
        host_.MarkUnsentKeys();
    ShowBindings();
}

// The dialog's result is dropped, as the caller redraws from the store however the dialog ended.
void KeyPage::OpenDialog(int32_t keyCode, int32_t category) {
    MouseKeyConfigDlg dialog(host_, store_, host_.CurrentProfile(), keyCode, category);
    (void)dialog.Open();
}

void KeyPage::RestoreDefaults() {
    // An answer of 2 leaves before anything is touched.
    if (host_.ShowMessageBox(WithPointerDefaultsNote(LookUpText(200)), LookUpText(201), 4) == 2) {
        return;
    }
    if (auto* mouse = host_.Dialog().GetControl<MouseCtrl>(Id::kMouseCallouts)) {
        mouse->SetSelectItem(0);
    }
    selectedKey_ = 0;
    // Read once, so that the restore and the unsent mark concern the same profile.
    const int32_t profile = host_.CurrentProfile();
    // One transaction: on failure the profile stays as it was (the store
    // notice says why) and the write that follows sends what it holds.
    (void)store_.RestoreProfileDefaults(profile);
    // Pending until the write below goes through whole.
    host_.MarkUnsent(profile);
    host_.MarkUnsentKeys();
    // The bindings, and what the defaults changed here: the response time
    // and the left-button lock over selector 62.
    Refresh();
    // The handler runs after the page has been refreshed and before the device task starts.
    if (defaultsRestored_) {
        defaultsRestored_();
    }
    host_.RunTaskWithWait(DeviceTask::WriteDefaults);
}

void KeyPage::ImportFile() {
    const std::u16string path =
        GetOpenFileName(&host_.Dialog(), LookUpText(113), {}, LookUpText(KeyText::kProfileFiles));
    // An empty path means no file was chosen, and nothing changes.
    if (path.empty()) {
        return;
    }
    switch (ImportProfile(store_, host_.CurrentProfile(), std::filesystem::path(ToUtf8(path)))) {
    case ProfileImport::Imported:
        // Both marks are set before the task is queued, so they are in place when it runs.
        host_.MarkUnsent(host_.CurrentProfile());
        host_.MarkUnsentKeys();
        host_.QueueTask(DeviceTask::ProfileSwitched);
        break;
    case ProfileImport::NotAProfile:
        (void)host_.ShowMessageBox(LookUpText(KeyText::kNotAProfile), LookUpText(113), 0);
        break;
    case ProfileImport::StoreFailed:
        (void)host_.ShowMessageBox(LookUpText(KeyText::kImportFailed), LookUpText(113), 0);
        break;
    // This outcome ends without a message, unlike the two failures above.
    case ProfileImport::Missing:
        break;
    }
}

// The profile's name as the profile choice shows it, made a file name.
std::u16string KeyPage::SuggestedFileName() const {
    // Without the profile combo box the suggestion is an empty name.
    const auto* profiles = host_.Dialog().GetControl<MComboBox>(kProfileCombo);
    std::u16string name = profiles != nullptr ? profiles->GetTitle() : std::u16string();
    // A slash would be taken as a folder separator, so a profile named A/B is offered as A-B.
    std::replace(name.begin(), name.end(), u'/', u'-');
    return name;
}

void KeyPage::ExportFile() {
    const std::u16string path = GetSaveFileName(
        &host_.Dialog(), LookUpText(114), SuggestedFileName(), LookUpText(KeyText::kProfileFiles));
    if (path.empty()) {
        return;
    }
    // An export only reads the profile, so nothing is marked unsent, and only a failure brings up
    // a message.
    if (!ExportProfile(store_, host_.CurrentProfile(), std::filesystem::path(ToUtf8(path)))) {
        (void)host_.ShowMessageBox(LookUpText(KeyText::kSaveFailed), LookUpText(114), 0);
    }
}

// Stores the response time typed or clicked, then brings the edit in line with the text that
// StoreResponseTime returns.
void KeyPage::OnResponseTime(int code) {
    auto* edit = host_.Dialog().GetControl<MControlFont>(kResponseTime);
    if (edit == nullptr || (code != kNotifyEditEnd && code != kNotifyClick)) {
        return;
    }
    const int32_t profile = host_.CurrentProfile();
    // Has to be read before StoreResponseTime runs, because the comparison below needs the old
    // value.
    const std::optional<int32_t> before = store_.Config(profile, ConfigKey::button_respondtime);
    const std::u16string shown =
        StoreResponseTime(store_, profile, edit->GetTitle(), code == kNotifyClick);
    // Ending an edit without a change leaves the profile unmarked. A value stored where none was
    // before counts as a change, since an empty optional differs from any number.
    if (store_.Config(profile, ConfigKey::button_respondtime) != before)
        host_.MarkUnsent(profile);
    // The returned text can differ from what was typed; the title is set only then.
    if (shown != edit->GetTitle()) {
        edit->SetTitle(shown);
    }
}

} // namespace tq
