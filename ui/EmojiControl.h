// The emoji picker: a grid of emoji, each drawn from the system's colour
// emoji font with its name below it, one of them selected. Clicking an emoji
// selects it and reports code 2 with its position.
#pragma once
#include "ui/MControl.h"
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class EmojiControl : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"EmojiControl";
    // The family the pictures are drawn in (Debian: fonts-noto-color-emoji).
    static constexpr std::u16string_view kEmojiFont = u"Noto Color Emoji";

    EmojiControl(MDialog& dialog, int id);

    // glyph: the Unicode sequence drawn for the emoji. Returns its position.
    int AddEmoji(int number, std::u16string_view name, std::u16string_view glyph);
    [[nodiscard]] int GetCount() const { return static_cast<int>(items_.size()); }
    // -1 clears the selection; false for a position out of range.
    bool SetSelectItem(int position);
    [[nodiscard]] int GetSelectItem() const { return selected_; }
    // The selected emoji's number and name; 0 and empty when none is.
    int GetSelectData(std::u16string& name) const;
    [[nodiscard]] std::u16string GetItemName(int position) const;
    // The cell of the emoji at position, in the control's coordinates.
    [[nodiscard]] MRect CellRect(int position) const;

    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    // A list of the emoji by name; the arrows move along a row (Left,
    // Right) and between rows (Up, Down), Home and End go to the ends.
    AccessRole AccessibleRole() const override { return AccessRole::kList; }
    std::u16string AccessibleValue() const override { return GetItemName(selected_); }
    int AccessibleItemCount() const override { return GetCount(); }
    AccessibleItem AccessibleItemAt(int index) const override;
    bool OnKey(const KeyPress& key) override;
    MRect FocusRingRect() const override;

private:
    struct Item {
        int number;
        std::u16string name;
        std::u16string glyph;
    };
    [[nodiscard]] int Columns() const;
    void Choose(int position);
    std::vector<Item> items_;
    int selected_ = -1;
};

} // namespace Tessel
