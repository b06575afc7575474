// The controls as a screen reader sees them through Qt's accessibility
// interface: role and name per kind, values, the items of a tab row, and
// the changes announced.
#include "ui/ButtonControls.h"
#include "ui/CompositeControls.h"
#include "ui/CustomControl.h"
#include "ui/MDialog.h"
#include "ui/QtTestApp.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include "ui/detail/ControlAccessible.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/DialogWidget.h"
#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tessel {
namespace {

// Checks what Qt's accessibility layer is told about real controls in a shown dialog. Each test
// builds its controls in the fixture's dialog, asks Qt for the interface of a control's widget and
// compares role, name, value or state with what was set. Announcements take a second path: SetUp
// installs Record as the hook, Record appends to the global g_heard, and the tests count its
// entries. The hook must be removed before the next fixture takes over, which TearDown does.
QAccessibleInterface* Face(MControl* control) {
    return QAccessible::queryAccessibleInterface(control->Widget());
}

// Copies by length into a std::u16string, so that the result compares directly with the u""
// literals of the tests.
std::u16string Name(QAccessibleInterface* face) {
    const QString text = face->text(QAccessible::Name);
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

// What the controls announce, as it goes to Qt (the offscreen platform has
// no screen reader to hear it).
struct Heard {
    // The object pointer is only compared with the widgets of living controls, never followed.
    QAccessible::Event type;
    QObject* object;
    bool checkedChanged;
};
// Global because the hook is called with the event alone and has no way to reach the fixture.
std::vector<Heard> g_heard;

// Copies what the tests need out of the event instead of keeping the pointer.
void Record(QAccessibleEvent* event) {
    bool checked = false;
    // Only a StateChanged event is of the class cast to here. Its changedStates() flags which
    // states changed, not their new values, so checked is true for unticking as well as for
    // ticking.
    if (event->type() == QAccessible::StateChanged)
        checked = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().checked;
    g_heard.push_back({event->type(), event->object(), checked});
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        tq::test::EnsureApp();
        ASSERT_TRUE(dialog.Create(nullptr, u"TQ2280VX", kStylePopup, 0, {0, 0, 600, 400}));
        dialog.ShowWindow(kShowNormal);
        // Drops what an earlier test left behind. The hook goes in after the window is shown, so
        // showing it is not recorded either.
        g_heard.clear();
        detail::SetAnnounceHook(&Record);
    }
    // The dialog is a member and is destroyed after TearDown, so with the hook gone its
    // destruction records nothing.
    void TearDown() override { detail::SetAnnounceHook(nullptr); }
    // Counts the announcements of one type made for this control's own widget; each match adds 1.
    int HeardFor(MControl* control, QAccessible::Event type) const {
        int count = 0;
        for (const Heard& heard : g_heard)
            count += heard.object == control->Widget() && heard.type == type;
        return count;
    }
    MDialog dialog;
};

// Goes through the kinds in a table, one control at a time. The expected name comes from the
// control's own title (MButton "Apply"), from its tooltip where the title is empty (CImageButton
// "Close"), or from a nearby caption.
TEST_F(Accessibility, EveryKindHasItsRoleAndAName) {
    // Captions the way pages set them: a text left of a switch and a combo
    // on their rows, a text above an edit.
    dialog.Create<MText>(1, {10, 10, 200, 40}, u"Start with the desktop");
    dialog.Create<MText>(2, {10, 50, 200, 80}, u"Language");
    dialog.Create<MText>(3, {300, 90, 500, 110}, u"Macro name");
    // The geometry matters for the captions: the switch spans y 14 to 36 beside a text from 10 to
    // 40, and the edits start at y 112, just below a text that ends at 110. MEdit is named "Macro
    // name" although its title is "Macro 1", since that title is its value. The tab row has no
    // text near it to use and takes the window's title.
    const struct {
        std::u16string_view kind;
        MRect rect;
        std::u16string_view title;
        std::u16string_view tooltip;
        QAccessible::Role role;
        std::u16string_view name;
    } cases[] = {
        {u"MButton", {10, 120, 100, 150}, u"Apply", {}, QAccessible::Button, u"Apply"},
        {u"CImageButton", {10, 120, 40, 150}, {}, u"Close", QAccessible::Button, u"Close"},
        {u"CHelpButton", {10, 120, 40, 150}, {}, u"Explains", QAccessible::Button, u"Explains"},
        {u"CIconButton", {10, 120, 100, 150}, u"Import", {}, QAccessible::Button, u"Import"},
        {u"CTextButton", {10, 120, 100, 150}, u"Open", {}, QAccessible::Button, u"Open"},
        {u"CCheckButton", {10, 120, 100, 150}, u"Ctrl", {}, QAccessible::CheckBox, u"Ctrl"},
        {u"CRadioButton", {10, 120, 100, 150}, u"Fixed", {}, QAccessible::RadioButton, u"Fixed"},
        {u"ColorButtonEx", {10, 120, 100, 150}, u"1000", {}, QAccessible::RadioButton, u"1000"},
        {u"CSwitchButton",
         {220, 14, 260, 36},
         {},
         {},
         QAccessible::CheckBox,
         u"Start with the desktop"},
        {u"MComboBox", {220, 50, 400, 80}, {}, {}, QAccessible::ComboBox, u"Language"},
        {u"MEdit", {300, 112, 500, 140}, u"Macro 1", {}, QAccessible::EditableText, u"Macro name"},
        {u"NumberEdit", {300, 112, 500, 140}, u"20", {}, QAccessible::SpinBox, u"Macro name"},
        {u"MSlider", {10, 120, 200, 140}, {}, u"Sensitivity", QAccessible::Slider, u"Sensitivity"},
        {u"CColorButton", {10, 120, 40, 150}, {}, u"Colour", QAccessible::Button, u"Colour"},
        {u"BatteryCtrl", {10, 120, 100, 150}, {}, u"Battery", QAccessible::ProgressBar, u"Battery"},
        {u"CDeviceState", {10, 120, 100, 150}, u"Wired", {}, QAccessible::StaticText, u"Wired"},
        {u"MText", {10, 120, 100, 150}, u"1.2.0.1", {}, QAccessible::StaticText, u"1.2.0.1"},
        {u"MTabCtrl", {10, 120, 300, 180}, {}, {}, QAccessible::PageTabList, u"TQ2280VX"},
        {u"CGifPicture", {10, 120, 100, 150}, {}, u"Busy", QAccessible::Animation, u"Busy"},
        {u"CArea", {10, 120, 100, 150}, {}, {}, QAccessible::Grouping, {}},
        {u"MTabLayout", {10, 120, 100, 150}, {}, {}, QAccessible::Pane, {}},
    };
    // Starts clear of the captions' identifiers 1 to 3, because a taken identifier is refused.
    int id = 100;
    for (const auto& c : cases) {
        const std::string kind(c.kind.begin(), c.kind.end());
        MControl* control = dialog.CreateControl(c.kind, id++, c.rect, c.title);
        ASSERT_NE(control, nullptr) << kind;
        // Set before the interface is queried, since several rows expect the tooltip as the name.
        control->SetTooltip(c.tooltip);
        QAccessibleInterface* face = Face(control);
        ASSERT_NE(face, nullptr) << kind;
        EXPECT_EQ(face->role(), c.role) << kind;
        EXPECT_EQ(Name(face), c.name) << kind;
        EXPECT_FALSE(face->state().invisible) << kind;
        EXPECT_EQ(face->state().focusable, control->TakesFocus()) << kind;
        // The rows reuse the same places, so each control is hidden before the next is made on top
        // of it.
        control->SetVisible(false);
    }
}

// A picture with no name and a text with no title report themselves invisible, though both are in
// a shown dialog. Giving the picture a name brings it back as a Graphic. On the button the
// explicit name "Help" beats the title "?".
TEST_F(Accessibility, DecorationIsLeftOutAndAnExplicitNameWins) {
    auto* picture = dialog.Create<MPicture>(1, {0, 0, 50, 50});
    picture->SetImage(u"logo\\logo.png");
    auto* empty = dialog.Create<MText>(2, {0, 60, 50, 90});
    EXPECT_TRUE(Face(picture)->state().invisible);
    EXPECT_TRUE(Face(empty)->state().invisible);
    picture->SetAccessibleName(u"The mouse");
    EXPECT_EQ(Face(picture)->role(), QAccessible::Graphic);
    EXPECT_FALSE(Face(picture)->state().invisible);
    auto* button = dialog.Create<MButton>(3, {0, 100, 50, 130}, u"?");
    button->SetAccessibleName(u"Help");
    EXPECT_EQ(Name(Face(button)), u"Help");
    // The plain base of a page kind not registered yet is a group.
    MControl* plain = dialog.CreateControl(u"MacroList", 4, {0, 140, 50, 170}, {});
    EXPECT_EQ(Face(plain)->role(), QAccessible::Grouping);
}

TEST_F(Accessibility, ValuesAreReadAndRanges) {
    auto* slider = dialog.Create<MSlider>(1, {0, 0, 200, 20});
    slider->SetRange(1, 20);
    // The position counts from the low end of the range, so position 4 in 1 to 20 is read as 1 + 4
    // = 5.
    slider->SetPos(4);
    auto* combo = dialog.Create<MComboBox>(2, {0, 30, 200, 60});
    combo->AddItem(u"English", 1033);
    combo->SetCurSel(0);
    auto* battery = dialog.Create<BatteryCtrl>(3, {0, 70, 100, 100});
    battery->SetValue(80);
    auto* edit = dialog.Create<MEdit>(4, {0, 110, 200, 140}, u"Macro 1");
    EXPECT_EQ(Face(slider)->text(QAccessible::Value), QStringLiteral("5"));
    // The numeric interface must agree with the text: the value is 5 and the bounds are those
    // given to SetRange.
    QAccessibleValueInterface* range = Face(slider)->valueInterface();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->currentValue().toInt(), 5);
    EXPECT_EQ(range->minimumValue().toInt(), 1);
    EXPECT_EQ(range->maximumValue().toInt(), 20);
    EXPECT_EQ(Face(combo)->text(QAccessible::Value), QStringLiteral("English"));
    EXPECT_EQ(Face(battery)->text(QAccessible::Value), QStringLiteral("80%"));
    battery->ClearValue(); // no battery reported: no level and no range
    EXPECT_TRUE(Face(battery)->text(QAccessible::Value).isEmpty());
    // Asks the control itself, so the missing range is shown to come from it and not from the Qt
    // side.
    EXPECT_FALSE(battery->GetAccessibleRange().has_value());
    battery->SetValue(80);
    EXPECT_EQ(Face(edit)->text(QAccessible::Value), QStringLiteral("Macro 1"));
    // A combo box offers a choice, not a number, so it has a value text but no range.
    EXPECT_EQ(Face(combo)->valueInterface(), nullptr);
}

