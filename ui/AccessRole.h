// What a screen reader is told a control, or an item inside it, is. The
// toolkit maps these onto the platform's accessibility roles.
#pragma once
#include "ui/Geometry.h"
#include <string>

namespace Tessel {

enum class AccessRole {
    kDecoration, // drawn only to look at: hidden from screen readers
    kGroup,      // a panel holding other controls
    kPage,       // a page of tabs, named by its tab
    kText,
    kStatus, // a text or mark that reports a state (connection)
    kPicture,
    kAnimation, // a busy indicator
    kIndicator, // a level shown as a gauge (battery)
    kButton,
    kCheckBox,
    kRadio,
    kSwitch,
    kSlider,
    kSpin, // a number stepped with the arrows
    kComboBox,
    kList,
    kListItem,
    kEdit,
    kPageTabs,
    kPageTab,
};

// Whether a user acts on a control of this role; such controls take the
// keyboard focus.
inline bool IsActedOn(AccessRole role) {
    switch (role) {
    case AccessRole::kButton:
    case AccessRole::kCheckBox:
    case AccessRole::kRadio:
    case AccessRole::kSwitch:
    case AccessRole::kSlider:
    case AccessRole::kSpin:
    case AccessRole::kComboBox:
    case AccessRole::kList:
    case AccessRole::kEdit:
    case AccessRole::kPageTabs:
        return true;
    default:
        return false;
    }
}

// One item inside a control (a tab, a list row), for the screen reader.
struct AccessibleItem {
    AccessRole role = AccessRole::kListItem;
    std::u16string name;
    // In the control's own coordinates.
    MRect rect;
    bool selected = false;
    bool checked = false;
};

// A control's value as a number in a range (sliders, gauges).
struct AccessibleRange {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
};

} // namespace Tessel
