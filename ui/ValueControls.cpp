#include "ui/ValueControls.h"

#include "ui/MDialog.h"
#include "ui/Manager.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

std::optional<int> g_nextComboAnswer;

QString PopupStyle() {
    return QStringLiteral("QListWidget{background:#17222C;border:1px solid #3E5466;padding:4px;"
                          "outline:0;}"
                          "QListWidget::item{color:#B8D3EF;padding:5px 18px;border-radius:4px;}"
                          "QListWidget::item:hover{background:#24506F;}"
                          "QListWidget::item:selected{background:#3D9BE9;color:white;}");
}

// The open list of a combo box: a popup holding a real list, so that a
// screen reader meets its rows as list items and follows the one with the
// focus. Return, Space, Enter or a click chooses; Esc or a click outside
// closes it without a choice.
class ComboPopup : public QWidget {
public:
    explicit ComboPopup(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
        // A click on the combo box closes the list; it does not open it again.
        setAttribute(Qt::WA_NoMouseReplay);
        list = new QListWidget(this);
        list->setStyleSheet(PopupStyle());
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->installEventFilter(this);
        QObject::connect(list, &QListWidget::itemClicked, this,
                         [this](QListWidgetItem* item) { Choose(list->row(item)); });
        QObject::connect(list, &QListWidget::itemActivated, this,
                         [this](QListWidgetItem* item) { Choose(list->row(item)); });
    }
    // Shows the list below the owner and waits until it closes; the row
    // chosen, or -1.
    int Run(const QPoint& at, int width) {
        const int rows = list->count();
        const int rowHeight = rows > 0 ? list->sizeHintForRow(0) : 24;
        const int height = std::min(rows, 12) * rowHeight + 2 * list->frameWidth() + 10;
        list->setGeometry(0, 0, width, height);
        setGeometry(at.x(), at.y(), width, height);
        QEventLoop loop;
        loop_ = &loop;
        show();
        list->setFocus(Qt::PopupFocusReason);
        loop.exec();
        loop_ = nullptr;
        return chosen_;
    }
    QListWidget* list;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == list && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                close();
                return true;
            }
            if (key->key() == Qt::Key_Space && list->currentRow() >= 0) {
                Choose(list->currentRow());
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        if (loop_ != nullptr)
            loop_->quit();
    }

private:
    void Choose(int row) {
        chosen_ = row;
        close();
    }
    QEventLoop* loop_ = nullptr;
    int chosen_ = -1;
};

void DrawField(const detail::Canvas& canvas, bool focused) {
    QPainter& p = canvas.painter;
    const QRectF r = QRectF(canvas.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Argb(focused        ? theme::kAccent
                       : canvas.hover ? theme::kBorderHover
                                      : theme::kBorder),
                  1));
    p.setBrush(Argb(canvas.enabled ? theme::kControl : theme::kPanel));
    p.drawRoundedRect(r, 5, 5);
}

} // namespace

// ---- MComboBox -----------------------------------------------------------------

MComboBox::MComboBox(MDialog& dialog, int id) : MControlFont(dialog, id, kClassName) {}

int MComboBox::AddItem(std::u16string_view text, intptr_t data) {
    items_.push_back({std::u16string(text), data});
    UpdateControl();
    return GetCount() - 1;
}

void MComboBox::RemoveAll() {
    items_.clear();
    current_ = -1;
    SetTitle(u"");
    UpdateControl();
}

bool MComboBox::SetItemText(int position, std::u16string_view text) {
    if (position < 0 || position >= GetCount())
        return false;
    // The field follows when it shows this item (and not a text of the page's).
    if (position == current_ && GetTitle() == items_[static_cast<size_t>(position)].text)
        SetTitle(text);
    items_[static_cast<size_t>(position)].text = text;
    UpdateControl();
    return true;
}

std::u16string MComboBox::GetItemText(int position) const {
    if (position < 0 || position >= GetCount())
        return {};
    return items_[static_cast<size_t>(position)].text;
}

intptr_t MComboBox::GetItemData(int position) const {
    if (position < 0 || position >= GetCount())
        return -1;
    return items_[static_cast<size_t>(position)].data;
}

std::u16string MComboBox::AccessibleName() const {
    std::u16string name = MControl::AccessibleName();
    return name.empty() ? MControlFont::AccessibleName() : name;
}

