// Controls that hold a value: combo box, sliders, edit fields.
#pragma once
#include "ui/MControl.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

// A drop-down list; each item carries a number. Choosing an item with the
// pointer reports code 2 with the item's position.
class MComboBox : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MComboBox";
    MComboBox(MDialog& dialog, int id);
    // Returns the new item's position.
    int AddItem(std::u16string_view text, intptr_t data = 0);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(items_.size()); }
    bool SetItemText(int position, std::u16string_view text);
    std::u16string GetItemText(int position) const;
    intptr_t GetItemData(int position) const;
    // Selects the first item with the data; false (selection unchanged) when
    // none has it. No notification.
    bool SelectData(intptr_t data);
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

private:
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
    void SetBarColor(uint32_t argb);
    void Paint(detail::Canvas& canvas) override;
    void OnPointerPress(MPoint point) override;
    void OnPointerMove(MPoint point, bool pressed) override;
    void OnPointerRelease(MPoint point, bool inside) override;

protected:
    int PositionAt(int x) const;
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    uint32_t bar_ = 0xFF3D8FD6;
};

// A one-line edit field. Focus reports 30, typing 26, the end of editing
// (Enter or focus leaving) 29 and then 2.
class MEdit : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MEdit";
    MEdit(MDialog& dialog, int id, std::u16string_view className = kClassName);
    void SetMaxLength(int length);
    void SetReadOnly(bool readOnly);
    std::u16string GetEditText() const { return GetTitle(); }
    void OnAttached() override;
    void OnGeometryChanged() override;
    void Paint(detail::Canvas& canvas) override;
    // Internal: the field's own widget reports here.
    void EditStarted();
    void EditTyped(std::u16string_view text);
    void EditEnded();

protected:
    void OnTitleChanged() override;
    virtual bool DigitsOnly() const { return false; }

private:
    int maxLength_ = 259;
    bool readOnly_ = false;
    bool syncing_ = false;
};

// Digits only.
class NumberEdit : public MEdit {
public:
    static constexpr std::u16string_view kClassName = u"NumberEdit";
    NumberEdit(MDialog& dialog, int id, std::u16string_view className = kClassName);

protected:
    bool DigitsOnly() const override { return true; }
};

class NumberEdit2 : public NumberEdit {
public:
    static constexpr std::u16string_view kClassName = u"NumberEdit2";
    NumberEdit2(MDialog& dialog, int id);
};

} // namespace Tessel
