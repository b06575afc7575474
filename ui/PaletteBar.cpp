/*
 * Draws a row of colour swatches and turns pointer and key input into a chosen colour. A release
 * inside the control and Return or Space both end in Choose, which takes a preset colour or asks
 * for a custom one, stores it in selected_ and notifies with it. Two states stay apart: selected_
 * is the chosen colour, current_ the swatch the keyboard is on. SetSelectedColor searches the
 * colours already present, so SetColors has to come first. Painting and hit testing share the
 * layout from SwatchRect.
 */
#include "ui/PaletteBar.h"

#include "ui/detail/Canvas.h"
#include "ui/detail/ControlWidget.h"
#include "ui/detail/Theme.h"
#include <QColorDialog>
#include <mutex>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

constexpr int kGap = 6;

// The flag is separate from the colour because an empty colour is itself an answer: the user
// cancelled.
struct NextAnswer {
    std::mutex mutex;
    bool set = false;
    std::optional<uint32_t> color;
};

NextAnswer& Next() {
    static NextAnswer next;
    return next;
}

// Red sits in the low byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Bits above the low
// 24 are ignored.
QColor FromColorNumber(uint32_t number) {
    return QColor(static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
                  static_cast<int>((number >> 16) & 0xFF));
}

uint32_t ToColorNumber(const QColor& color) {
    return static_cast<uint32_t>(color.red()) | (static_cast<uint32_t>(color.green()) << 8) |
           (static_cast<uint32_t>(color.blue()) << 16);
}

} // namespace

PaletteBar::PaletteBar(MDialog& dialog, int id) : MControl(dialog, id, kClassName) {}

void PaletteBar::SetColors(std::vector<uint32_t> colorNumbers) {
    colors_ = std::move(colorNumbers);
    UpdateControl();
}

void PaletteBar::SetCustomSwatch(bool shown) {
    custom_ = shown;
    UpdateControl();
}

void PaletteBar::SetSelectedColor(uint32_t colorNumber) {
    // The top byte is dropped here and in each comparison, so a number with extra high bits still
    // matches its swatch.
    selected_ = colorNumber & 0xFFFFFF;
    current_ = 0;
    // The loop runs to the end, so of two equal colours the last becomes current. A colour that is
    // not among the presets leaves the keyboard on swatch 0.
    for (size_t i = 0; i < colors_.size(); ++i)
        if ((colors_[i] & 0xFFFFFF) == selected_)
            current_ = static_cast<int>(i);
    UpdateControl();
    AnnounceValue();
}

void PaletteBar::SetSwatchNames(std::vector<std::u16string> names) {
    names_ = std::move(names);
    AnnounceItems();
}

std::u16string PaletteBar::AccessibleValue() const {
    return AccessibleItemAt(current_).name;
}

AccessibleItem PaletteBar::AccessibleItemAt(int index) const {
    AccessibleItem item;
    if (index >= 0 && static_cast<size_t>(index) < names_.size())
        item.name = names_[static_cast<size_t>(index)];
    item.rect = SwatchRect(index);
    // Selected marks the keyboard's swatch, while checked below marks the swatch that holds the
    // chosen colour; the two can differ.
    item.selected = index == current_;
    item.checked = index < static_cast<int>(colors_.size()) &&
                   (colors_[static_cast<size_t>(std::max(index, 0))] & 0xFFFFFF) == selected_;
    return item;
}

bool PaletteBar::OnKey(const KeyPress& key) {
    if (key.Plain(Key::kReturn) || key.Plain(Key::kSpace)) {
        Choose(current_);
        return true;
    }
    if (key.Plain(Key::kEscape)) {
        Notify(kNotifyPaletteClosed);
        return true;
    }
    const int next = key.ChoiceIn(current_, SwatchCount());
    if (next < 0)
        return false;
    // Moving only changes current_; selected_ stays as it was until Return or Space calls Choose.
    current_ = next;
    UpdateControl();
    AnnounceValue();
    return true;
}

int PaletteBar::SwatchCount() const {
    return static_cast<int>(colors_.size()) + (custom_ ? 1 : 0);
}

// Square swatches from the left, as tall as the control.
MRect PaletteBar::SwatchRect(int index) const {
    const int side = GetRect().Height();
    // With a height of 20, swatch 2 starts at 2 * (20 + 6) = 52.
    const int left = index * (side + kGap);
    return {left, 0, left + side, side};
}

// A point in the gap between two swatches belongs to neither and gives -1, which Choose ignores.
int PaletteBar::SwatchAt(MPoint point) const {
    for (int i = 0; i < SwatchCount(); ++i) {
        const MRect r = SwatchRect(i);
        if (r.Contains(point))
            return i;
    }
    return -1;
}

void PaletteBar::SetNextCustomAnswer(std::optional<uint32_t> colorNumber) {
    NextAnswer& next = Next();
    std::lock_guard lock(next.mutex);
    next.set = true;
    next.color = colorNumber;
}

std::optional<uint32_t> PaletteBar::AskCustomColor() {
    {
        // The inner block releases the lock before the modal chooser opens. A prepared answer
        // serves once, since reading it clears the flag.
        NextAnswer& next = Next();
        std::lock_guard lock(next.mutex);
        if (next.set) {
            next.set = false;
            return next.color;
        }
    }
    const QColor color = QColorDialog::getColor(FromColorNumber(selected_), Widget());
    if (!color.isValid())
        return std::nullopt;
    return ToColorNumber(color);
}

void PaletteBar::Choose(int index) {
    if (!IsEnabled() || index < 0 || index >= SwatchCount())
        return;
    std::optional<uint32_t> color;
    if (index < static_cast<int>(colors_.size()))
        color = colors_[static_cast<size_t>(index)] & 0xFFFFFF;
    else
        color = AskCustomColor();
    // A cancelled chooser leaves selected_ untouched and sends no notification.
    if (!color)
        return;
    selected_ = *color;
    UpdateControl();
    Notify(kNotifyClick, static_cast<intptr_t>(*color));
}

void PaletteBar::OnPointerRelease(MPoint point, bool inside) {
    if (inside)
        Choose(SwatchAt(point));
}

void PaletteBar::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    for (int i = 0; i < SwatchCount(); ++i) {
        const MRect m = SwatchRect(i);
        // The inset of 1.5 keeps the thickest outline inside the swatch, as half of a 2.5 pen is
        // 1.25.
        const QRectF r =
            QRectF(m.left, m.top, m.Width(), m.Height()).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool preset = i < static_cast<int>(colors_.size());
        // Presets with equal colours are all outlined as chosen; the custom swatch never is.
        const bool chosen = preset && (colors_[static_cast<size_t>(i)] & 0xFFFFFF) == selected_;
        p.setPen(QPen(chosen ? QColor(Qt::white) : Argb(theme::kBorderHover), chosen ? 2.5 : 1));
        if (preset) {
            p.setBrush(FromColorNumber(colors_[static_cast<size_t>(i)]));
            p.drawRoundedRect(r, 4, 4);
            continue;
        }
        // The custom swatch: a plus on the control colour.
        p.setBrush(Argb(theme::kControl));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(QPen(Argb(theme::kText), 1.6));
        const QPointF c = r.center();
        const qreal arm = r.width() / 4;
        p.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        p.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }
}

} // namespace Tessel
