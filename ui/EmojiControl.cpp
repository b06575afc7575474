/*
 * Lays out emoji in fixed square cells, paints them from cached pixmaps and lets the pointer or
 * the keyboard pick one. Positions index items_, and CellRect turns a position into a rectangle
 * that painting, hit testing, accessibility and the focus ring share, so they agree on the layout.
 * User input ends in Choose, which selects, announces and notifies; SetSelectItem alone changes
 * the selection silently.
 */
#include "ui/EmojiControl.h"

#include "ui/detail/Canvas.h"
#include "ui/detail/QtText.h"
#include "ui/detail/TextFit.h"
#include "ui/detail/Theme.h"
#include <QHash>
#include <QPixmap>
#include <algorithm>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

// A cell holds the glyph box from 3 below its top and the name from 34 down, which leaves 50 - 30
// - 5 = 15 units of height for the name.
constexpr int kCell = 50;
constexpr int kGlyphBox = 30;

// The colour font's glyphs are large bitmaps scaled on every draw; each is
// drawn once per size and kept, so repaints and reopened dialogs are cheap.
const QPixmap& GlyphPixmap(const QString& glyph, int size) {
    // Entries stay for the life of the process, one per glyph and size. The returned reference
    // points into the hash, so use it before the next call, which may insert and move the entries.
    static QHash<QString, QPixmap> cache;
    const QString key = glyph + QLatin1Char('@') + QString::number(size);
    auto it = cache.find(key);
    if (it != cache.end()) {
        return *it;
    }
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(detail::ToQString(EmojiControl::kEmojiFont));
    // A 30 unit box gets a 24 pixel font; the lower bound keeps the size above zero, as
    // setPixelSize requires.
    font.setPixelSize(std::max(1, size * 4 / 5));
    p.setFont(font);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    // Painting has to end before the pixmap is copied into the cache.
    p.end();
    return *cache.insert(key, pixmap);
}

} // namespace

EmojiControl::EmojiControl(MDialog& dialog, int id) : MControlFont(dialog, id, kClassName) {
    SetFontWidth(10);
}

int EmojiControl::AddEmoji(int number, std::u16string_view name, std::u16string_view glyph) {
    items_.push_back({number, std::u16string(name), std::u16string(glyph)});
    UpdateControl();
    return GetCount() - 1;
}

bool EmojiControl::SetSelectItem(int position) {
    // -1 passes this check because it means no selection.
    if (position < -1 || position >= GetCount()) {
        return false;
    }
    selected_ = position;
    UpdateControl();
    return true;
}

int EmojiControl::GetSelectData(std::u16string& name) const {
    if (selected_ < 0) {
        name.clear();
        return 0;
    }
    // selected_ is a valid index here: SetSelectItem admits only -1 or an existing position, and
    // items are only ever added.
    const Item& item = items_[static_cast<size_t>(selected_)];
    name = item.name;
    return item.number;
}

std::u16string EmojiControl::GetItemName(int position) const {
    return position >= 0 && position < GetCount() ? items_[static_cast<size_t>(position)].name
                                                  : std::u16string();
}

int EmojiControl::Columns() const {
    // A width of 320 gives 6 columns. At least one column is kept, since CellRect divides by this
    // number.
    return std::max(1, GetRect().Width() / kCell);
}

MRect EmojiControl::CellRect(int position) const {
    if (position < 0 || position >= GetCount()) {
        return {};
    }
    // With 6 columns, position 8 falls in column 2 of row 1, so its cell is {100, 50, 150, 100}.
    const int columns = Columns();
    const int x = (position % columns) * kCell;
    const int y = (position / columns) * kCell;
    return {x, y, x + kCell, y + kCell};
}

void EmojiControl::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    p.setRenderHint(QPainter::Antialiasing);
    QFont nameFont = canvas.FontOf(*this);
    p.setFont(nameFont);
    const QFontMetrics metrics(nameFont);
    for (int i = 0; i < GetCount(); ++i) {
        const MRect c = CellRect(i);
        const QRectF cell(c.left, c.top, c.Width(), c.Height());
        if (i == selected_) {
            p.setPen(QPen(Argb(theme::kAccent), 1.5));
            p.setBrush(QColor(61, 155, 233, 60));
            p.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 6, 6);
        }
        const Item& item = items_[static_cast<size_t>(i)];
        const QPixmap& glyph = GlyphPixmap(detail::ToQString(item.glyph), kGlyphBox);
        p.drawPixmap(QPointF(cell.center().x() - kGlyphBox / 2.0, cell.top() + 3), glyph);
        p.setPen(i == selected_ ? Argb(theme::kAccentHover) : Argb(GetTextColor()));
        const QRectF label(cell.left() + 1, cell.top() + kGlyphBox + 4, cell.width() - 2,
                           cell.height() - kGlyphBox - 5);
        // The name is fitted to the 48 units left between the cell's side margins.
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop,
                   detail::FitText(*this, metrics, detail::ToQString(item.name),
                                   static_cast<int>(label.width())));
    }
}

void EmojiControl::OnPointerRelease(MPoint point, bool inside) {
    if (!inside || !IsEnabled()) {
        return;
    }
    // A release to the right of the last column or after the last emoji lies in no cell and
    // changes nothing.
    for (int i = 0; i < GetCount(); ++i) {
        const MRect c = CellRect(i);
        if (c.Contains(point)) {
            Choose(i);
            return;
        }
    }
}

void EmojiControl::Choose(int position) {
    // Compared before SetSelectItem overwrites selected_. Clicking the selected emoji again still
    // notifies, but announces nothing.
    const bool changed = position != selected_;
    if (!SetSelectItem(position))
        return;
    if (changed) {
        AnnounceItems();
        AnnounceValue();
    }
    Notify(kNotifyClick, position);
}

AccessibleItem EmojiControl::AccessibleItemAt(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return {AccessRole::kListItem, items_[static_cast<size_t>(index)].name, CellRect(index),
            index == selected_, false};
}

bool EmojiControl::OnKey(const KeyPress& key) {
    if (!IsEnabled())
        return false;
    // With nothing selected, any arrow picks position 0, because ChoiceIn clamps -2 and 0 alike to
    // the first item.
    int to = key.ChoiceIn(selected_, GetCount());
    if (to >= 0 && selected_ >= 0 && (key.Plain(Key::kUp) || key.Plain(Key::kDown))) {
        // A row up or down; past the first or last row the choice stays.
        const int next = selected_ + (key.key == Key::kUp ? -Columns() : Columns());
        to = next < 0 || next >= GetCount() ? selected_ : next;
    }
    if (to < 0)
        return false;
    // At an end of the list the key still counts as handled, but no notification is sent.
    if (to != selected_)
        Choose(to);
    return true;
}

MRect EmojiControl::FocusRingRect() const {
    return selected_ >= 0 ? CellRect(selected_) : MControl::FocusRingRect();
}

} // namespace Tessel