AccessibleItem MComboBox::AccessibleItemAt(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    // The chosen item reads as the field shows it: a page may show more than
    // the item says (the key of "Keyboard key").
    const bool chosen = index == current_;
    return {AccessRole::kListItem,
            chosen && !GetTitle().empty() ? GetTitle() : GetItemText(index),
            {},
            chosen,
            false};
}

bool MComboBox::SelectData(intptr_t data) {
    for (int i = 0; i < GetCount(); ++i)
        if (items_[static_cast<size_t>(i)].data == data)
            return SetCurSel(i);
    return false;
}

bool MComboBox::SetCurSel(int position) {
    if (position < -1 || position >= GetCount())
        return false;
    const bool changed = current_ != position;
    current_ = position;
    // The title is what the field shows; a page may set another text on it
    // afterwards (a function no item carries).
    SetTitle(GetItemText(position));
    UpdateControl();
    if (changed)
        AnnounceValue();
    return true;
}

intptr_t MComboBox::GetCurData() const {
    return GetItemData(current_);
}

void MComboBox::Choose(int position) {
    if (!IsEnabled() || !SetCurSel(position) || position < 0)
        return;
    Notify(kNotifyClick, position);
}

void MComboBox::SetNextAnswer(int position) {
    g_nextComboAnswer = position;
}

void MComboBox::OnPointerRelease(MPoint, bool inside) {
    if (inside && IsEnabled())
        OpenList();
}

bool MComboBox::OnKey(const KeyPress& key) {
    // In a dialog with a default button Return is that button's.
    const bool opens = key.Plain(Key::kReturn) && !GetDialog().HasDefaultButton();
    if (key.Plain(Key::kSpace) || opens || key.Plain(Key::kF4) ||
        (key.alt && key.key == Key::kDown)) {
        if (!key.repeat)
            OpenList();
        return true;
    }
    // With nothing chosen yet, the first arrow picks the first item.
    const int position = key.ChoiceIn(current_, GetCount());
    if (position < 0)
        return key.ArrowStep() != 0;
    if (position != current_)
        Choose(position);
    return true;
}

void MComboBox::OpenList() {
    if (g_nextComboAnswer) {
        const int answer = *g_nextComboAnswer;
        g_nextComboAnswer.reset();
        Choose(answer);
        return;
    }
    ComboPopup popup(Widget());
    QString allItems;
    for (int i = 0; i < GetCount(); ++i)
        allItems += detail::ToQString(GetItemText(i));
    popup.list->setFont(detail::WithCjkFor(
        detail::MakeFont(GetFontName(), std::max(1, ToPixels(GetFontWidth()))), allItems));
    popup.list->setAccessibleName(detail::ToQString(AccessibleName()));
    // Its scroll bar says what it scrolls.
    popup.list->verticalScrollBar()->setAccessibleName(popup.list->accessibleName());
    for (int i = 0; i < GetCount(); ++i)
        popup.list->addItem(detail::ToQString(GetItemText(i)));
    // Opened from the keyboard, the arrows start at the current item.
    if (current_ >= 0)
        popup.list->setCurrentRow(current_);
    else if (GetCount() > 0)
        popup.list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    const ModalLoopScope counted;
    const int chosen =
        popup.Run(Widget()->mapToGlobal(QPoint(0, Widget()->height() + 2)), Widget()->width());
    // The chosen item, even the one shown already (a key binding is opened
    // again that way).
    if (chosen >= 0)
        Choose(chosen);
}

void MComboBox::Paint(detail::Canvas& canvas) {
    DrawField(canvas, canvas.pressed);
    QPainter& p = canvas.painter;
    const QRect textRect = canvas.rect.adjusted(10, 0, -26, 0);
    const QString text = detail::ToQString(GetTitle());
    p.setFont(detail::WithCjkFor(canvas.FontOf(*this), text));
    p.setPen(canvas.enabled ? Argb(GetTextColor()) : Argb(theme::kTextDim));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               detail::FitText(*this, p.fontMetrics(), text, textRect.width()));
    // The field shows one item at a time; any of them may be chosen.
    if (IsCutTextRecording())
        for (int i = 0; i < GetCount(); ++i) {
            const QString item = detail::ToQString(GetItemText(i));
            (void)detail::FitText(*this,
                                  QFontMetrics(detail::WithCjkFor(canvas.FontOf(*this), item)),
                                  item, textRect.width());
        }
    const QPointF c(canvas.rect.right() - 14, canvas.rect.center().y() + 1);
    QPen arrow(canvas.hover ? Argb(theme::kAccentHover) : Argb(theme::kText), 1.6);
    arrow.setCapStyle(Qt::RoundCap);
    p.setPen(arrow);
    p.drawLine(c + QPointF(-4, -2), c + QPointF(0, 2));
    p.drawLine(c + QPointF(0, 2), c + QPointF(4, -2));
}

