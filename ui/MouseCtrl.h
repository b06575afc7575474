// The key page's picture of the mouse with one callout per physical button:
// a caption ("Button 1"), the button's function text below it, and a line
// from the callout to the button. Points are given on a 640 x 300 design
// surface; the surface and the callouts beside it (which may reach past its
// edges) are scaled together into the control's rectangle, so every callout
// is drawn whole inside it. A text too long for its callout is cut with "…"
// and shown whole in the tool tip over it; a screen reader reads it whole.
// Clicking a callout selects it and reports code 2 with its position.
#pragma once
#include "ui/MControl.h"
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class MouseCtrl : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MouseCtrl";
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 300;

    MouseCtrl(MDialog& dialog, int id);

    // side 0: the callout sits left of anchor and its line runs to label;
    // side 1: the line runs from anchor to label and the callout sits right
    // of label. textIndex: the SetItemText index whose text the callout
    // shows (-1: its own position). Returns the callout's position.
    int AddItem(std::u16string_view caption, int itemId, int side, MPoint anchor, MPoint label,
                int textIndex = -1);
    [[nodiscard]] int GetCount() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] int GetItemID(int position) const;
    [[nodiscard]] std::u16string GetItemCaption(int position) const;
    bool SetItemCaption(int position, std::u16string_view caption);
    // Function texts by index; an index no callout shows is kept all the same.
    void SetItemText(int index, std::u16string_view text);
    [[nodiscard]] std::u16string GetItemText(int index) const;
    // The text the callout at position shows.
    [[nodiscard]] std::u16string GetCalloutText(int position) const;
    bool SetSelectItem(int position);
    [[nodiscard]] int GetSelectItem() const { return selected_; }
    // The callout's rectangle in the control's coordinates, as drawn now.
    [[nodiscard]] MRect CalloutRect(int position) const;
    // The function text as the callout draws it: whole, or cut with "…".
    [[nodiscard]] std::u16string ShownCalloutText(int position) const;
    // The tool tip shown with the pointer at point: the whole text of a cut
    // callout, else the control's own tool tip.
    [[nodiscard]] std::u16string TooltipAt(MPoint point) const;

    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    void OnPointerMove(MPoint point, bool pressed) override;
    // A list of the callouts, each read as its caption and function; the
    // arrows, Home and End select one as a click does.
    AccessRole AccessibleRole() const override { return AccessRole::kList; }
    std::u16string AccessibleValue() const override;
    int AccessibleItemCount() const override { return GetCount(); }
    AccessibleItem AccessibleItemAt(int index) const override;
    bool OnKey(const KeyPress& key) override;
    MRect FocusRingRect() const override;

private:
    struct Item {
        std::u16string caption;
        int id;
        int side;
        MPoint anchor;
        MPoint label;
        int textIndex;
    };
    struct Scale {
        double factor;
        double dx;
        double dy;
    };
    [[nodiscard]] Scale CurrentScale() const;
    // The callout's rectangle on the design surface (it may reach past it).
    [[nodiscard]] static double DesignLeft(const Item& item);
    [[nodiscard]] int CalloutAt(MPoint point) const;
    [[nodiscard]] std::u16string SpokenItem(int position) const;
    void Choose(int position);
    std::vector<Item> items_;
    std::vector<std::u16string> texts_;
    int selected_ = -1;
};

} // namespace Tessel
