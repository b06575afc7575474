// Controls that hold a value: combo box, sliders, edit fields.
#pragma once
#include "ui/MControl.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

// A drop-down list; each item carries a number. Choosing an item in the
// open list reports code 2 with the item's position, the item shown already
// included.
class MComboBox : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MComboBox";
    MComboBox(MDialog& dialog, int id);
    // Returns the new item's position.
    int AddItem(std::u16string_view text, intptr_t data = 0);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The field shows the new text when it showed the item's old one.
    bool SetItemText(int position, std::u16string_view text);
    std::u16string GetItemText(int position) const;
    intptr_t GetItemData(int position) const;
    // Selects the first item with the data; false (selection unchanged) when
    // none has it. No notification.
    bool SelectData(intptr_t data);
    // The field shows the item's text (its title) afterwards.
    bool SetCurSel(int position);
    int GetCurSel() const { return current_; }
    // The current item's data; -1 when nothing is selected.
    intptr_t GetCurData() const;
    // Acts as the user choosing the item at position.
    void Choose(int position);
    // Tests: the position the next opened list picks (-1: the user cancels).
    static void SetNextAnswer(int position);
    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    AccessRole AccessibleRole() const override { return AccessRole::kComboBox; }
    // What the field shows: the current item's text, or the text a page
    // put there (a key binding no item carries).
    std::u16string AccessibleValue() const override { return GetTitle(); }
    // The items, the current one selected, as list items.
    int AccessibleItemCount() const override { return GetCount(); }
    AccessibleItem AccessibleItemAt(int index) const override;
    // Named by its caption, not by the item it shows (that is its value);
    // by that item only where nothing names it.
    std::u16string AccessibleName() const override;
    // The arrows, Home and End choose an item; Space, Return (where the
    // dialog has no default button), F4 and Alt+Down open the list, whose
    // rows a screen reader meets as list items.
    bool OnKey(const KeyPress& key) override;

private:
    void OpenList();
    struct Item {
        std::u16string text;
        intptr_t data;
    };
    std::vector<Item> items_;
    int current_ = -1;
};

// A horizontal slider. Dragging reports 26 with each new position; the
// release (or a click on the track) reports 2.
class MSlider : public MControl {
public:
    static constexpr std::u16string_view kClassName = u"MSlider";
    MSlider(MDialog& dialog, int id, std::u16string_view className = kClassName);
    void SetRange(int minimum, int maximum);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    // Position 0 is the range minimum; clamped to the range. No notification.
    void SetPos(int position);
    int GetPos() const { return pos_; }
    // Minimum plus position.
    int GetValue() const { return min_ + pos_; }
    // The number the page shows for each position (a speed from 1, a time in
    // ms), so a screen reader reads what the screen shows; empty: the value.
    void SetShownValues(std::vector<int> values);
    void SetBarColor(uint32_t argb);
    void Paint(detail::Canvas& canvas) override;
    void OnPointerPress(MPoint point) override;
    void OnPointerMove(MPoint point, bool pressed) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    AccessRole AccessibleRole() const override { return AccessRole::kSlider; }
    std::u16string AccessibleValue() const override;
    std::optional<AccessibleRange> GetAccessibleRange() const override;
    // The arrows step by one, Page Up and Down by a tenth, Home and End go
    // to the ends: each move reports 26 and then 2, as a short drag does.
    bool OnKey(const KeyPress& key) override;

protected:
    int PositionAt(int x) const;
    void MoveTo(int position);
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    uint32_t bar_ = 0xFF3D8FD6;
    std::vector<int> shown_;
};

// A one-line edit field. Focus reports 30, typing 26, the end of editing
// (Return or focus leaving) 29 and then 2; Esc puts back the text editing
// began with (reported as typing, 26).
//
// A key capture field (SetKeyCapture) captures keys for the input reader
// to hear. A capture (30) starts with a click on the field, focused or not,
// or with Space on it; the keyboard's focus arriving only shows the key it
// holds. While it shows its capture state every key but a modifier is
// captured, Tab, Esc and Return among them; once a key has been captured,
// Tab and Shift+Tab end the capture and move on, Return ends it and stays,
// and any other key replaces it. Such an end reports 29 with the reader's
// code of the ending key (9 Tab, 13 Return, 108 the keypad's Enter), which
// is not the captured one; the focus leaving reports 29 with 0.
class MEdit : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MEdit";
    MEdit(MDialog& dialog, int id, std::u16string_view className = kClassName);
    void SetMaxLength(int length);
    void SetReadOnly(bool readOnly);
    void SetKeyCapture(bool capture);
    bool IsKeyCapture() const { return keyCapture_; }
    // What the empty field says to do; also its description for a screen
    // reader.
    void SetPlaceholder(std::u16string_view text);
    std::u16string AccessibleDescription() const override;
    // Editing has begun (30) and not ended yet.
    bool IsEditing() const { return editing_; }
    std::u16string GetEditText() const { return GetTitle(); }
    AccessRole AccessibleRole() const override { return AccessRole::kEdit; }
    // The title is the field's text, so it is the value, not the name.
    std::u16string AccessibleName() const override;
    std::u16string AccessibleValue() const override { return GetTitle(); }
    bool OnKey(const KeyPress& key) override;
    void OnAttached() override;
    void OnGeometryChanged() override;
    void Paint(detail::Canvas& canvas) override;
    // Internal: the field's own widget reports here.
    void EditStarted();
    void EditTyped(std::u16string_view text);
    void EditEnded(int endingKey = 0);
    // Esc: back to the text editing began with; false when nothing changed.
    bool EditCancelled();

protected:
    void OnTitleChanged() override;
    virtual bool DigitsOnly() const { return false; }

private:
    int maxLength_ = 259;
    bool readOnly_ = false;
    bool syncing_ = false;
    bool keyCapture_ = false;
    bool editing_ = false;
    std::u16string startText_;
    std::u16string placeholder_;
};

// Digits only; Up and Down step the number by one (reported as typing, 26).
class NumberEdit : public MEdit {
public:
    static constexpr std::u16string_view kClassName = u"NumberEdit";
    NumberEdit(MDialog& dialog, int id, std::u16string_view className = kClassName);
    AccessRole AccessibleRole() const override { return AccessRole::kSpin; }
    // The numbers the page accepts, for a screen reader's value.
    void SetRange(int minimum, int maximum);
    // The number shown; none while the field is empty.
    std::optional<AccessibleRange> GetAccessibleRange() const override;
    bool OnKey(const KeyPress& key) override;

protected:
    bool DigitsOnly() const override { return true; }

private:
    int min_ = 0;
    int max_ = 999999999;
};

class NumberEdit2 : public NumberEdit {
public:
    static constexpr std::u16string_view kClassName = u"NumberEdit2";
    NumberEdit2(MDialog& dialog, int id);
};

} // namespace Tessel
