// The base of every control: identity, place, visibility, tool tip, and the
// hooks by which a kind draws itself and reacts to the pointer, the keyboard
// and a screen reader.
//
// Keyboard and screen reader, for a new kind: override AccessibleRole (what
// the control is; a role a user acts on, such as kButton or kList, makes it
// take the focus in creation order with Tab and Shift+Tab and draws the focus
// ring), OnKey (the keys it acts on; return true when taken, false passes the
// key on to the dialog) and, where they apply, AccessibleValue,
// AccessibleRange, IsAccessibleChecked and the items (AccessibleItemCount,
// AccessibleItemAt). The name needs no code: the explicit accessible name,
// else the title of a text control, else the tool tip, else, for a control a
// user acts on, the caption text beside or above it. A role must not depend
// on AccessibleName (which asks the role). Call AnnounceValue, AnnounceState or
// AnnounceItems when what the screen reader reads has changed.
#pragma once
#include "ui/AccessRole.h"
#include "ui/Geometry.h"
#include "ui/KeyPress.h"
#include "ui/Notify.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class MDialog;
namespace detail {
class ControlWidget;
struct Canvas;
} // namespace detail

class MControl {
public:
    virtual ~MControl();
    MControl(const MControl&) = delete;
    MControl& operator=(const MControl&) = delete;

    int GetID() const { return id_; }
    const std::u16string& GetClassName() const { return className_; }
    MDialog& GetDialog() const { return dialog_; }
    MControl* GetParent() const { return parent_; }

    void SetVisible(bool visible);
    // Shown itself; a control inside a hidden container is still "visible".
    bool IsVisible() const { return visible_; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    // In the dialog's client coordinates, whatever the container.
    void SetRect(const MRect& rect);
    const MRect& GetRect() const { return rect_; }
    void SetTooltip(std::u16string_view text);
    const std::u16string& GetTooltip() const { return tooltip_; }
    // Redraws the control.
    void UpdateControl();
    // Joins the dialog's animation tick (SetMTimer); OnTick runs on each.
    void AddMTimer();

    // Internal: the drawing surface, for the toolkit and its tests.
    detail::ControlWidget* Widget() const { return widget_; }
    // Internal: design units to the widget's pixels (the dialog's display
    // scale), and back.
    int ToPixels(int value) const;
    int FromPixels(int value) const;
    // Places the widget again (after a change of the display scale).
    void Reposition() { ApplyGeometry(); }

    // Keyboard focus: a control takes it when TakesFocus, is shown and
    // enabled.
    void SetFocus();
    bool HasFocus() const;
    // The name a screen reader reads, given by the page where neither title
    // nor tool tip nor a caption beside it says what the control is.
    void SetAccessibleName(std::u16string_view name);

    // Hooks for keyboard and screen reader (see the top of this file).
    virtual AccessRole AccessibleRole() const;
    virtual std::u16string AccessibleName() const;
    virtual std::u16string AccessibleValue() const { return {}; }
    // Read after the name: the tool tip, where it is not the name.
    virtual std::u16string AccessibleDescription() const;
    virtual std::optional<AccessibleRange> GetAccessibleRange() const { return std::nullopt; }
    virtual bool IsAccessibleChecked() const { return false; }
    // The one chosen of a set (the active DPI level, say).
    virtual bool IsAccessibleSelected() const { return false; }
    virtual int AccessibleItemCount() const { return 0; }
    virtual AccessibleItem AccessibleItemAt(int index) const;
    // Whether Tab stops here; by default the roles a user acts on.
    virtual bool TakesFocus() const { return IsActedOn(AccessibleRole()); }
    // A key pressed while the control has the focus; true when taken.
    virtual bool OnKey(const KeyPress& key);
    // Where the focus ring is drawn, in the control's own coordinates; the
    // whole control by default.
    virtual MRect FocusRingRect() const;

    // Hooks for the kinds, called by the toolkit.
    virtual void Paint(detail::Canvas& canvas);
    virtual void OnPointerPress(MPoint point);
    virtual void OnPointerMove(MPoint point, bool pressed);
    virtual void OnPointerRelease(MPoint point, bool inside);
    // The second press of a double click, after its press and release.
    virtual void OnPointerDoubleClick(MPoint point) { (void)point; }
    virtual void OnContextRequest(MPoint point);
    virtual void OnTick() {}
    // Called once the widget exists, for kinds that add child widgets.
    virtual void OnAttached() {}
    virtual void OnGeometryChanged() {}
    // Passive controls (texts, pictures, areas) leave the pointer to what
    // lies beneath them, so a window is dragged by its background.
    virtual bool IsPassive() const { return false; }

protected:
    MControl(MDialog& dialog, int id, std::u16string_view className);
    // Reports a notification to the dialog's OnMessage.
    void Notify(int code, intptr_t param = 0);
    // Tell a screen reader what changed: the value, the checked state, the
    // name, or the items and which one is selected.
    void AnnounceValue();
    void AnnounceState();
    void AnnounceName();
    void AnnounceItems();
    // The text control beside the control on its row (to its left) or just
    // above it, in the same container; empty when there is none.
    std::u16string CaptionText() const;
    const std::u16string& ExplicitAccessibleName() const { return accessibleName_; }
    // Tab stops follow the role, which may follow the title or name.
    void UpdateFocusPolicy();

private:
    friend class MDialog;
    void Attach(MControl* parent, detail::ControlWidget* widget);
    void ApplyGeometry();

    MDialog& dialog_;
    int id_;
    std::u16string className_;
    MControl* parent_ = nullptr;
    detail::ControlWidget* widget_ = nullptr;
    std::vector<MControl*> children_;
    MRect rect_;
    bool visible_ = true;
    bool enabled_ = true;
    std::u16string tooltip_;
    std::u16string accessibleName_;
};

// Controls that show a text with a font.
class MControlFont : public MControl {
public:
    void SetTitle(std::u16string_view title);
    const std::u16string& GetTitle() const { return title_; }
    // Font family and pixel size; size 0 keeps the size.
    void SetFont(std::u16string_view name, int size = 0);
    void SetFontName(std::u16string_view name);
    const std::u16string& GetFontName() const { return fontName_; }
    // The font's pixel size.
    void SetFontWidth(int size);
    int GetFontWidth() const { return fontSize_; }
    void SetBold(bool bold);
    void SetAlignment(int align);
    int GetAlignment() const { return align_; }
    void SetVAlignment(int valign);
    int GetVAlignment() const { return valign_; }
    // 0xAARRGGBB.
    void SetTextColor(uint32_t argb);
    uint32_t GetTextColor() const { return textColor_; }
    void SetMultiLine(bool multiLine);
    // The explicit name, else the title, else the base's choice.
    std::u16string AccessibleName() const override;

protected:
    MControlFont(MDialog& dialog, int id, std::u16string_view className);
    virtual void OnTitleChanged() {}
    bool multiLine_ = false;
    bool bold_ = false;

private:
    friend struct detail::Canvas;
    std::u16string title_;
    std::u16string fontName_;
    int fontSize_ = 14;
    int align_ = kAlignLeft;
    int valign_ = kVAlignCenter;
    uint32_t textColor_;
};

} // namespace Tessel