// What the screen shows beside a control is what is read: the number a
// page shows for a slider's step, a number field's number, the text a page
// put in a combo box (as its text and its chosen item), a field's prompt.
TEST_F(Accessibility, TheShownValueIsRead) {
    auto* slider = dialog.Create<MSlider>(1, {0, 0, 200, 20});
    slider->SetRange(0, 2);
    // One number per step, here falling: position 1 shows 550. The bounds read must be the
    // smallest and largest shown number, 200 and 900, and not the first and last in order or the
    // positions 0 and 2.
    slider->SetShownValues({900, 550, 200});
    slider->SetPos(1);
    auto* number = dialog.Create<NumberEdit>(2, {0, 30, 60, 60}, u"12");
    number->SetRange(0, 20);
    auto* combo = dialog.Create<MComboBox>(3, {0, 70, 200, 100});
    combo->AddItem(u"Left click", 1);
    combo->AddItem(u"Keyboard key", 22);
    combo->SetCurSel(1);
    // Replaces the shown text while item 1, "Keyboard key", stays chosen. Both the combo's text
    // and the chosen row must then read "Shift + F6".
    combo->SetTitle(u"Shift + F6");
    auto* field = dialog.Create<MEdit>(4, {0, 110, 200, 140});
    field->SetPlaceholder(u"Press the key");

    QAccessibleValueInterface* step = Face(slider)->valueInterface();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->currentValue().toInt(), 550);
    EXPECT_EQ(step->minimumValue().toInt(), 200);
    EXPECT_EQ(step->maximumValue().toInt(), 900);
    EXPECT_EQ(Face(slider)->text(QAccessible::Value), QStringLiteral("550"));
    QAccessibleValueInterface* typed = Face(number)->valueInterface();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->currentValue().toInt(), 12);
    EXPECT_EQ(typed->maximumValue().toInt(), 20);
    // An empty field must not be read as 0, so the value interface goes away instead.
    number->SetTitle(u"");
    EXPECT_EQ(Face(number)->valueInterface(), nullptr); // nothing shown, no value

    QAccessibleTextInterface* text = Face(combo)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("Shift + F6"));
    // The last child is the row of the last item added, which is the one chosen above.
    QAccessibleInterface* chosen = Face(combo)->child(Face(combo)->childCount() - 1);
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->state().selected);
    EXPECT_EQ(chosen->text(QAccessible::Name), QStringLiteral("Shift + F6"));
    // A closed list's rows are there for a reader, but not on the screen.
    EXPECT_TRUE(chosen->state().invisible);
    // The prompt goes into the description, which keeps it apart from the value the user typed.
    EXPECT_EQ(Face(field)->text(QAccessible::Description), QStringLiteral("Press the key"));
}

