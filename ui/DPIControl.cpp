/*
 * Joins a control that carries a value, a colour and a group selection with a line edit laid over
 * it for the digits. Typing runs from the edit's signals through FieldTyped to the page, and a
 * commit through FieldCommitted, while focus events open and close the edit. The flags editing_
 * and typed_ decide whether leaving commits, valueBefore_ serves Esc, and syncing_ covers the
 * typing notification. The line edit exists from OnAttached on, so value_ is the authority and
 * works without it.
 */
#include "ui/DPIControl.h"

#include "ui/MDialog.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Theme.h"
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

// Five digits hold every value a level can take (and 99999 to be limited).
constexpr int kMaxDigits = 5;
constexpr int kMarkSide = 14;

// The value field: it shows the digits always, but takes the pointer and
// the focus only while the value is edited, so that a click on the digits
// selects the level.
class ValueField : public QLineEdit {
public:
    ValueField(DPIControl& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        owner_.FieldFocused();
    }
    // The base class runs first and may emit editingFinished, which commits typed digits and
    // clears typed_. FieldLeft then finds nothing left to commit, so one edit gives one 29.
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        owner_.FieldLeft();
    }

private:
    DPIControl& owner_;
};

// The field is looked up among the widget's children rather than stored, so callers get null
// before the widget exists and must test for it.
QLineEdit* FieldOf(const DPIControl& control) {
    if (control.Widget() == nullptr)
        return nullptr;
    return control.Widget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void SetFieldActive(QLineEdit& field, bool active) {
    field.setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    field.setFocusPolicy(active ? Qt::ClickFocus : Qt::NoFocus);
}

// Red sits in the low byte: 0x0080FF gives red 255, green 128, blue 0.
QColor FromColorNumber(uint32_t number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

} // namespace

DPIControl::DPIControl(MDialog& dialog, int id) : MControlFont(dialog, id, kClassName) {
    SetAlignment(kAlignCenter);
}

void DPIControl::OnAttached() {
    auto* field = new ValueField(*this, Widget());
    SetFieldActive(*field, false);
    field->setFrame(false);
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(kMaxDigits);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:#B8D3EF;"
                                        "selection-background-color:#3D9BE9;}"
                                        "QLineEdit:disabled{color:#6F8499;}"));
    field->setAccessibleName(detail::ToQString(AccessibleName()));
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [this](const QString& text) { FieldTyped(detail::FromQString(text)); });
    // Return commits; the focus leaving commits only what was typed.
    QObject::connect(field, &QLineEdit::editingFinished, field, [this, field] {
        if (!editing_)
            return;
        // Qt emits this signal for Return and also when the focus leaves; after Return the field
        // still has the focus, after leaving it has not. Return commits even when nothing was
        // typed.
        const bool returnPressed = field->hasFocus();
        if (returnPressed || typed_)
            FieldCommitted();
        if (returnPressed)
            EndEdit();
    });
    ShowValueInField();
}

void DPIControl::OnGeometryChanged() {
    if (QLineEdit* field = FieldOf(*this)) {
        const QRect r = Widget()->rect();
        field->setGeometry(r.adjusted(kMarkSide + 16, 4, -10, -4));
        field->setFont(detail::MakeFont(GetFontName(), GetFontWidth(), true));
    }
}

void DPIControl::ShowValueInField() {
    QLineEdit* field = FieldOf(*this);
    if (field == nullptr || syncing_)
        return;
    const QString text = QString::number(value_);
    // Setting equal text would still move the cursor and drop the selection.
    if (field->text() != text)
        field->setText(text);
}

void DPIControl::SetDPIValue(int value) {
    value_ = value;
    ShowValueInField();
    UpdateControl();
}

void DPIControl::SetColor(uint32_t colorNumber) {
    color_ = colorNumber & 0xFFFFFF;
    UpdateControl();
}