// ---- MSlider -------------------------------------------------------------------

MSlider::MSlider(MDialog& dialog, int id, std::u16string_view className)
    : MControl(dialog, id, className) {}

void MSlider::SetRange(int minimum, int maximum) {
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
    SetPos(pos_);
}

void MSlider::SetPos(int position) {
    const int old = pos_;
    pos_ = std::clamp(position, 0, max_ - min_);
    UpdateControl();
    if (pos_ != old)
        AnnounceValue();
}

void MSlider::SetShownValues(std::vector<int> values) {
    shown_ = std::move(values);
    AnnounceValue();
}

std::u16string MSlider::AccessibleValue() const {
    const std::string digits = std::to_string(GetAccessibleRange()->value);
    return std::u16string(digits.begin(), digits.end());
}

std::optional<AccessibleRange> MSlider::GetAccessibleRange() const {
    if (shown_.size() != static_cast<size_t>(max_ - min_ + 1))
        return AccessibleRange{min_, max_, GetValue()};
    const auto [low, high] = std::minmax_element(shown_.begin(), shown_.end());
    return AccessibleRange{*low, *high, shown_[static_cast<size_t>(pos_)]};
}

bool MSlider::OnKey(const KeyPress& key) {
    if (key.ctrl || key.alt)
        return false;
    const int page = std::max(1, (max_ - min_) / 10);
    switch (key.key) {
    case Key::kLeft:
    case Key::kDown:
        MoveTo(pos_ - 1);
        return true;
    case Key::kRight:
    case Key::kUp:
        MoveTo(pos_ + 1);
        return true;
    case Key::kPageDown:
        MoveTo(pos_ - page);
        return true;
    case Key::kPageUp:
        MoveTo(pos_ + page);
        return true;
    case Key::kHome:
        MoveTo(0);
        return true;
    case Key::kEnd:
        MoveTo(max_ - min_);
        return true;
    default:
        return false;
    }
}

// A key press is a drag and its release in one: 26 with the new position,
// then 2 to commit it.
void MSlider::MoveTo(int position) {
    const int target = std::clamp(position, 0, max_ - min_);
    if (target == pos_)
        return;
    SetPos(target);
    Notify(kNotifyTextChanging, pos_);
    Notify(kNotifyClick, pos_);
}

void MSlider::SetBarColor(uint32_t argb) {
    bar_ = argb;
    UpdateControl();
}

int MSlider::PositionAt(int x) const {
    const int span = max_ - min_;
    const int width = std::max(1, GetRect().Width() - 16);
    const int offset = std::clamp(x - 8, 0, width);
    return (offset * span + width / 2) / width;
}

void MSlider::OnPointerPress(MPoint point) {
    const int position = PositionAt(point.x);
    if (position != pos_) {
        SetPos(position);
        Notify(kNotifyTextChanging, pos_);
    }
}

void MSlider::OnPointerMove(MPoint point, bool pressed) {
    if (!pressed)
        return;
    const int position = PositionAt(point.x);
    if (position != pos_) {
        SetPos(position);
        Notify(kNotifyTextChanging, pos_);
    }
}

void MSlider::OnPointerRelease(MPoint, bool) {
    Notify(kNotifyClick, pos_);
}

void MSlider::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const qreal cy = canvas.rect.center().y() + 0.5;
    const qreal left = canvas.rect.left() + 8;
    const qreal right = canvas.rect.right() - 8;
    const int span = std::max(1, max_ - min_);
    const qreal x = left + (right - left) * pos_ / span;
    p.setPen(Qt::NoPen);
    p.setBrush(Argb(theme::kBorder));
    p.drawRoundedRect(QRectF(left, cy - 2, right - left, 4), 2, 2);
    p.setBrush(canvas.enabled ? Argb(bar_) : Argb(theme::kTextDim));
    p.drawRoundedRect(QRectF(left, cy - 2, x - left, 4), 2, 2);
    p.setBrush(canvas.enabled ? QColor(Qt::white) : Argb(theme::kTextDim));
    p.setPen(QPen(Argb(bar_), 2));
    p.drawEllipse(QPointF(x, cy), 6.5, 6.5);
}

// ---- MEdit -------------------------------------------------------------------