// The row's children are its items in the order they were added. The interface in row is fetched
// once and has to follow the later change of selection.
TEST_F(Accessibility, TabRowListsItsPagesAndTheSelectedOne) {
    auto* tabs = dialog.Create<MTabCtrl>(45, {20, 40, 380, 100});
    auto* home = dialog.Create<MTabLayout>(51, {0, 110, 600, 400});
    tabs->SetItemSize(60, 60);
    // Added without text or icon; the captions come later through SetItemText and must still reach
    // both the items and the page.
    tabs->AddItem(1, {}, {});
    tabs->AddItem(2, {}, {});
    tabs->SetItemPage(1, home);
    tabs->SetItemText(1, u"Home");
    tabs->SetItemText(2, u"Buttons");
    // The page has no title of its own and is named after the item linked to it, item 1.
    EXPECT_EQ(Name(Face(home)), u"Home");
    QAccessibleInterface* row = Face(tabs);
    ASSERT_EQ(row->childCount(), 2);
    EXPECT_EQ(row->child(1)->role(), QAccessible::PageTab);
    EXPECT_EQ(Name(row->child(1)), u"Buttons");
    EXPECT_EQ(row->indexOfChild(row->child(1)), 1);
    // The first item is selected without a call to SetSelectItem.
    EXPECT_TRUE(row->child(0)->state().selected);
    tabs->SetSelectItem(1);
    EXPECT_TRUE(row->child(1)->state().selected);
    EXPECT_FALSE(row->child(0)->state().selected);
    // One move of the selection is one announcement, although two items changed state.
    EXPECT_EQ(HeardFor(tabs, QAccessible::Selection), 1);
}

