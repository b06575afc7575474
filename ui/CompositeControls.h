// Composite controls: tabs and their pages, the battery, the connection state.
#pragma once
#include "ui/MControl.h"
#include <string>
#include <string_view>
#include <vector>

namespace Tessel {

// A row of tab items, each with an identifier, a caption and an icon.
// Choosing an item reports code 2 with the item's position.
class MTabCtrl : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"MTabCtrl";
    MTabCtrl(MDialog& dialog, int id);
    void AddItem(int itemId, std::u16string_view text, std::u16string_view icon);
    bool SetItemText(int itemId, std::u16string_view text);
    void SetItemSize(int width, int height);
    int GetCount() const { return static_cast<int>(items_.size()); }
    // The identifier of the item at position; -1 when there is none.
    int GetItemID(int position) const;
    std::u16string GetItemText(int position) const;
    // Selects the item at position without a notification.
    bool SetSelectItem(int position);
    int GetSelectItem() const { return current_; }
    // Acts as the user choosing the item at position.
    void Choose(int position);
    // The page the item shows: it is named by the item's text.
    void SetItemPage(int itemId, MControl* page);
    // The page of the item at position; null when it has none.
    MControl* GetItemPage(int position) const;
    void Paint(detail::Canvas& canvas) override;
    void OnPointerRelease(MPoint point, bool inside) override;
    AccessRole AccessibleRole() const override { return AccessRole::kPageTabs; }
    // The tabs are the window's pages: without a name of its own the row
    // is called by the window's title.
    std::u16string AccessibleName() const override;
    int AccessibleItemCount() const override { return GetCount(); }
    AccessibleItem AccessibleItemAt(int index) const override;
    // The arrows, Home and End choose the neighbouring, first or last tab.
    bool OnKey(const KeyPress& key) override;
    MRect FocusRingRect() const override;

private:
    int ItemAt(MPoint point) const;
    int Gap() const;
    MRect CellRect(int position) const;
    struct Item {
        int id;
        std::u16string text;
        std::u16string icon;
        MControl* page = nullptr;
    };
    std::vector<Item> items_;
    int current_ = 0;
    int itemWidth_ = 60;
    int itemHeight_ = 60;
};

// A page: a container whose visibility governs its controls.
class MTabLayout : public MControl {
public:
    static constexpr std::u16string_view kClassName = u"MTabLayout";
    MTabLayout(MDialog& dialog, int id);
    void Paint(detail::Canvas& canvas) override;
    bool IsPassive() const override { return true; }
    AccessRole AccessibleRole() const override { return AccessRole::kPage; }
};

// The battery gauge: a level 0 to 100 and a charging mark.
class BatteryCtrl : public MControl {
public:
    static constexpr std::u16string_view kClassName = u"BatteryCtrl";
    BatteryCtrl(MDialog& dialog, int id);
    void SetImages(std::u16string_view background, std::u16string_view value,
                   std::u16string_view charge);
    // Clamped to 0..100.
    void SetValue(int percent);
    // No level to show (no battery reported): an empty picture and a dash.
    void ClearValue();
    bool HasLevel() const { return known_; }
    int GetValue() const { return value_; }
    void SetCharging(bool charging);
    bool IsCharging() const { return charging_; }
    void Paint(detail::Canvas& canvas) override;
    AccessRole AccessibleRole() const override { return AccessRole::kIndicator; }
    std::u16string AccessibleValue() const override;
    std::optional<AccessibleRange> GetAccessibleRange() const override {
        if (!known_)
            return std::nullopt;
        return AccessibleRange{0, 100, value_};
    }

private:
    std::u16string background_;
    std::u16string valueImage_;
    std::u16string chargeImage_;
    int value_ = 0;
    bool known_ = false;
    bool charging_ = false;
};

// The connection state: a mark whose look follows the state (0 none,
// 1 wired, 2 wireless, 3 Bluetooth) and the state's text.
class CDeviceState : public MControlFont {
public:
    static constexpr std::u16string_view kClassName = u"CDeviceState";
    CDeviceState(MDialog& dialog, int id);
    void SetImage(std::u16string_view file, int states = 4);
    void SetState(int state);
    int GetState() const { return state_; }
    void Paint(detail::Canvas& canvas) override;
    AccessRole AccessibleRole() const override { return AccessRole::kStatus; }

private:
    std::u16string image_;
    int states_ = 4;
    int state_ = 0;
};

} // namespace Tessel
