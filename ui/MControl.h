// The base of every control: identity, place, visibility, tool tip, and the
// hooks by which a kind draws itself and reacts to the pointer.
#pragma once
#include "ui/Geometry.h"
#include "ui/Notify.h"
#include <cstdint>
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

    // Hooks for the kinds, called by the toolkit.
    virtual void Paint(detail::Canvas& canvas);
    virtual void OnPointerPress(MPoint point);
    virtual void OnPointerMove(MPoint point, bool pressed);
    virtual void OnPointerRelease(MPoint point, bool inside);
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
