/*
 * Runs one modal assignment for one button. The constructor wires the routes, Build creates the
 * window, InitUI makes the controls, and OnInitDialog fills them from the category and the stored
 * binding. The capture field's edit begin and edit end notifications bracket a session in which
 * OnInput collects key presses. SaveAndClose then turns the controls and the captured key into one
 * ButtonBinding. Two number spaces meet here: capturedKey_ holds a virtual key, storedUsage_ and a
 * saved key's macro_value hold a usage.
 */
#include "buttons/MouseKeyConfigDlg.h"

#include "buttons/KeyPageIds.h"
#include "i18n/Language.h"
#include "i18n/LocalizeName.h"
#include "mouse/AssignmentText.h"
#include "mouse/ButtonFunction.h"
#include "mouse/CurrentLanguage.h"
#include "mouse/EmojiTable.h"
#include "mouse/KeyCodes.h"
#include "store/DataStore.h"
#include "ui/ButtonControls.h"
#include "ui/EmojiControl.h"
#include "ui/Page.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"

#include <array>
#include <utility>
#include <vector>

namespace tq {

using namespace Tessel;
namespace Id = KeyDialogId;

namespace {

// One slot shared by all dialogs, built on first use. It is returned by reference so that
// SetNextUserActions and Open work on the same object.
std::function<void(MouseKeyConfigDlg&)>& NextActions() {
    static std::function<void(MouseKeyConfigDlg&)> actions;
    return actions;
}

// The value lists of categories 25 and 26: (label number, macro_value).
constexpr std::array<std::pair<int32_t, int32_t>, 7> kMultimediaItems = {
    {{179, 2}, {182, 3}, {180, 4}, {181, 5}, {175, 6}, {176, 7}, {177, 8}}};
// Rows are added to the list in this order, which is not value order: label 188 with value 5 comes
// before label 189 with value 4. The second number is what a binding stores, so rows may move but
// their values must stay.
constexpr std::array<std::pair<int32_t, int32_t>, 12> kShortcutItems = {{{185, 1},
                                                                         {186, 2},
                                                                         {187, 3},
                                                                         {188, 5},
                                                                         {189, 4},
                                                                         {191, 7},
                                                                         {190, 6},
                                                                         {193, 9},
                                                                         {194, 10},
                                                                         {31, 11},
                                                                         {32, 12},
                                                                         {36, 13}}};

// The bit is the box's mask in macro_value2. The rectangle is in client coordinates and used as it
// stands, so the boxes do not move with the dialog's size.
struct ModifierBox {
    int id;
    std::u16string_view title;
    int32_t bit;
    MRect rect;
};
// Two columns (30 to 180, 180 to 330) and two rows (116 to 152, 152 to 188). They fit the 400 x
// 260 dialog below the capture field, which ends at 110, and above the buttons, which start at
// 210.
constexpr std::array<ModifierBox, 4> kModifierBoxes = {{
    {Id::kShift, u"Shift", kModifierShift, {30, 116, 180, 152}},
    {Id::kCtrl, u"Ctrl", kModifierCtrl, {180, 116, 330, 152}},
    {Id::kWin, u"Win", kModifierWin, {30, 152, 180, 188}},
    {Id::kAlt, u"Alt", kModifierAlt, {180, 152, 330, 188}},
}};

// The holder's item text and the title of each category.
int32_t CategoryText(int32_t category) {
    // Emoji has no case of its own and takes the default, so a new category needs a case here or
    // it is titled as emoji.
    switch (category) {
    case FunctionType::Key:
        return 160;
    case FunctionType::Macro:
        return 161;
    case FunctionType::Multimedia:
        return 163;
    case FunctionType::SystemShortcut:
        return 164;
    default:
        return KeyText::kEmojiCategory;
    }
}

// Shift, Ctrl and Alt of either side, the Windows keys and the application
// key only modify: the boxes stand for them.
bool IsModifierKey(int32_t virtualKey) {
    return (virtualKey >= 160 && virtualKey <= 165) || (virtualKey >= 91 && virtualKey <= 93);
}

} // namespace

// The host and the store are kept as references and must outlive the dialog.
MouseKeyConfigDlg::MouseKeyConfigDlg(PageHost& host, DataStore& store, int32_t profile,
                                     int32_t keyCode, int32_t category)
    : host_(host), store_(store), profile_(profile), keyCode_(keyCode), category_(category) {
    RouteControls();
}

// The capture field's end hands its handler the key that ended it.
void MouseKeyConfigDlg::RouteControls() {
    routes_.On(Id::kCapture, kNotifyEditBegin, [this](intptr_t) { StartCapture(); });
    routes_.On(Id::kCapture, kNotifyEditEnd,
               [this](intptr_t endingKey) { EndCapture(static_cast<int32_t>(endingKey)); });
    routes_.OnClick(Id::kCategory, [this] { ShowCategory(); });
    routes_.OnClick(Id::kOk, [this] { SaveAndClose(); });
    // Both ways out set ended_ before closing, which tells Open that the dialog has already been
    // ended and needs no second DoCancel.
    for (int id : {Id::kClose, Id::kCancel})
        routes_.OnClick(id, [this] {
            ended_ = true;
            DoCancel();
        });
}

// The host was given this object as its input sink, so a capture still running must be released
// before the object goes. Without one, EndCapture returns at once.
MouseKeyConfigDlg::~MouseKeyConfigDlg() {
    EndCapture();
}

// UISize depends on these sizes: the emoji picker ends at 600, exactly where the buttons start in
// a height of 650 (650 - 50).
MSize MouseKeyConfigDlg::SizeFor(int32_t category) {
    return category == FunctionType::Emoji ? MSize{600, 650} : MSize{400, 260};
}

// Replaces actions that are still waiting; an empty function clears them.
void MouseKeyConfigDlg::SetNextUserActions(std::function<void(MouseKeyConfigDlg&)> actions) {
    NextActions() = std::move(actions);
}

bool MouseKeyConfigDlg::Build() {
    const MSize size = SizeFor(category_);
    constexpr unsigned kStyle =
        kStylePopup | kStyleVisible | kStyleClipSiblings | kStyleClipChildren;
    // Nothing can be centred until the window exists, so a failed creation returns first, and Open
    // reports it as kDoCancel.
    if (!Create(&host_.Dialog(), u"MouseKeyConfigDlg", kStyle, 0,
                {0, 0, size.width, size.height})) {
        return false;
    }
    CenterWindow(&host_.Dialog());
    return true;
}

int MouseKeyConfigDlg::Open() {
    if (!Build()) {
        return kDoCancel;
    }
    // The slot is emptied before the actions run, so they serve one Open only, and a dialog opened
    // from within them does not run them again.
    if (auto actions = std::exchange(NextActions(), nullptr)) {
        actions(*this);
        if (!ended_) {
            DoCancel(); // a person would still be looking at it; nobody is
        }
    }
    // Runs even when the actions have already ended the dialog, because the code Open returns
    // comes from here.
    const int code = ShowModal(1);
    DestroyWindow();
    return code;
}

// Controls are created with empty rectangles; UISize gives them their places.
void MouseKeyConfigDlg::InitUI(const MRect&) {
    if (auto* bar = Create<CArea>(Id::kTitleBar, {})) {
        bar->SetBkColor(0xFF17222C);
    }
    if (auto* title = Create<MText>(Id::kTitle, {}, LookUpText(170))) {
        title->SetAlignment(kAlignCenter);
        title->SetFontWidth(18);
        title->SetTextColor(0xFFB8D3EF);
    }
    if (auto* close = Create<CImageButton>(Id::kClose, {})) {
        close->SetImage(u"sysbtn_close.png", 4);
        close->SetTooltip(LookUpText(5));
    }
    if (auto* holder = Create<MComboBox>(Id::kCategory, {})) {
        holder->SetVisible(false); // never placed: it only carries the category
    }
    if (auto* values = Create<MComboBox>(Id::kValueList, {})) {
        values->SetFontWidth(14);
    }
    if (auto* capture = Create<MEdit>(Id::kCapture, {})) {
        capture->SetReadOnly(true); // it shows key names, not typed characters
        // Tab, Esc and Return are keys to assign here, not moves out.
        capture->SetKeyCapture(true);
        capture->SetAccessibleName(LookUpText(KeyText::kCaptureName));
        capture->SetPlaceholder(LookUpText(KeyText::kCapturePrompt));
    }
    BuildModifierBoxes();
    if (auto* emoji = Create<EmojiControl>(Id::kEmoji, {})) {
        emoji->SetAccessibleName(LookUpText(KeyText::kEmojiCategory));
        // Numbers start at 1, which leaves 0 to mean no binding. PreselectStored subtracts 1 to
        // get the picker's item index.
        for (int n = 1; n <= kEmojiCount; ++n) {
            emoji->AddEmoji(n, EmojiName(n), EmojiGlyph(n));
        }
    }
    for (const auto& [id, text] : {std::pair{Id::kOk, 22}, std::pair{Id::kCancel, 25}}) {
        if (auto* button = Create<MButton>(id, {}, LookUpText(text))) {
            button->SetImage(u"img_button.png", 4);
        }
    }
    EnableWndDrag(true);
}

void MouseKeyConfigDlg::BuildModifierBoxes() {
    for (const ModifierBox& box : kModifierBoxes) {
        // The stored bit keeps its name; the box says the desktop's.
        const std::u16string title =
            box.id == Id::kWin ? LookUpText(kTextSuperModifier) : std::u16string(box.title);
        if (auto* check = Create<CCheckButton>(box.id, {}, title)) {
            check->SetImage(u"btn_checkbox.png", 4);
        }
    }
}

// Positions follow from the width and height. At 400 x 260 the title spans 100 to 300, Cancel 160
// to 260 and OK 270 to 370, with both buttons from 210 to 248. The value list and the capture
// field share a place because ShowCategory shows at most one of them.
void MouseKeyConfigDlg::UISize(int left, int top, int right, int bottom) {
    const int w = right - left;
    const int h = bottom - top;
    // A control that does not exist is skipped, so one failed creation does not stop the layout.
    const auto place = [this](int id, MRect rect) {
        if (MControl* control = GetControl(id)) {
            control->SetRect(rect);
        }
    };
    place(Id::kTitleBar, {1, 1, w - 1, 41});
    place(Id::kTitle, {w / 2 - 100, 5, w / 2 + 100, 35});
    place(Id::kClose, {w - 40, 10, w - 20, 30});
    place(Id::kValueList, {30, 80, w - 30, 120});
    place(Id::kCapture, {30, 80, w - 30, 110});
    for (const ModifierBox& box : kModifierBoxes) {
        place(box.id, box.rect);
    }
    place(Id::kEmoji, {50, 50, 550, 600});
    place(Id::kCancel, {w - 240, h - 50, w - 140, h - 12});
    place(Id::kOk, {w - 130, h - 50, w - 30, h - 12});
}

bool MouseKeyConfigDlg::OnInitDialog() {
    if (auto* holder = GetControl<MComboBox>(Id::kCategory)) {
        holder->AddItem(LookUpText(CategoryText(category_)), category_);
        holder->SetCurSel(0);
        holder->SetAccessibleName(LookUpText(CategoryText(category_)));
    }
    // Must come before PreselectStored: it refills the list and blanks the capture field, which
    // would wipe out a preselected item or key name.
    ShowCategory();
    PreselectStored();
    SetDefaultButton(Id::kOk);
    SetCancelButton(Id::kClose);
    FocusFirstControl();
    return true;
}

// The control the category is about, so that keys act on it at once.
void MouseKeyConfigDlg::FocusFirstControl() {
    const int id = category_ == FunctionType::Key     ? Id::kCapture
                   : category_ == FunctionType::Emoji ? Id::kEmoji
                                                      : Id::kValueList;
    if (MControl* control = GetControl(id)) {
        control->SetFocus();
    }
}

// Shows the controls of category_ and hides the rest. It needs the controls from InitUI, most of
// which it uses without a null test. Running it again resets the list to its first item.
void MouseKeyConfigDlg::ShowCategory() {
    const bool key = category_ == FunctionType::Key;
    const bool emoji = category_ == FunctionType::Emoji;
    const bool list = !key && !emoji;
    const std::u16string title = LookUpText(CategoryText(category_));
    if (auto* text = GetControl<MText>(Id::kTitle)) {
        text->SetTitle(title);
    }
    // The window's own name is its class name; a screen reader reads this.
    SetAccessibleName(title);
    // The list is what the title says: its name for a screen reader.
    GetControl(Id::kValueList)->SetAccessibleName(title);
    GetControl(Id::kEmoji)->SetVisible(emoji);
    GetControl(Id::kValueList)->SetVisible(list);
    auto* capture = GetControl<MEdit>(Id::kCapture);
    capture->SetVisible(key);
    if (key) {
        capture->SetTitle(u"");
    }
    for (const ModifierBox& box : kModifierBoxes) {
        GetControl(box.id)->SetVisible(key);
    }
    if (list) {
        FillValueList(category_);
    }
}

// Each item carries as its data the number that SaveAndClose stores as macro_value: the macro_id
// for a macro, the table's second number otherwise.
void MouseKeyConfigDlg::FillValueList(int32_t category) {
    auto* values = GetControl<MComboBox>(Id::kValueList);
    values->RemoveAll();
    if (category == FunctionType::Macro) {
        std::vector<MacroDefinition> macros;
        (void)store_.ListMacros(macros);
        for (const MacroDefinition& macro : macros) {
            values->AddItem(LocalizeName(macro.name), macro.macro_id);
        }
    } else {
        // Generic because the two tables are arrays of different lengths, 7 and 12, and so of
        // different types.
        const auto add = [values](const auto& items) {
            for (const auto& [label, value] : items) {
                values->AddItem(LookUpText(label), value);
            }
        };
        if (category == FunctionType::Multimedia) {
            add(kMultimediaItems);
        } else {
            add(kShortcutItems);
        }
    }
    // With no macros there is nothing to select; SaveAndClose then finds a negative selection and
    // stores 0.
    if (values->GetCount() > 0) {
        values->SetCurSel(0);
    }
}

// A binding of another category is ignored: a button that holds a macro, opened for multimedia,
// keeps the list's first item.
void MouseKeyConfigDlg::PreselectStored() {
    ButtonBinding binding;
    if (!store_.GetBinding(profile_, keyCode_, binding) || binding.macro_type != category_) {
        return;
    }
    switch (category_) {
    case FunctionType::Key:
        GetControl<MEdit>(Id::kCapture)->SetTitle(KeyName(binding.macro_value));
        // Kept so that OK without a new capture saves the same key again, for instance when only a
        // modifier box was changed.
        storedUsage_ = binding.macro_value;
        keyText_ = binding.macro_desc;
        for (const ModifierBox& box : kModifierBoxes) {
            GetControl<CCheckButton>(box.id)->SetCheck((binding.macro_value2 & box.bit) != 0);
        }
        break;
    case FunctionType::Emoji:
        // Stored emoji 3 is item 2 in the picker.
        GetControl<EmojiControl>(Id::kEmoji)->SetSelectItem(binding.macro_value - 1);
        break;
    default:
        GetControl<MComboBox>(Id::kValueList)->SelectData(binding.macro_value);
        break;
    }
}

intptr_t MouseKeyConfigDlg::OnMessage(int id, int code, intptr_t param) {
    (void)routes_.Route(id, code, param);
    return 0;
}

// Gives the input reader back while the window is going; the destructor's own call then finds no
// capture and does nothing.
int MouseKeyConfigDlg::OnDestroy() {
    EndCapture();
    return 0;
}

// Ends a capture still running, then drops its result, so a new capture that hears nothing falls
// back to the stored key and not to the previous capture. Registration comes last, when the state
// is already clean. If it returns false, capturing_ stays false and OnInput ignores events.
void MouseKeyConfigDlg::StartCapture() {
    EndCapture();
    capturedKey_ = 0;
    keyText_.clear();
    heard_.clear();
    GetControl<MEdit>(Id::kCapture)->SetTitle(u"");
    capturing_ = host_.RegisterInput(*this);
}

// The reader hands over what it heard before the release. The key that
// ended the capture (Tab, Return) was heard last and is not the one that
// counts: the one pressed before it does.
void MouseKeyConfigDlg::EndCapture(int32_t endingKey) {
    if (!capturing_) {
        return;
    }
    // Release comes before capturing_ is cleared: the presses handed over during it arrive through
    // OnInput, which drops them once the flag is false.
    host_.ReleaseInput();
    capturing_ = false;
    // One entry at most is removed. A (65) then Tab (9), ended by Tab, leaves 65. Tab alone leaves
    // nothing, so the stored key stays. Tab pressed twice leaves the first Tab, which is then the
    // key.
    if (endingKey != 0 && !heard_.empty() && heard_.back().first == endingKey) {
        heard_.pop_back();
    }
    capturedKey_ = heard_.empty() ? 0 : heard_.back().first;
    keyText_ = heard_.empty() ? std::u16string() : heard_.back().second;
    heard_.clear();
    // Nothing captured: the field shows the stored key again, as OK keeps it.
    if (auto* capture = GetControl<MEdit>(Id::kCapture)) {
        capture->SetTitle(capturedKey_ != 0 ? keyText_ : std::u16string(KeyName(storedUsage_)));
    }
}

// Key presses count (the last one pressed is the key); a release after the
// capture began may belong to a key pressed before it.
void MouseKeyConfigDlg::OnInput(const InputEvent& event) {
    // A key without a name is dropped too, as the field would have nothing to show for it.
    if (!capturing_ || event.kind != InputKind::Keyboard || event.up || event.name.empty() ||
        IsModifierKey(event.code)) {
        return;
    }
    // The whole sequence is kept, not just the last press, because EndCapture may have to drop the
    // last one and go back to the one before.
    heard_.emplace_back(event.code, event.name);
    capturedKey_ = event.code;
    keyText_ = event.name;
    GetControl<MEdit>(Id::kCapture)->SetTitle(event.name);
}

// The reverse of PreselectStored: collects the bits of the checked boxes into one mask, 0 when
// none is checked.
int32_t MouseKeyConfigDlg::ModifierBits() const {
    int32_t bits = 0;
    for (const ModifierBox& box : kModifierBoxes) {
        if (GetControl<CCheckButton>(box.id)->GetCheck()) {
            bits |= box.bit;
        }
    }
    return bits;
}

// Fills the binding from the controls of the current category, saves it and ends the dialog. Type,
// value and modifiers are set before DescribeBinding, which is given the binding to describe.
void MouseKeyConfigDlg::SaveAndClose() {
    ButtonBinding binding;
    binding.profile = profile_;
    binding.key_code = keyCode_;
    binding.macro_type = category_;
    std::u16string text;
    if (category_ == FunctionType::Key) {
        // What the field shows is what is stored: the captured key, or the
        // stored one when none was captured since the dialog opened.
        const std::u16string keyText =
            capturedKey_ != 0 ? keyText_ : std::u16string(KeyName(storedUsage_));
        // Only a captured key is converted; the stored one is already a usage and must not go
        // through the conversion again.
        binding.macro_value = capturedKey_ != 0 ? VirtualKeyToUsage(capturedKey_) : storedUsage_;
        binding.macro_value2 = ModifierBits();
        text = MakeKeyText(binding.macro_value2, keyText);
    } else if (category_ == FunctionType::Emoji) {
        binding.macro_value = GetControl<EmojiControl>(Id::kEmoji)->GetSelectData(text);
    } else {
        auto* values = GetControl<MComboBox>(Id::kValueList);
        // An empty list offers nothing: the binding is removed as for value 0.
        binding.macro_value =
            values->GetCurSel() < 0 ? 0 : static_cast<int32_t>(values->GetCurData());
        text = values->GetTitle();
    }
    binding.macro_desc = DescribeBinding(binding, text, CurrentAssignmentLanguage());
    // SaveBinding stands first so that it runs in every case. Value 0, which removes the binding,
    // marks the keys as unsent whatever the save returns.
    if (store_.SaveBinding(binding) != 0 || binding.macro_value == 0)
        host_.MarkUnsentKeys();
    // Set before closing, so that Open does not cancel a dialog that was ended with OK.
    ended_ = true;
    DoOK();
}

} // namespace tq
