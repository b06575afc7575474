#include "ui/CompositeControls.h"

#include "ui/MDialog.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/QtText.h"
#include "ui/detail/Skin.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QCursor>
#include <QPainterPath>
#include <algorithm>
#include <string>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

// ---- MTabCtrl ------------------------------------------------------------------

MTabCtrl::MTabCtrl(MDialog& dialog, int id) : MControlFont(dialog, id, kClassName) {
    SetFontWidth(12);
    SetAlignment(kAlignCenter);
}

void MTabCtrl::AddItem(int itemId, std::u16string_view text, std::u16string_view icon) {
    items_.push_back({itemId, std::u16string(text), std::u16string(icon)});
    UpdateControl();
}

bool MTabCtrl::SetItemText(int itemId, std::u16string_view text) {
    for (Item& item : items_)
        if (item.id == itemId) {
            item.text = text;
            if (item.page != nullptr)
                item.page->SetAccessibleName(text);
            UpdateControl();
            return true;
        }
    return false;
}

MControl* MTabCtrl::GetItemPage(int position) const {
    return position >= 0 && position < GetCount() ? items_[static_cast<size_t>(position)].page
                                                  : nullptr;
}

void MTabCtrl::SetItemPage(int itemId, MControl* page) {
    for (Item& item : items_)
        if (item.id == itemId) {
            item.page = page;
            if (page != nullptr)
                page->SetAccessibleName(item.text);
        }
}

std::u16string MTabCtrl::AccessibleName() const {
    std::u16string name = MControlFont::AccessibleName();
    return name.empty() ? GetDialog().GetTitle() : name;
}

AccessibleItem MTabCtrl::AccessibleItemAt(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return {AccessRole::kPageTab, items_[static_cast<size_t>(index)].text, CellRect(index),
            index == current_, false};
}

bool MTabCtrl::OnKey(const KeyPress& key) {
    const int position = key.ChoiceIn(current_, GetCount());
    if (position < 0)
        return false;
    if (position != current_)
        Choose(position);
    return true;
}

MRect MTabCtrl::FocusRingRect() const {
    return current_ >= 0 && current_ < GetCount() ? CellRect(current_) : MControl::FocusRingRect();
}

void MTabCtrl::SetItemSize(int width, int height) {
    itemWidth_ = std::max(1, width);
    itemHeight_ = std::max(1, height);
    UpdateControl();
}

int MTabCtrl::GetItemID(int position) const {
    if (position < 0 || position >= GetCount())
        return -1;
    return items_[static_cast<size_t>(position)].id;
}

std::u16string MTabCtrl::GetItemText(int position) const {
    if (position < 0 || position >= GetCount())
        return {};
    return items_[static_cast<size_t>(position)].text;
}

bool MTabCtrl::SetSelectItem(int position) {
    if (position < 0 || position >= GetCount())
        return false;
    const bool changed = current_ != position;
    current_ = position;
    UpdateControl();
    if (changed)
        AnnounceItems();
    return true;
}

void MTabCtrl::Choose(int position) {
    if (!IsEnabled() || !SetSelectItem(position))
        return;
    Notify(kNotifyClick, position);
}

// Items sit side by side with an even gap that fills the control's width.
int MTabCtrl::Gap() const {
    const int count = GetCount();
    return count > 1 ? std::max(0, (GetRect().Width() - count * itemWidth_) / (count - 1)) : 0;
}

MRect MTabCtrl::CellRect(int position) const {
    const int left = position * (itemWidth_ + Gap());
    return {left, 0, left + itemWidth_, itemHeight_};
}

int MTabCtrl::ItemAt(MPoint point) const {
    if (point.y < 0 || point.y >= itemHeight_)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        const MRect cell = CellRect(i);
        if (point.x >= cell.left && point.x < cell.right)
            return i;
    }
    return -1;
}

void MTabCtrl::OnPointerRelease(MPoint point, bool inside) {
    const int position = inside ? ItemAt(point) : -1;
    if (position >= 0)
        Choose(position);
}

void MTabCtrl::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const int count = GetCount();
    const int gap =
        count > 1 ? std::max(0, (canvas.rect.width() - count * itemWidth_) / (count - 1)) : 0;
    const QPoint cursor = canvas.hover ? Widget()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    const int hovered = canvas.hover ? ItemAt({cursor.x(), cursor.y()}) : -1;
    for (int i = 0; i < count; ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        const QRect cell(i * (itemWidth_ + gap), 0, itemWidth_, itemHeight_);
        const bool selected = i == current_;
        QColor color = Argb(theme::kTextDim);
        if (selected)
            color = Argb(theme::kAccentHover);
        else if (i == hovered && canvas.enabled)
            color = Argb(theme::kText);
        if (!canvas.enabled)
            color.setAlpha(selected ? 170 : 110);
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(61, 155, 233, canvas.enabled ? 38 : 20));
            p.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 8, 8);
            p.setBrush(color);
            p.drawRoundedRect(QRectF(cell.left() + 16, cell.bottom() - 2, cell.width() - 32, 3),
                              1.5, 1.5);
        }
        const QRect iconRect(cell.center().x() - 12, cell.top() + 6, 24, 24);
        const QPixmap icon = detail::LoadSkin(item.icon);
        if (!icon.isNull())
            p.drawPixmap(iconRect, icon);
        else
            detail::DrawArt(p, iconRect, item.icon, color);
        const QString text = detail::ToQString(item.text);
        p.setFont(detail::WithCjkFor(canvas.FontOf(*this), text));
        p.setPen(color);
        // Beside its neighbours a caption may take half of each gap, but no
        // more than the control has.
        const QRect textRect = QRect(cell.left() - gap / 2, cell.top() + 33, cell.width() + gap, 20)
                                   .intersected(canvas.rect);
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter,
                   detail::FitText(*this, p.fontMetrics(), text, textRect.width()));
    }
}

