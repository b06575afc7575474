// Buttons. Every kind reports code 2 when clicked (pressed and released over
// it); check, radio and switch buttons change their state first and report
// it with the click (1 checked, 0 not).
#pragma once
#include "ui/MControl.h"
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

class MButton : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MButton";
    MButton(MDialog& dialog, int id, std::u16string_view className = kClassName);
    // A strip of `states` images side by side: normal, hover, pressed,
    // disabled.
    void SetImage(std::u16string_view file, int states = 4);
    const std::u16string& GetImage() const { return image_; }
    // Acts as a click by the user.
    void Click();
    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    AccessRole AccessibleRole() const override { return AccessRole::kButton; }
    // Space and Return click.
    bool OnKey(const KeyPress& key) override;

protected:
    virtual void OnClicked() {}
    // What the click reports besides its code.
    [[nodiscard]] virtual intptr_t ClickValue() const { return 0; }
    // The state of the image strip to draw: 0 normal, 1 hover, 2 pressed,
    // 3 disabled.
    int VisualState(const detail::Canvas& canvas) const;
    std::u16string image_;
    int states_ = 1;
};

// An image-only button (title bar buttons).
class CImageButton : public MButton {
public:
    static constexpr std::u16string_view kClassName = u"CImageButton";
    CImageButton(MDialog& dialog, int id);
    void Paint(detail::Canvas& canvas) override;
};

// A flat text button drawn like a link.
class CTextButton : public MButton {
public:
    static constexpr std::u16string_view kClassName = u"CTextButton";
    CTextButton(MDialog& dialog, int id);
    void Paint(detail::Canvas& canvas) override;
    // Without a caption it shows nothing, so it is no stop for Tab either.
    AccessRole AccessibleRole() const override {
        const bool named =
            !GetTitle().empty() || !GetTooltip().empty() || !ExplicitAccessibleName().empty();
        return named ? AccessRole::kButton : AccessRole::kDecoration;
    }
};

// A round "?" that explains its neighbour in its tool tip.
class CHelpButton : public MButton {
public:
    static constexpr std::u16string_view kClassName = u"CHelpButton";
    CHelpButton(MDialog& dialog, int id);
    void Paint(detail::Canvas& canvas) override;
};

class CCheckButton : public MButton {
public:
    static constexpr std::u16string_view kClassName = u"CCheckButton";
    CCheckButton(MDialog& dialog, int id, std::u16string_view className = kClassName);
    // Sets the state without a notification.
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }
    void Paint(detail::Canvas& canvas) override;
    AccessRole AccessibleRole() const override { return AccessRole::kCheckBox; }
    bool IsAccessibleChecked() const override { return checked_; }
    // Space toggles; Return too, unless the dialog has a default button.
    bool OnKey(const KeyPress& key) override;

protected:
    void OnClicked() override;
    [[nodiscard]] intptr_t ClickValue() const override { return checked_ ? 1 : 0; }
    virtual void OnCheckChanged() {}
    bool checked_ = false;
};

// One of a group: checking it clears the others of its group in the dialog.
// The group is one Tab stop (its checked radio, or its first when none is);
// the arrows move inside it.
class CRadioButton : public CCheckButton {
public:
    static constexpr std::u16string_view kClassName = u"CRadioButton";
    CRadioButton(MDialog& dialog, int id, std::u16string_view className = kClassName);
    void SetGroupName(std::u16string_view group);
    const std::u16string& GetGroupName() const { return group_; }
    void Paint(detail::Canvas& canvas) override;
    AccessRole AccessibleRole() const override { return AccessRole::kRadio; }
    // The arrows move to the previous or next radio of the group and check it.
    bool OnKey(const KeyPress& key) override;
    bool TakesFocus() const override;

protected:
    void OnClicked() override;
    void OnCheckChanged() override;

private:
    bool SameGroup(const CRadioButton& other) const;
    std::vector<CRadioButton*> Group() const;
    std::u16string group_;
};

// An on/off switch; images for off and on when the skin has them.
class CSwitchButton : public CCheckButton {
public:
    static constexpr std::u16string_view kClassName = u"CSwitchButton";
    CSwitchButton(MDialog& dialog, int id);
    void SetImages(std::u16string_view off, std::u16string_view on);
    void Paint(detail::Canvas& canvas) override;
    AccessRole AccessibleRole() const override { return AccessRole::kSwitch; }

private:
    std::u16string off_;
    std::u16string on_;
};

// A colour swatch.
class CColorButton : public MButton {
public:
    static constexpr std::u16string_view kClassName = u"CColorButton";
    CColorButton(MDialog& dialog, int id, std::u16string_view className = kClassName);
    void SetColor(uint32_t argb);
    uint32_t GetColor() const { return color_; }
    void Paint(detail::Canvas& canvas) override;
    // The colour as "#RRGGBB".
    std::u16string AccessibleValue() const override;

protected:
    uint32_t color_ = 0xFF3D8FD6;
};

} // namespace Tessel