// Clears the others before setting itself, so a group does not show two selections. Matching is by
// equal name, so controls left without a group name form one group.
void DPIControl::SetCheckState(int state) {
    const bool checked = state != 0;
    if (checked)
        for (MControl* control : GetDialog().Controls()) {
            auto* other = dynamic_cast<DPIControl*>(control);
            if (other != nullptr && other != this && other->group_ == group_ && other->checked_) {
                other->checked_ = false;
                other->UpdateControl();
                other->AnnounceState();
            }
        }
    const bool changed = checked_ != checked;
    checked_ = checked;
    UpdateControl();
    if (changed)
        AnnounceState();
}

void DPIControl::SetGroupName(std::u16string_view group) {
    // Does not revisit a selection already made, so the name should be set before SetCheckState.
    group_ = group;
}

void DPIControl::SetLevelName(std::u16string_view name) {
    SetAccessibleName(name);
    if (QLineEdit* field = FieldOf(*this))
        field->setAccessibleName(detail::ToQString(name));
}

void DPIControl::BeginEdit(std::u16string_view text) {
    QLineEdit* field = FieldOf(*this);
    if (field == nullptr || !IsEnabled())
        return;
    SetFieldActive(*field, true);
    // The focus moves before the text changes: in an active window this runs FieldFocused at once,
    // which records valueBefore_. With 800 shown and 5 pressed, 800 is kept for Esc, the field
    // shows 5 and the page gets 26 with 5.
    field->setFocus(Qt::OtherFocusReason);
    if (text.empty()) {
        field->selectAll();
        return;
    }
    field->setText(detail::ToQString(text));
    // QLineEdit::setText does not emit textEdited, so the typing is reported by hand.
    FieldTyped(text);
}

void DPIControl::FieldFocused() {
    if (editing_)
        return;
    editing_ = true;
    valueBefore_ = value_;
    if (QLineEdit* field = FieldOf(*this))
        SetFieldActive(*field, true);
}

// Tab or a click elsewhere: what was typed is committed.
void DPIControl::FieldLeft() {
    if (!editing_)
        return;
    if (typed_)
        FieldCommitted();
    editing_ = false;
    if (QLineEdit* field = FieldOf(*this))
        SetFieldActive(*field, false);
}

void DPIControl::CancelEdit() {
    // Taken before the lines below erase the difference. The second test catches a value the page
    // set during the edit without typing.
    const bool changed = typed_ || value_ != valueBefore_;
    typed_ = false;
    value_ = valueBefore_;
    ShowValueInField();
    // The page shows the value again where it follows the typing (the
    // slider); nothing is committed.
    if (changed)
        Notify(kNotifyTextChanging, value_);
    EndEdit();
}

// Back to the control itself, which keeps the focus for the keyboard.
void DPIControl::EndEdit() {
    QLineEdit* field = FieldOf(*this);
    // Read before anything changes. The flags are cleared before the focus moves, because that
    // move calls back into the editingFinished handler and FieldLeft, which both return once
    // editing_ is false.
    const bool focused = field != nullptr && field->hasFocus();
    editing_ = false;
    typed_ = false;
    if (field != nullptr) {
        SetFieldActive(*field, false);
        field->deselect();
    }
    if (focused && Widget() != nullptr)
        Widget()->setFocus(Qt::OtherFocusReason);
    UpdateControl();
}

std::u16string DPIControl::AccessibleValue() const {
    return detail::FromQString(QString::number(value_));
}

// The keys of the control itself, and those its field passes on while the
// value is edited.
bool DPIControl::OnKey(const KeyPress& key) {
    if (editing_) {
        if (!key.Plain(Key::kEscape))
            return false;
        CancelEdit();
        return true;
    }
    if (key.Plain(Key::kF4) || (key.key == Key::kDown && key.alt && !key.ctrl)) {
        ClickColorMark();
        return true;
    }
    if (key.Plain(Key::kSpace)) {
        if (!key.repeat)
            Click();
        return true;
    }
    if (key.text >= u'0' && key.text <= u'9' && !key.ctrl && !key.alt) {
        BeginEdit(std::u16string(1, key.text));
        return true;
    }
    if (key.Plain(Key::kF2)) {
        BeginEdit();
        return true;
    }
    return false;
}