// ---- MTabLayout ----------------------------------------------------------------

MTabLayout::MTabLayout(MDialog& dialog, int id) : MControl(dialog, id, kClassName) {}

void MTabLayout::Paint(detail::Canvas&) {}

// ---- BatteryCtrl -----------------------------------------------------------------

BatteryCtrl::BatteryCtrl(MDialog& dialog, int id) : MControl(dialog, id, kClassName) {}

void BatteryCtrl::SetImages(std::u16string_view background, std::u16string_view value,
                            std::u16string_view charge) {
    background_ = background;
    valueImage_ = value;
    chargeImage_ = charge;
    UpdateControl();
}

void BatteryCtrl::SetValue(int percent) {
    const int old = known_ ? value_ : -1;
    value_ = std::clamp(percent, 0, 100);
    known_ = true;
    UpdateControl();
    if (value_ != old)
        AnnounceValue();
}

void BatteryCtrl::ClearValue() {
    const bool was = known_;
    value_ = 0;
    known_ = false;
    UpdateControl();
    if (was)
        AnnounceValue();
}

std::u16string BatteryCtrl::AccessibleValue() const {
    if (!known_)
        return {};
    const std::string digits = std::to_string(value_);
    return std::u16string(digits.begin(), digits.end()) + u"%";
}

void BatteryCtrl::SetCharging(bool charging) {
    charging_ = charging;
    UpdateControl();
}

void BatteryCtrl::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const QPixmap back = detail::LoadSkin(background_);
    const QPixmap fill = detail::LoadSkin(valueImage_);
    const QRectF body(canvas.rect.left() + 2.5, canvas.rect.center().y() - 7.5, 30, 15);
    if (!back.isNull() && !fill.isNull()) {
        p.drawPixmap(canvas.rect, back);
        const int w = fill.width() * value_ / 100;
        p.drawPixmap(QRect(canvas.rect.left(), canvas.rect.top(),
                           canvas.rect.width() * value_ / 100, canvas.rect.height()),
                     fill, QRect(0, 0, w, fill.height()));
    } else {
        const QColor outline = Argb(canvas.enabled ? theme::kText : theme::kTextDim);
        p.setPen(QPen(outline, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(outline);
        p.drawRoundedRect(QRectF(body.right() + 1, body.center().y() - 3, 2.5, 6), 1, 1);
        const uint32_t level = value_ <= 20 ? theme::kDanger : theme::kGood;
        p.setBrush(Argb(level));
        p.drawRoundedRect(QRectF(body.left() + 2.5, body.top() + 2.5,
                                 (body.width() - 5) * value_ / 100.0, body.height() - 5),
                          1.5, 1.5);
    }
    if (charging_) {
        const QPixmap bolt = detail::LoadSkin(chargeImage_);
        if (!bolt.isNull()) {
            p.drawPixmap(body.toRect(), bolt);
        } else {
            QPainterPath path;
            const QPointF c = body.center();
            path.moveTo(c + QPointF(1.5, -6));
            path.lineTo(c + QPointF(-3.5, 1));
            path.lineTo(c + QPointF(0, 1));
            path.lineTo(c + QPointF(-1.5, 6));
            path.lineTo(c + QPointF(3.5, -1));
            path.lineTo(c + QPointF(0, -1));
            path.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xD5, 0x4F));
            p.drawPath(path);
        }
    }
    p.setFont(detail::MakeFont(u"Open Sans Semibold", 11));
    p.setPen(Argb(theme::kText));
    p.drawText(QRectF(body.right() + 6, canvas.rect.top(), canvas.rect.right() - body.right() - 6,
                      canvas.rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               known_ ? QStringLiteral("%1%").arg(value_) : QStringLiteral("\u2013"));
}

// ---- CDeviceState ------------------------------------------------------------------

CDeviceState::CDeviceState(MDialog& dialog, int id) : MControlFont(dialog, id, kClassName) {}

void CDeviceState::SetImage(std::u16string_view file, int states) {
    image_ = file;
    states_ = std::max(1, states);
    UpdateControl();
}

void CDeviceState::SetState(int state) {
    state_ = std::clamp(state, 0, states_ - 1);
    UpdateControl();
}

void CDeviceState::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const int side = std::min(18, canvas.rect.height());
    const QRect mark(canvas.rect.left(), canvas.rect.center().y() - side / 2, side, side);
    if (!detail::DrawSkinState(p, mark, detail::LoadSkin(image_), states_, state_)) {
        static constexpr uint32_t kColours[] = {0xFF6F8499, 0xFF4CC38A, 0xFF4CC38A, 0xFF3D9BE9};
        const QColor colour = Argb(kColours[std::clamp(state_, 0, 3)]);
        p.setPen(Qt::NoPen);
        QColor halo = colour;
        halo.setAlpha(60);
        p.setBrush(halo);
        p.drawEllipse(QRectF(mark).adjusted(2, 2, -2, -2));
        p.setBrush(colour);
        p.drawEllipse(QRectF(mark).adjusted(5.5, 5.5, -5.5, -5.5));
    }
    canvas.DrawTitle(*this, canvas.rect.adjusted(side + 6, 0, 0, 0));
}

} // namespace Tessel
