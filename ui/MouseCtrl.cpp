/*
 * Lays out, draws and hit-tests the callouts around the mouse picture. Items hold points in design
 * units, and CurrentScale turns these into control pixels from the present size and items, so
 * nothing computed is stored that could go stale. CalloutRect builds on it and serves painting,
 * clicks, tool tips, accessibility and the focus ring alike. Function texts live in a list of
 * their own and are reached through each item's textIndex. Clicks and keys meet in Choose, which
 * selects, announces and notifies, whereas SetSelectItem called directly only selects and
 * repaints.
 */
#include "ui/MouseCtrl.h"

#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Skin.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QFontMetrics>
#include <QPainterPath>
#include <algorithm>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

// The mouse sits in the middle of the design surface; the callouts' points
// reach its buttons from both sides.
constexpr QRectF kMouseArea(172, 4, 256, 292);
// Callout size in design units; CurrentScale's factor turns it into pixels.
constexpr int kCalloutWidth = 150;
constexpr int kCalloutHeight = 44;

} // namespace

MouseCtrl::MouseCtrl(MDialog& dialog, int id) : MControlFont(dialog, id, kClassName) {}

// Any side other than 0 is stored as 1. A negative textIndex becomes the item's own position, so
// the third item added without one shows text 2.
int MouseCtrl::AddItem(std::u16string_view caption, int itemId, int side, MPoint anchor,
                       MPoint label, int textIndex) {
    const int position = GetCount();
    items_.push_back({std::u16string(caption), itemId, side == 0 ? 0 : 1, anchor, label,
                      textIndex < 0 ? position : textIndex});
    UpdateControl();
    return position;
}

int MouseCtrl::GetItemID(int position) const {
    return position >= 0 && position < GetCount() ? items_[static_cast<size_t>(position)].id : -1;
}

std::u16string MouseCtrl::GetItemCaption(int position) const {
    return position >= 0 && position < GetCount() ? items_[static_cast<size_t>(position)].caption
                                                  : std::u16string();
}

bool MouseCtrl::SetItemCaption(int position, std::u16string_view caption) {
    if (position < 0 || position >= GetCount()) {
        return false;
    }
    items_[static_cast<size_t>(position)].caption = caption;
    UpdateControl();
    return true;
}

// Texts may be set before the items that show them, and in any order: the list grows to fit.
// Setting index 4 on an empty list makes five entries, with 0 to 3 empty.
void MouseCtrl::SetItemText(int index, std::u16string_view text) {
    if (index < 0) {
        return;
    }
    if (static_cast<size_t>(index) >= texts_.size()) {
        texts_.resize(static_cast<size_t>(index) + 1);
    }
    texts_[static_cast<size_t>(index)] = text;
    UpdateControl();
}

std::u16string MouseCtrl::GetItemText(int index) const {
    return index >= 0 && static_cast<size_t>(index) < texts_.size()
               ? texts_[static_cast<size_t>(index)]
               : std::u16string();
}

// Goes from position to textIndex to text, so several callouts can share one text. An index never
// set gives an empty string.
std::u16string MouseCtrl::GetCalloutText(int position) const {
    return position >= 0 && position < GetCount()
               ? GetItemText(items_[static_cast<size_t>(position)].textIndex)
               : std::u16string();
}

// -1 is valid and clears the selection; a refused position leaves the old one in place. No
// notification is sent from here.
bool MouseCtrl::SetSelectItem(int position) {
    if (position < -1 || position >= GetCount()) {
        return false;
    }
    selected_ = position;
    UpdateControl();
    return true;
}

// Leaves 8 units between the callout and the end of its line. Side 0 with anchor.x 170 gives 12,
// so the callout ends at 162; side 1 with label.x 470 starts at 478.
double MouseCtrl::DesignLeft(const Item& item) {
    return item.side == 0 ? item.anchor.x - 8 - kCalloutWidth : item.label.x + 8;
}

