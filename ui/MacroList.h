// The macro list: one row per macro with its name and a number (the
// macro_id). Choosing a row reports code 2 with its position; a context
// request reports 9; renaming a row in place (double click or F2) reports
// 29 with its position once the new text is in the item.
#pragma once
#include "ui/MControl.h"
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class MacroList : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MacroList";
    MacroList(MDialog& dialog, int id);
    ~MacroList() override;

    // Returns the new item's position.
    int AddString(std::u16string_view text, intptr_t data);
    bool DeleteString(int position);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // -1 when nothing is selected.
    int GetCurSel() const;
    // No notification; -1 clears the selection.
    bool SetCurSel(int position);
    std::u16string GetItemText(int position) const;
    // -1 for a position without an item.
    intptr_t GetItemData(int position) const;
    bool ModifyItemString(int position, std::u16string_view text);
    // A marked item is drawn as not usable, with note after its name (the
    // macros the mouse has no room for).
    void SetItemMarked(int position, bool marked);
    bool IsItemMarked(int position) const;
    void SetMarkNote(std::u16string_view note);
    // What screen readers call the list.
    void SetAccessibleName(std::u16string_view name);

    // In-place renaming, as a double click starts it; EndRename(true) takes
    // the typed text and reports 29.
    bool BeginRename(int position);
    bool IsRenaming() const;
    void EndRename(bool commit);
    // Acts as the user choosing the row.
    void Choose(int position);
    // Where the last context request came from, in screen coordinates.
    MPoint LastContextPoint() const { return contextPoint_; }

    void OnAttached() override;
    void OnGeometryChanged() override;
    void Paint(detail::Canvas& canvas) override;

private:
    class Rows;
    struct Item {
        std::u16string text;
        intptr_t data = 0;
        bool marked = false;
    };
    std::vector<Item> items_;
    std::u16string markNote_;
    std::u16string accessibleName_;
    std::unique_ptr<Rows> rows_;
    MPoint contextPoint_;
    int renaming_ = -1;
};

} // namespace Tessel