namespace {

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_Super_L ||
           key == Qt::Key_Super_R || key == Qt::Key_Menu;
}

// The line edit inside an MEdit: reports focus to its control and, in key
// capture, keeps every key from editing and from moving the focus.
// The code a key that ends a capture has on the input reader's side (Tab,
// Return, the keypad's Enter), so that the capture can drop it.
int EndingVirtualKey(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Enter)
        return 108;
    return key.key() == Qt::Key_Return ? 13 : 9;
}

// Between captures a key pressed on the focused field starts one, except
// the keys that move on or answer the dialog (Tab, Shift+Tab, Return, Esc)
// and the modifiers, which may begin a shortcut.
bool StartsCapture(const QKeyEvent& key) {
    const int k = key.key();
    if (IsModifierKey(k) || key.isAutoRepeat() ||
        key.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
        return false;
    return k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Return && k != Qt::Key_Enter &&
           k != Qt::Key_Escape;
}

// The line edit inside an MEdit: reports focus to its control and, in key
// capture, applies the capture rule to every key.
class FieldEdit : public QLineEdit {
public:
    FieldEdit(MEdit& owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {}

protected:
    bool event(QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                              type == QEvent::ShortcutOverride;
        if (!keyEvent || !owner_.IsKeyCapture())
            return QLineEdit::event(event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!owner_.IsEditing()) {
            // Between captures the keys work as anywhere (Return reaches the
            // dialog's default button); Space begins the next capture.
            if (type != QEvent::KeyPress || !StartsCapture(*key))
                return QLineEdit::event(event);
            Restart();
            // Any key but Space is the first key of the capture: it comes
            // again, through the window as keys come, once the capture hears
            // the window's keys.
            if (QWindow* window = this->window()->windowHandle();
                window != nullptr && key->key() != Qt::Key_Space)
                QCoreApplication::postEvent(window, key->clone());
            return true;
        }
        event->accept();
        if (type != QEvent::KeyPress || key->isAutoRepeat() || IsModifierKey(key->key()))
            return true;
        // The first key is captured whatever it is; after it Tab and
        // Shift+Tab move on, Return ends the capture, any other replaces it.
        if (!captured_) {
            captured_ = true;
            return true;
        }
        const int k = key->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            owner_.EditEnded(EndingVirtualKey(*key));
            focusNextPrevChild(k == Qt::Key_Tab && !key->modifiers().testFlag(Qt::ShiftModifier));
        } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            owner_.EditEnded(EndingVirtualKey(*key));
        }
        return true;
    }
    void mousePressEvent(QMouseEvent* event) override {
        const bool focused = hasFocus();
        QLineEdit::mousePressEvent(event);
        // A click on the capture field starts a new capture, focused or not.
        if (owner_.IsKeyCapture() && focused)
            Restart();
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        setAccessibleName(detail::ToQString(owner_.AccessibleName()));
        // A capture field reached by the keyboard shows the key it holds
        // until Space (or a click) starts a capture.
        if (owner_.IsKeyCapture() && event->reason() != Qt::MouseFocusReason)
            return;
        Restart();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Leaving always ends the editing, changed or not.
        owner_.EditEnded();
    }

private:
    void Restart() {
        captured_ = false;
        owner_.EditStarted();
    }
    MEdit& owner_;
    bool captured_ = false;
};

FieldEdit* FieldOf(const MEdit& edit) {
    if (edit.Widget() == nullptr)
        return nullptr;
    return edit.Widget()->findChild<FieldEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

MEdit::MEdit(MDialog& dialog, int id, std::u16string_view className)
    : MControlFont(dialog, id, className) {}

void MEdit::OnAttached() {
    auto* field = new FieldEdit(*this, Widget());
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;color:#B8D3EF;"
                                        "selection-background-color:#3D9BE9;}"
                                        "QLineEdit:disabled{color:#6F8499;}"));
    field->setMaxLength(maxLength_);
    if (DigitsOnly())
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [this](const QString& text) { EditTyped(detail::FromQString(text)); });
    QObject::connect(field, &QLineEdit::editingFinished, field, [this] { EditEnded(); });
    Widget()->setFocusProxy(field);
    SetPlaceholder(std::u16string(placeholder_));
    OnTitleChanged();
}