// Each kind of change is made and then repeated without effect where that is possible; only the
// real change may be announced.
TEST_F(Accessibility, ChangesAreAnnounced) {
    auto* check = dialog.Create<CCheckButton>(1, {0, 0, 100, 30}, u"Ctrl");
    auto* slider = dialog.Create<MSlider>(2, {0, 40, 200, 60});
    auto* text = dialog.Create<MText>(3, {0, 70, 200, 100}, u"a");
    // Forgets what creating the three controls announced, so the counts below cover only the
    // changes.
    g_heard.clear();
    QTest::mouseClick(check->Widget(), Qt::LeftButton);
    check->SetCheck(true); // no change, nothing to say
    ASSERT_EQ(HeardFor(check, QAccessible::StateChanged), 1);
    for (const Heard& heard : g_heard) {
        if (heard.type == QAccessible::StateChanged) {
            EXPECT_TRUE(heard.checkedChanged);
        }
    }
    EXPECT_TRUE(Face(check)->state().checked);
    // The second call sets the position already held and must stay silent.
    slider->SetPos(3);
    slider->SetPos(3);
    EXPECT_EQ(HeardFor(slider, QAccessible::ValueChanged), 1);
    text->SetTitle(u"b");
    EXPECT_EQ(HeardFor(text, QAccessible::NameChanged), 1);
    dialog.SetMessage(u"Settings cannot be changed", {0, 0, 300, 60}, 16);
    dialog.SetMessage(u"Settings cannot be changed", {0, 0, 300, 60}, 16); // a re-layout
    // Counted over all objects, because the test has no control to match the message with. Setting
    // the same text twice must give one alert, or a reader would repeat it at each re-layout.
    int alerts = 0;
    for (const Heard& heard : g_heard)
        alerts += heard.type == QAccessible::Alert;
    EXPECT_EQ(alerts, 1);
}

// Goes through the action interface instead of a mouse event. The action has to be offered by name
// before it is carried out, and the box must end up checked just as after a click.
TEST_F(Accessibility, PressingFromTheScreenReaderClicks) {
    auto* check = dialog.Create<CCheckButton>(1, {0, 0, 100, 30}, u"Ctrl");
    QAccessibleActionInterface* actions = Face(check)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(check->GetCheck());
}

// Queries the dialog's own widget; the name is the title passed to Create in SetUp.
TEST_F(Accessibility, TheWindowIsNamedByItsTitle) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog.Widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(Name(window), u"TQ2280VX");
}

} // namespace
} // namespace Tessel
