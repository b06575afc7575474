// One DPI level: its value as editable digits, its indicator colour as a
// round mark, and a selected state shared by a group (one selected control
// per group name in the dialog).
//
// Notifications: a click anywhere on the control but its colour mark (the
// value included) selects it and reports 2; a click on the mark reports
// kNotifyColorMark (the control's colour is left to the page). The value is
// edited after a double click, F2, or a digit typed while the control has
// the focus: typing reports 26 with each change; Return or the focus
// leaving after typing reports 29; Esc puts back the value shown before the
// typing (reported as 26) and ends the editing without a 29. From the
// keyboard Tab reaches the control, Space selects it as a click does, and
// F4 or Alt+Down reports kNotifyColorMark. A screen reader reads the
// selected control as selected and checked.
#pragma once
#include "ui/MControl.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace Tessel {

inline constexpr int kNotifyColorMark = 41;

class DPIControl : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"DPIControl";
    DPIControl(MDialog& dialog, int id);

    // Shows value as it is (no range check). No notification.
    void SetDPIValue(int value);
    // The value shown: what was set, or the digits typed since (0 when the
    // field is empty).
    int GetDPIValue() const { return value_; }
    // The indicator colour as a colour number, red in the low byte, green in
    // the middle and blue in the high byte.
    void SetColor(uint32_t colorNumber);
    uint32_t GetColor() const { return color_; }
    // 1 selects this control and clears the others of its group; 0 clears
    // it. No notification.
    void SetCheckState(int state);
    int GetCheckState() const { return checked_ ? 1 : 0; }
    void SetGroupName(std::u16string_view group);
    // What a screen reader calls the level and its value field.
    void SetLevelName(std::u16string_view name);
    const std::u16string& GetGroupName() const { return group_; }

    // Acts as the user: a click on the control, typing the text into the
    // value (replacing it), committing it, a click on the colour mark.
    void Click();
    void TypeText(std::u16string_view digits);
    void CommitText();
    void ClickColorMark();

    // The mark's rectangle in the control's own coordinates.
    MRect ColorMarkRect() const;

    void OnAttached() override;
    void OnGeometryChanged() override;
    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    void OnPointerDoubleClick(MPoint point) override;
    bool OnKey(const KeyPress& key) override;
    AccessRole AccessibleRole() const override { return AccessRole::kEdit; }
    std::u16string AccessibleValue() const override;
    bool IsAccessibleChecked() const override { return checked_; }
    bool IsAccessibleSelected() const override { return checked_; }
    // The value is being edited (its field has the focus).
    bool IsEditing() const { return editing_; }

    // Internal: the value field reports here.
    void FieldTyped(std::u16string_view text);
    void FieldCommitted();
    void FieldFocused();
    void FieldLeft();

private:
    void ShowValueInField();
    // Gives the field the focus; with text, that text replaces the value as
    // if typed.
    void BeginEdit(std::u16string_view text = {});
    void CancelEdit();
    void EndEdit();

    int value_ = 0;
    uint32_t color_ = 0x0000FF;
    bool checked_ = false;
    std::u16string group_;
    bool syncing_ = false;
    bool typed_ = false; // since the last commit
    bool editing_ = false;
    int valueBefore_ = 0; // what Esc puts back
};

} // namespace Tessel