void DPIControl::Click() {
    if (!IsEnabled())
        return;
    // Selected first, so that the page's handler already sees the new state.
    SetCheckState(1);
    Notify(kNotifyClick);
}

void DPIControl::TypeText(std::u16string_view digits) {
    if (!IsEnabled())
        return;
    if (QLineEdit* field = FieldOf(*this))
        field->setText(detail::ToQString(digits));
    FieldTyped(digits);
}

void DPIControl::CommitText() {
    if (IsEnabled())
        FieldCommitted();
}

void DPIControl::ClickColorMark() {
    if (IsEnabled())
        Notify(kNotifyColorMark, static_cast<intptr_t>(color_));
}

void DPIControl::FieldTyped(std::u16string_view text) {
    const int typed = detail::ToQString(text).toInt(); // digits only; empty reads 0
    value_ = typed;
    typed_ = true;
    // The page may call SetDPIValue inside the notification; with syncing_ set, the field is not
    // rewritten under the user's cursor. Typing 30000 where the page limits to 26000 leaves value_
    // at 26000, which differs from typed, so the field is corrected afterwards.
    syncing_ = true;
    Notify(kNotifyTextChanging, value_);
    syncing_ = false;
    // A page that limited the value while it was typed shows it now; an
    // emptied field stays empty for the next digits.
    if (value_ != typed)
        ShowValueInField();
}

void DPIControl::FieldCommitted() {
    // Cleared before notifying, so a handler that takes the focus away does not cause a second
    // commit. From here Esc goes back to the committed value.
    typed_ = false;
    valueBefore_ = value_;
    Notify(kNotifyEditEnd, value_);
}

MRect DPIControl::ColorMarkRect() const {
    // Centred vertically: a height of 40 gives top 13 and the rectangle 10, 13, 24, 27.
    const int top = (GetRect().Height() - kMarkSide) / 2;
    return {10, top, 10 + kMarkSide, top + kMarkSide};
}

void DPIControl::OnPointerRelease(MPoint point, bool inside) {
    if (!inside)
        return;
    // At a height of 40, releases count as the mark from x 6 to 27 and y 9 to 30.
    const MRect mark = ColorMarkRect();
    // The mark is small: a few pixels around it still count.
    if (point.x >= mark.left - 4 && point.x < mark.right + 4 && point.y >= mark.top - 4 &&
        point.y < mark.bottom + 4)
        ClickColorMark();
    else
        Click();
}

void DPIControl::OnPointerDoubleClick(MPoint point) {
    if (point.x >= ColorMarkRect().right + 4)
        BeginEdit();
}

void DPIControl::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    // Half a unit inwards puts a pen of width 1 on pixel centres at normal scale, so the outline
    // stays sharp and is not cut off.
    const QRectF r = QRectF(canvas.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Argb(checked_       ? theme::kAccent
                       : canvas.hover ? theme::kBorderHover
                                      : theme::kBorder),
                  checked_ ? 2 : 1));
    QColor fill = Argb(theme::kAccent);
    fill.setAlpha(45);
    p.setBrush(checked_ ? fill : Argb(theme::kControl));
    p.drawRoundedRect(r, 7, 7);
    const MRect mark = ColorMarkRect();
    p.setPen(QPen(canvas.enabled ? QColor(Qt::white) : Argb(theme::kTextDim), 1.2));
    p.setBrush(canvas.enabled ? FromColorNumber(color_) : Argb(theme::kTextDim));
    p.drawEllipse(QRectF(mark.left, mark.top, mark.Width(), mark.Height()));
}

} // namespace Tessel