// What is drawn spans the design surface and every callout: that span is
// fitted into the control and centred in it.
MouseCtrl::Scale MouseCtrl::CurrentScale() const {
    // Starting from the surface's own edges keeps the span at least 640 wide, so the division
    // below is never by zero, even without items.
    double left = 0;
    double right = kDesignWidth;
    for (const Item& item : items_) {
        left = std::min(left, DesignLeft(item));
        right = std::max(right, DesignLeft(item) + kCalloutWidth);
    }
    const MRect& r = GetRect();
    // The tighter of width and height decides; the floor of 0.01 keeps the factor positive in an
    // empty control.
    const double factor =
        std::max(0.01, std::min(r.Width() / (right - left), r.Height() / double(kDesignHeight)));
    // Subtracting left * factor moves the leftmost callout into view. With a control of 800 x 300
    // and a callout reaching to -60, the span is 700, the factor 1 and dx 50 + 60 = 110, so that
    // callout starts at 50 and the surface ends at 750.
    return {factor, (r.Width() - (right - left) * factor) / 2 - left * factor,
            (r.Height() - kDesignHeight * factor) / 2};
}

MRect MouseCtrl::CalloutRect(int position) const {
    if (position < 0 || position >= GetCount()) {
        return {};
    }
    const Item& item = items_[static_cast<size_t>(position)];
    const Scale s = CurrentScale();
    const double x = DesignLeft(item);
    // Centred on the line's callout end, which is anchor for side 0 and label for side 1.
    const double y = (item.side == 0 ? item.anchor.y : item.label.y) - kCalloutHeight / 2.0;
    const auto px = [&](double v, double d) { return static_cast<int>(v * s.factor + d); };
    return {px(x, s.dx), px(y, s.dy), px(x + kCalloutWidth, s.dx), px(y + kCalloutHeight, s.dy)};
}

namespace {

// The function line's font and width inside a callout of the given scale.
QFont FunctionFont(QFont font, double factor) {
    // Below 9 pixels the font stops shrinking with the callout: at factor 0.5 it stays 9, not 7,
    // so more texts need cutting in a small control.
    font.setPixelSize(std::max(9, static_cast<int>(14 * factor)));
    font.setBold(true);
    return font;
}

// The function text's font for that text at the callouts' scale.
QFont CalloutFont(const MControlFont& control, const QString& text, double factor) {
    return FunctionFont(
        detail::WithCjkFor(detail::MakeFont(control.GetFontName(), control.GetFontWidth()), text),
        factor);
}

QRectF FunctionLine(const MRect& callout) {
    const QRectF inner =
        QRectF(callout.left, callout.top, callout.Width(), callout.Height()).adjusted(8, 3, -8, -3);
    return {inner.left(), inner.center().y(), inner.width(), inner.height() / 2};
}

} // namespace

// Measures with the same font and line width that Paint uses; a change to only one of them would
// make the tool tip disagree with the drawing.
std::u16string MouseCtrl::ShownCalloutText(int position) const {
    const QString text = detail::ToQString(GetCalloutText(position));
    const QFont font = CalloutFont(*this, text, CurrentScale().factor);
    const int width = static_cast<int>(FunctionLine(CalloutRect(position)).width());
    return detail::FromQString(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
}

// Where callouts overlap, the lowest position wins; -1 means the point is on none.
int MouseCtrl::CalloutAt(MPoint point) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (CalloutRect(i).Contains(point)) {
            return i;
        }
    }
    return -1;
}

std::u16string MouseCtrl::TooltipAt(MPoint point) const {
    const int position = CalloutAt(point);
    // A difference between shown and whole text is the sign that it was cut.
    if (position >= 0 && ShownCalloutText(position) != GetCalloutText(position)) {
        return GetCalloutText(position);
    }
    return GetTooltip();
}

// The widget has a single tool tip, so it is set anew for the callout under the pointer at each
// move.
void MouseCtrl::OnPointerMove(MPoint point, bool) {
    if (Widget() != nullptr) {
        Widget()->setToolTip(detail::ToQString(TooltipAt(point)));
    }
}

