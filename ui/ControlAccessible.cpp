// Our drawn controls through Qt's accessibility interface. Each control's
// widget gets an interface that reads the control's hooks; the items a
// control lists (tabs, rows) become children of their own.
#include "ui/detail/ControlAccessible.h"

#include "ui/MControl.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/RowsAccessible.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <atomic>

namespace Tessel::detail {
namespace {

// Several roles fold into one for Qt: a switch reads as a check box, a status as static text. A
// decoration becomes a graphic, which state() then marks invisible. The switch has no default, so
// a compiler that checks enumerations can point at a role left out; such a value falls through to
// Grouping.
QAccessible::Role RoleOf(AccessRole role) {
    switch (role) {
    case AccessRole::kDecoration:
    case AccessRole::kPicture:
        return QAccessible::Graphic;
    case AccessRole::kGroup:
        return QAccessible::Grouping;
    case AccessRole::kPage:
        return QAccessible::Pane;
    case AccessRole::kText:
    case AccessRole::kStatus:
        return QAccessible::StaticText;
    case AccessRole::kAnimation:
        return QAccessible::Animation;
    case AccessRole::kIndicator:
        return QAccessible::ProgressBar;
    case AccessRole::kButton:
        return QAccessible::Button;
    case AccessRole::kCheckBox:
    case AccessRole::kSwitch:
        return QAccessible::CheckBox;
    case AccessRole::kRadio:
        return QAccessible::RadioButton;
    case AccessRole::kSlider:
        return QAccessible::Slider;
    case AccessRole::kSpin:
        return QAccessible::SpinBox;
    case AccessRole::kComboBox:
        return QAccessible::ComboBox;
    case AccessRole::kList:
        return QAccessible::List;
    case AccessRole::kListItem:
        return QAccessible::ListItem;
    case AccessRole::kEdit:
        return QAccessible::EditableText;
    case AccessRole::kPageTabs:
        return QAccessible::PageTabList;
    case AccessRole::kPageTab:
        return QAccessible::PageTab;
    }
    return QAccessible::Grouping;
}

bool IsCheckable(AccessRole role) {
    return role == AccessRole::kCheckBox || role == AccessRole::kRadio ||
           role == AccessRole::kSwitch;
}

std::atomic<AnnounceHook> g_hook{nullptr};

// The hook is read once into a local, so the pointer tested is the pointer called even if
// SetAnnounceHook replaces it meanwhile. It sees the event before Qt does. The callers build their
// events on the stack, so a hook must not keep the pointer after it returns.
void Send(QAccessibleEvent& event) {
    if (AnnounceHook hook = g_hook.load())
        hook(&event);
    QAccessible::updateAccessibility(&event);
}

// Null for a widget that is not a ControlWidget; the announcements that need an owner then return
// without sending.
MControl* OwnerOf(QWidget* widget) {
    auto* control = dynamic_cast<ControlWidget*>(widget);
    return control != nullptr ? &control->Owner() : nullptr;
}

// The text a combo box's field shows, read as its text: a reader's flat
// review and braille show what the screen shows, whatever item is chosen.
class ShownText : public QAccessibleTextInterface {
public:
    // The text has no caret or selection of its own, so both ends are set to 0 and the setters
    // below do nothing.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // start is included and end is not: text(1, 3) of "Wired" takes mid(1, 2), which is "ir". A
    // negative end becomes the length -1, which QString::mid reads as up to the end.
    QString text(int start, int end) const override {
        return Shown().mid(start, end < 0 ? -1 : end - start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

protected:
    virtual QString Shown() const = 0;
};

// A control; the items it lists (tabs, rows) are its rows.
class ControlAccessible : public RowsAccessible,
                          public QAccessibleValueInterface,
                          public ShownText {
public:
    explicit ControlAccessible(ControlWidget* widget) : RowsAccessible(widget) {}

    QAccessible::Role role() const override { return RoleOf(Owner().AccessibleRole()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return ToQString(Owner().AccessibleName());
        case QAccessible::Value:
            return ToQString(Owner().AccessibleValue());
        case QAccessible::Description:
            return ToQString(Owner().AccessibleDescription());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Starts from Qt's own widget state and adds what the control's hooks report, so the disabled
    // flag still comes from the widget.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const AccessRole role = Owner().AccessibleRole();
        if (role == AccessRole::kDecoration)
            s.invisible = true;
        if (IsCheckable(role)) {
            s.checkable = true;
            s.checked = Owner().IsAccessibleChecked();
        } else if (Owner().IsAccessibleChecked()) {
            // A control of another role may still carry a check: a selected DPIControl has the
            // role of an edit and reports checked. It is checkable just while checked, so an
            // unselected one is not read as an unchecked box.
            s.checkable = true;
            s.checked = true;
        }
        if (Owner().IsAccessibleSelected()) {
            s.selectable = true;
            s.selected = true;
        }
        if (role == AccessRole::kComboBox)
            s.hasPopup = true;
        s.focusable = Owner().TakesFocus();
        return s;
    }

    // The value interface is offered just while the control has a range; a BatteryCtrl without a
    // known level has none. The casts matter: with several base classes each interface sits at its
    // own address, and the caller turns the void pointer back without a check.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && Owner().GetAccessibleRange())
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface && Owner().AccessibleRole() == AccessRole::kComboBox)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int RowCount() const override { return Owner().AccessibleItemCount(); }

    RowFacts Row(int row) const override {
        const AccessibleItem item = Owner().AccessibleItemAt(row);
        const MControl& owner = Owner();
        // The item's rectangle is in control units. Its pixel size is the difference of two
        // converted edges rather than a converted width, so neighbours that share an edge meet on
        // the same pixel whatever the rounding.
        const QPoint topLeft(owner.ToPixels(item.rect.left), owner.ToPixels(item.rect.top));
        RowFacts facts{ToQString(item.name),
                       QRect(topLeft, QSize(owner.ToPixels(item.rect.right) - topLeft.x(),
                                            owner.ToPixels(item.rect.bottom) - topLeft.y())),
                       RoleOf(item.role),
                       {}};
        QAccessible::State& s = facts.state;
        s.selectable = true;
        s.selected = item.selected;
        s.checkable = item.role == AccessRole::kListItem && item.checked;
        s.checked = item.checked;
        // Focus lies on the widget, not on an item, so the selected item stands for it while the
        // widget has the focus.
        s.focused = item.selected && Widget()->hasFocus();
        s.disabled = !Widget()->isEnabled();
        // An item with no place is not on the screen (the rows of a closed
        // list): found by a reader, but not showing.
        s.invisible = !Widget()->isVisible() || item.rect.IsEmpty();
        return facts;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        const AccessRole role = Owner().AccessibleRole();
        if (role == AccessRole::kButton)
            names << pressAction();
        else if (IsCheckable(role))
            names << toggleAction();
        return names;
    }

    void doAction(const QString& name) override {
        // Pressing or toggling from a screen reader does what Space does.
        if (name == pressAction() || name == toggleAction()) {
            Owner().OnKey(KeyPress{Key::kSpace});
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    // The range is fetched again here, since it can vanish after interface_cast was asked; an
    // invalid QVariant then says there is no value.
    QVariant currentValue() const override {
        const auto range = Owner().GetAccessibleRange();
        return range ? QVariant(range->value) : QVariant();
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override {
        const auto range = Owner().GetAccessibleRange();
        return range ? QVariant(range->maximum) : QVariant();
    }
    QVariant minimumValue() const override {
        const auto range = Owner().GetAccessibleRange();
        return range ? QVariant(range->minimum) : QVariant();
    }
    QVariant minimumStepSize() const override { return 1; }

protected:
    // The same string as the Value text, so both ways of reading the field agree.
    QString Shown() const override { return ToQString(Owner().AccessibleValue()); }

private:
    ControlWidget* Widget() const { return static_cast<ControlWidget*>(widget()); }
    MControl& Owner() const { return Widget()->Owner(); }
};

// Our top-level windows: a window or, over an owner, a dialog, named by
// the window title.
class WindowAccessible : public QAccessibleWidget {
public:
    // The role is chosen once, at construction, from the parent the widget has then.
    explicit WindowAccessible(QWidget* widget)
        : QAccessibleWidget(widget, widget->parentWidget() != nullptr ? QAccessible::Dialog
                                                                      : QAccessible::Window) {}
};

// Qt calls this when it needs an interface for an object and takes ownership of what is returned.
// Null means no answer from here, and Qt goes on to its other ways of finding one.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr)
        return nullptr;
    if (auto* control = dynamic_cast<ControlWidget*>(widget))
        return new ControlAccessible(control);
    if (dynamic_cast<DialogWidget*>(widget) != nullptr)
        return new WindowAccessible(widget);
    if (widget->objectName() == QLatin1String(kMessageObjectName))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    return nullptr;
}

} // namespace

// The static's initialiser runs once, so repeated calls install the factory a single time;
// concurrent first calls wait for it.
void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

// With a range the event carries the number, otherwise the text: a battery at 80 sends 80, a
// control without a range sends its accessible value as a string.
void AnnounceValue(QWidget* widget) {
    MControl* owner = OwnerOf(widget);
    if (owner == nullptr)
        return;
    if (const auto range = owner->GetAccessibleRange()) {
        QAccessibleValueChangeEvent event(widget, range->value);
        Send(event);
        return;
    }
    QAccessibleValueChangeEvent event(widget, ToQString(owner->AccessibleValue()));
    Send(event);
}

void AnnounceState(QWidget* widget) {
    if (OwnerOf(widget) == nullptr)
        return;
    // The flags name what may have changed, not the new values; a reader asks state() for those.
    // Both are set, since the caller does not say which one changed.
    QAccessible::State changed;
    changed.checked = true;
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    Send(event);
}

void AnnounceName(QWidget* widget) {
    if (OwnerOf(widget) == nullptr)
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    Send(event);
}

void AnnounceItems(QWidget* widget) {
    MControl* owner = OwnerOf(widget);
    if (owner == nullptr)
        return;
    // The reorder goes out first, so that a reader can drop its old picture of the children before
    // the selection below names one by index.
    QAccessibleEvent reorder(widget, QAccessible::ObjectReorder);
    Send(reorder);
    QAccessibleInterface* self = QAccessible::queryAccessibleInterface(widget);
    // Child widgets come before the items in the child numbering, so their count is the offset of
    // the first item. With 2 child widgets and 4 items childCount() is 6, the offset is 2, and the
    // third item is child 4.
    const int widgets = self != nullptr ? self->childCount() - owner->AccessibleItemCount() : 0;
    for (int i = 0; i < owner->AccessibleItemCount(); ++i)
        if (owner->AccessibleItemAt(i).selected) {
            QAccessibleEvent selection(widget, QAccessible::Selection);
            selection.setChild(widgets + i);
            Send(selection);
            break;
        }
}

void SetAnnounceHook(AnnounceHook hook) {
    g_hook.store(hook);
}

// Unlike the other announcements this one has no owner test, so it also serves widgets that are
// not controls.
void AnnounceAlert(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::Alert);
    Send(event);
}

} // namespace Tessel::detail