void MEdit::OnGeometryChanged() {
    if (FieldEdit* field = FieldOf(*this)) {
        field->setGeometry(
            Widget()->rect().adjusted(ToPixels(6), ToPixels(1), -ToPixels(6), -ToPixels(1)));
        field->setFont(detail::MakeFont(GetFontName(), std::max(1, ToPixels(GetFontWidth()))));
        // The caption beside the field may have moved with it.
        field->setAccessibleName(detail::ToQString(AccessibleName()));
    }
}

void MEdit::OnTitleChanged() {
    FieldEdit* field = FieldOf(*this);
    if (field == nullptr || syncing_)
        return;
    // What will be typed is not known: a macro name may be Chinese.
    field->setFont(
        detail::MakeFont(GetFontName(), std::max(1, ToPixels(GetFontWidth())), false, true));
    field->setAlignment(GetAlignment() == kAlignCenter  ? Qt::AlignCenter
                        : GetAlignment() == kAlignRight ? Qt::AlignRight | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter);
    const QString text = detail::ToQString(GetTitle());
    if (field->text() != text)
        field->setText(text);
}

void MEdit::SetMaxLength(int length) {
    maxLength_ = std::max(1, length);
    if (FieldEdit* field = FieldOf(*this))
        field->setMaxLength(maxLength_);
}

void MEdit::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (FieldEdit* field = FieldOf(*this))
        field->setReadOnly(readOnly);
}

void MEdit::SetKeyCapture(bool capture) {
    keyCapture_ = capture;
}

void MEdit::SetPlaceholder(std::u16string_view text) {
    placeholder_ = text;
    if (FieldEdit* field = FieldOf(*this)) {
        field->setPlaceholderText(detail::ToQString(text));
        field->setAccessibleDescription(detail::ToQString(text));
    }
}

std::u16string MEdit::AccessibleDescription() const {
    return placeholder_.empty() ? MControlFont::AccessibleDescription() : placeholder_;
}

std::u16string MEdit::AccessibleName() const {
    return MControl::AccessibleName();
}

void MEdit::EditStarted() {
    editing_ = true;
    startText_ = GetTitle();
    Notify(kNotifyEditBegin);
}

void MEdit::EditTyped(std::u16string_view text) {
    editing_ = true;
    syncing_ = true;
    SetTitle(text);
    syncing_ = false;
    AnnounceValue();
    Notify(kNotifyTextChanging);
}

void MEdit::EditEnded(int endingKey) {
    // Return and then leaving the field end one editing, reported once.
    if (!editing_)
        return;
    editing_ = false;
    startText_ = GetTitle();
    Notify(kNotifyEditEnd, endingKey);
    Notify(kNotifyClick);
}

bool MEdit::EditCancelled() {
    if (GetTitle() == startText_)
        return false;
    const std::u16string original = startText_;
    SetTitle(original);
    EditTyped(original);
    return true;
}

bool MEdit::OnKey(const KeyPress& key) {
    // The field itself has acted on Return (the end of editing): the
    // dialog must not take it as well. A capture field between captures
    // leaves it to the dialog's default button.
    if (key.key == Key::kReturn)
        return !keyCapture_;
    if (key.Plain(Key::kEscape))
        return EditCancelled();
    return false;
}

void MEdit::Paint(detail::Canvas& canvas) {
    const FieldEdit* field = FieldOf(*this);
    DrawField(canvas, field != nullptr && field->hasFocus());
}

NumberEdit::NumberEdit(MDialog& dialog, int id, std::u16string_view className)
    : MEdit(dialog, id, className) {}

void NumberEdit::SetRange(int minimum, int maximum) {
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
}

std::optional<AccessibleRange> NumberEdit::GetAccessibleRange() const {
    bool number = false;
    const int value = detail::ToQString(GetTitle()).toInt(&number);
    if (!number)
        return std::nullopt;
    return AccessibleRange{min_, max_, value};
}

bool NumberEdit::OnKey(const KeyPress& key) {
    if (key.ctrl || key.alt || (key.key != Key::kUp && key.key != Key::kDown))
        return MEdit::OnKey(key);
    long long value = 0;
    for (char16_t c : GetTitle())
        value = std::min(value * 10 + (c - u'0'), 999999999LL);
    value = std::max(0LL, value + (key.key == Key::kUp ? 1 : -1));
    const std::string digits = std::to_string(value);
    const std::u16string text(digits.begin(), digits.end());
    SetTitle(text);
    EditTyped(text);
    return true;
}

NumberEdit2::NumberEdit2(MDialog& dialog, int id) : NumberEdit(dialog, id, kClassName) {}

} // namespace Tessel