void MouseCtrl::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    p.setRenderHint(QPainter::Antialiasing);
    const Scale s = CurrentScale();
    const auto at = [&](MPoint point) {
        return QPointF(point.x * s.factor + s.dx, point.y * s.factor + s.dy);
    };
    const QRectF mouse(kMouseArea.left() * s.factor + s.dx, kMouseArea.top() * s.factor + s.dy,
                       kMouseArea.width() * s.factor, kMouseArea.height() * s.factor);
    detail::DrawArt(p, mouse, u"img_mouse", Argb(theme::kText));

    QFont caption = canvas.FontOf(*this);
    caption.setPixelSize(std::max(8, static_cast<int>(12 * s.factor)));
    for (int i = 0; i < GetCount(); ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        const bool selected = i == selected_;
        const QColor line = selected ? Argb(theme::kAccent) : Argb(theme::kBorderHover);
        // The two points swap roles with the side: the dot on the mouse is label for side 0 and
        // anchor for side 1.
        const QPointF button = at(item.side == 0 ? item.label : item.anchor);
        const QPointF callout = at(item.side == 0 ? item.anchor : item.label);
        p.setPen(QPen(line, selected ? 2 : 1.2));
        p.drawLine(button, callout);
        p.setBrush(line);
        p.drawEllipse(button, 3.5 * s.factor + 1, 3.5 * s.factor + 1);

        const MRect r = CalloutRect(i);
        const QRectF box(r.left, r.top, r.Width(), r.Height());
        p.setPen(QPen(selected ? Argb(theme::kAccent) : Argb(theme::kBorder), 1));
        p.setBrush(selected ? QColor(61, 155, 233, 50) : Argb(theme::kPanel));
        // The half-pixel inset keeps the one-pixel outline inside the callout's rectangle.
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // Texts lean towards the mouse: right-aligned in the callouts on its left, left-aligned in
        // the others.
        const int align = (item.side == 0 ? Qt::AlignRight : Qt::AlignLeft);
        const QRectF inner = box.adjusted(8, 3, -8, -3);
        p.setFont(caption);
        p.setPen(Argb(theme::kTextDim));
        p.drawText(QRectF(inner.left(), inner.top(), inner.width(), inner.height() / 2),
                   align | Qt::AlignVCenter, detail::ToQString(item.caption));
        // Cut as ShownCalloutText says (the tool tip follows it).
        const QString whole = detail::ToQString(GetCalloutText(i));
        const QFont font = CalloutFont(*this, whole, s.factor);
        const QRectF textLine = FunctionLine(r);
        p.setFont(font);
        p.setPen(selected ? Argb(theme::kAccentHover) : Argb(GetTextColor()));
        p.drawText(
            textLine, align | Qt::AlignVCenter,
            detail::FitText(*this, QFontMetrics(font), whole, static_cast<int>(textLine.width())));
    }
}

void MouseCtrl::OnPointerRelease(MPoint point, bool inside) {
    if (!inside || !IsEnabled()) {
        return;
    }
    const int position = CalloutAt(point);
    if (position >= 0) {
        Choose(position);
    }
}

void MouseCtrl::Choose(int position) {
    // Compared before SetSelectItem overwrites selected_. Choosing the selected callout again
    // still notifies the dialog but announces nothing.
    const bool changed = position != selected_;
    if (!SetSelectItem(position))
        return;
    if (changed) {
        AnnounceItems();
        AnnounceValue();
    }
    Notify(kNotifyClick, position);
}

// Reads as "Button 1: Copy", or as the caption alone when the callout has no text. Position -1, no
// selection, gives an empty string.
std::u16string MouseCtrl::SpokenItem(int position) const {
    if (position < 0 || position >= GetCount())
        return {};
    const std::u16string text = GetCalloutText(position);
    std::u16string spoken = GetItemCaption(position);
    if (!text.empty())
        spoken += u": " + text;
    return spoken;
}

std::u16string MouseCtrl::AccessibleValue() const {
    return SpokenItem(selected_);
}

AccessibleItem MouseCtrl::AccessibleItemAt(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return {AccessRole::kListItem, SpokenItem(index), CalloutRect(index), index == selected_,
            false};
}

bool MouseCtrl::OnKey(const KeyPress& key) {
    if (!IsEnabled())
        return false;
    const int to = key.ChoiceIn(selected_, GetCount());
    if (to < 0)
        return false;
    // A key that leads to the callout already selected is consumed without a notification, unlike
    // a second click on it.
    if (to != selected_)
        Choose(to);
    return true;
}

MRect MouseCtrl::FocusRingRect() const {
    // With nothing selected there is no callout to frame, so the base class's ring is used.
    return selected_ >= 0 ? CalloutRect(selected_) : MControl::FocusRingRect();
}

} // namespace Tessel
