/*
 * Draws the dialog's clickable controls and turns pointer and key input into clicks. A pointer
 * release or a key press ends in MButton::Click, which runs the OnClicked hook and then notifies
 * the dialog; check buttons toggle in that hook, and radios move the check within their group.
 * Painting reduces the canvas flags to one state number, tries the skin picture where the control
 * has one, and otherwise draws a shape in theme colours. Radios also share one keyboard stop per
 * group, worked out again when a check or a group name changes.
 */
#include "ui/ButtonControls.h"

#include "ui/MDialog.h"
#include "ui/detail/ButtonFace.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/Skin.h"
#include "ui/detail/Theme.h"
#include <QPainterPath>
#include <algorithm>
#include <vector>

namespace Tessel {

using detail::Argb;
namespace theme = detail::theme;

namespace {

QColor Alpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

} // namespace

// The theme's plain button face.
void detail::DrawButtonFace(const Canvas& canvas, int state) {
    // States 0 and 3 both get the plain fill and border; a disabled button differs only in the ink
    // its caller picks.
    QPainter& p = canvas.painter;
    const uint32_t fill = state == 2   ? theme::kControlPressed
                          : state == 1 ? theme::kControlHover
                                       : theme::kControl;
    p.setPen(QPen(Argb(state == 1 || state == 2 ? theme::kAccent : theme::kBorderHover), 1));
    p.setBrush(Argb(fill));
    // Moved in by half a pixel so that the one-pixel border falls on whole pixels instead of
    // smearing over two.
    const QRectF r = QRectF(canvas.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, 6, 6);
}

namespace {
using detail::DrawButtonFace;
} // namespace

// ---- MButton -------------------------------------------------------------------

MButton::MButton(MDialog& dialog, int id, std::u16string_view className)
    : MControlFont(dialog, id, className) {
    SetAlignment(kAlignCenter);
}

// The count says how many state pictures the file holds; anything below 1 is taken as a single
// picture.
void MButton::SetImage(std::u16string_view file, int states) {
    image_ = file;
    states_ = states < 1 ? 1 : states;
    UpdateControl();
}

void MButton::Click() {
    if (!IsEnabled())
        return;
    // The hook runs before the notification, so a check button has already changed its state when
    // ClickValue() is read and the dialog hears of the click.
    OnClicked();
    Notify(kNotifyClick, ClickValue());
}

// A press that is dragged off the control and let go there does nothing, which lets a user back
// out of a click.
void MButton::OnPointerRelease(MPoint, bool inside) {
    if (inside)
        Click();
}

bool MButton::OnKey(const KeyPress& key) {
    if (!key.Plain(Key::kSpace) && !key.Plain(Key::kReturn))
        return false;
    // A held key clicks once, as a held pointer button does.
    if (!key.repeat)
        Click();
    // A repeat is still reported as handled, so the held key goes no further even though it clicks
    // nothing.
    return true;
}

// 0 is normal, 1 hover, 2 pressed, 3 disabled. The order of the tests matters: disabled wins over
// pressed, and pressed over hover, since a pressed button usually has the pointer on it as well.
int MButton::VisualState(const detail::Canvas& canvas) const {
    if (!canvas.enabled)
        return 3;
    if (canvas.pressed)
        return 2;
    return canvas.hover ? 1 : 0;
}

void MButton::Paint(detail::Canvas& canvas) {
    const int state = VisualState(canvas);
    if (detail::DrawSkinState(canvas.painter, canvas.rect, detail::LoadSkin(image_), states_,
                              state)) {
        canvas.DrawTitle(*this, canvas.rect.adjusted(6, 0, -6, 0));
        return;
    }
    DrawButtonFace(canvas, state);
    // An image button without its skin file shows the toolkit's drawing.
    const QColor ink = Argb(state == 3 ? theme::kTextDim : GetTextColor());
    // Art stands in only for a button without a title. If the art cannot be drawn either, control
    // falls through to the title.
    if (GetTitle().empty() && !image_.empty() &&
        detail::DrawArt(canvas.painter, QRectF(canvas.rect).adjusted(4, 4, -4, -4), image_, ink))
        return;
    canvas.DrawTitle(*this, canvas.rect.adjusted(6, 0, -6, 0));
}

// ---- CImageButton --------------------------------------------------------------

CImageButton::CImageButton(MDialog& dialog, int id) : MButton(dialog, id, kClassName) {}

void CImageButton::Paint(detail::Canvas& canvas) {
    const int state = VisualState(canvas);
    if (detail::DrawSkinState(canvas.painter, canvas.rect, detail::LoadSkin(image_), states_,
                              state))
        return;
    QPainter& p = canvas.painter;
    // The close button is known by its art name and lights up in the danger colour, more strongly
    // than the accent tint of the others: 150 against 55 on hover, 200 against 90 when pressed.
    const bool close = detail::ArtName(image_) == u"sysbtn_close";
    if (state == 1 || state == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(close ? Alpha(Argb(theme::kDanger), state == 2 ? 200 : 150)
                         : Alpha(Argb(theme::kAccent), state == 2 ? 90 : 55));
        p.drawRoundedRect(QRectF(canvas.rect), 4, 4);
    }
    QColor color = Argb(state == 1 || state == 2 ? 0xFFFFFFFF : theme::kText);
    if (state == 3)
        color = Argb(theme::kTextDim);
    // The title serves only as a fallback here; when a skin or art is drawn, it stays off the
    // picture.
    if (!detail::DrawArt(p, QRectF(canvas.rect), image_, color))
        canvas.DrawTitle(*this, canvas.rect, color);
}

// ---- CTextButton ---------------------------------------------------------------

CTextButton::CTextButton(MDialog& dialog, int id) : MButton(dialog, id, kClassName) {}

void CTextButton::Paint(detail::Canvas& canvas) {
    const int state = VisualState(canvas);
    if (detail::DrawSkinState(canvas.painter, canvas.rect, detail::LoadSkin(image_), states_,
                              state)) {
        canvas.DrawTitle(*this, canvas.rect);
        return;
    }
    // Without a skin there is no face behind the text, so colour alone shows the state.
    QColor color = Argb(GetTextColor());
    if (state == 1 || state == 2)
        color = Argb(theme::kAccentHover);
    else if (state == 3)
        color = Argb(theme::kTextDim);
    canvas.DrawTitle(*this, canvas.rect, color);
}

// ---- CHelpButton ---------------------------------------------------------------

CHelpButton::CHelpButton(MDialog& dialog, int id) : MButton(dialog, id, kClassName) {}

void CHelpButton::Paint(detail::Canvas& canvas) {
    const int state = VisualState(canvas);
    if (detail::DrawSkinState(canvas.painter, canvas.rect, detail::LoadSkin(image_), states_,
                              state))
        return;
    QPainter& p = canvas.painter;
    // Sized from the shorter edge, less 2 to leave room for the pen. A 20 by 20 control gives a
    // circle of 18 and a question mark of 12 pixels; the mark never goes below 9.
    const int side = std::min(canvas.rect.width(), canvas.rect.height()) - 2;
    const QRectF circle(canvas.rect.center().x() - side / 2.0,
                        canvas.rect.center().y() - side / 2.0, side, side);
    const QColor color = Argb(state == 1 ? theme::kAccentHover : theme::kTextDim);
    p.setPen(QPen(color, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    p.setFont(detail::MakeFont(GetFontName(), std::max(9, side * 2 / 3)));
    p.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
}

// ---- CCheckButton --------------------------------------------------------------

CCheckButton::CCheckButton(MDialog& dialog, int id, std::u16string_view className)
    : MButton(dialog, id, className) {
    // Runs after the MButton constructor and so replaces its centred alignment: the title follows
    // the box.
    SetAlignment(kAlignLeft);
}

// Setting the state it already has does nothing, so no repaint or announcement follows. A real
// change stores checked_ before the hooks run, because the radio's OnCheckChanged reads it. No
// click notification is sent from here; that comes from Click.
void CCheckButton::SetCheck(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    UpdateControl();
    AnnounceState();
    OnCheckChanged();
}

bool CCheckButton::OnKey(const KeyPress& key) {
    // Return is left unhandled when the dialog has a default button, so that it can go there.
    // Space still toggles.
    if (key.Plain(Key::kReturn) && GetDialog().HasDefaultButton())
        return false;
    return MButton::OnKey(key);
}

void CCheckButton::OnClicked() {
    SetCheck(!checked_);
}

void CCheckButton::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const int side = std::min(16, canvas.rect.height() - 2);
    // The half-pixel offsets keep the outline sharp. In a row 30 high starting at 0, side is 16
    // and the centre 14, so the box runs from 6.5 to 21.5.
    const QRectF box(canvas.rect.left() + 1.5, canvas.rect.center().y() - side / 2.0 + 0.5,
                     side - 1, side - 1);
    const bool lit = checked_ && canvas.enabled;
    p.setPen(QPen(Argb(lit || canvas.hover ? theme::kAccent : theme::kBorderHover), 1.2));
    p.setBrush(lit ? Argb(theme::kAccent) : Argb(theme::kControl));
    p.drawRoundedRect(box, 3, 3);
    // The tick is drawn for a disabled box too, over the plain fill, so its state can still be
    // read. Its points are fractions of the box and shrink with it in a low row.
    if (checked_) {
        QPen tick(QColor(Qt::white), 2);
        tick.setCapStyle(Qt::RoundCap);
        p.setPen(tick);
        QPainterPath path;
        path.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        path.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.3);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    canvas.DrawTitle(*this, canvas.rect.adjusted(side + 8, 0, 0, 0));
}

// ---- CRadioButton --------------------------------------------------------------

CRadioButton::CRadioButton(MDialog& dialog, int id, std::u16string_view className)
    : CCheckButton(dialog, id, className) {}

// The name has to be stored first: OnCheckChanged finds the members by comparing it, then settles
// which of them is the keyboard stop.
void CRadioButton::SetGroupName(std::u16string_view group) {
    group_ = group;
    OnCheckChanged();
}

// Radios without a group name form one group per container.
bool CRadioButton::SameGroup(const CRadioButton& other) const {
    // A shared name joins radios across containers of the dialog; only the empty name also asks
    // for the same parent.
    if (other.group_ != group_)
        return false;
    return !group_.empty() || other.GetParent() == GetParent();
}

// Every radio of the group, this one included, in creation order.
std::vector<CRadioButton*> CRadioButton::Group() const {
    std::vector<CRadioButton*> group;
    for (MControl* control : GetDialog().Controls()) {
        auto* other = dynamic_cast<CRadioButton*>(control);
        if (other != nullptr && (other == this || SameGroup(*other)))
            group.push_back(other);
    }
    return group;
}

// Keeps Tab from stopping at each radio in turn. With A, B and C in a group and B checked, B alone
// takes the focus; with none checked, A does.
bool CRadioButton::TakesFocus() const {
    if (!CCheckButton::TakesFocus())
        return false;
    if (checked_)
        return true;
    // None checked: the first is the group's stop.
    for (const CRadioButton* radio : Group())
        if (radio->checked_)
            return false;
    const std::vector<CRadioButton*> group = Group();
    // An empty group means the dialog's list does not yield even this radio; it then counts as its
    // own stop.
    return group.empty() || group.front() == this;
}

// One radio's check decides whether the others may take focus, so the whole group is refreshed,
// not just this one.
void CRadioButton::OnCheckChanged() {
    for (CRadioButton* radio : Group())
        radio->UpdateFocusPolicy();
}

// Replaces the toggle of the check button, so clicking a checked radio leaves it checked. The
// others are cleared first, so two are not checked at once along the way. SetCheck by itself does
// not clear the rest of the group.
void CRadioButton::OnClicked() {
    for (MControl* control : GetDialog().Controls()) {
        auto* other = dynamic_cast<CRadioButton*>(control);
        if (other != nullptr && other != this && SameGroup(*other))
            other->SetCheck(false);
    }
    SetCheck(true);
}

bool CRadioButton::OnKey(const KeyPress& key) {
    const int step = key.ArrowStep();
    if (step == 0)
        return CCheckButton::OnKey(key);
    // The group's radios a user can reach, in creation order.
    std::vector<CRadioButton*> group;
    // Unlike Group(), this skips disabled and hidden radios. This radio is kept in any case, so
    // the search below finds it and the count is not zero.
    for (MControl* control : GetDialog().Controls()) {
        auto* other = dynamic_cast<CRadioButton*>(control);
        if (other != nullptr &&
            (other == this || (SameGroup(*other) && other->IsEnabled() && other->IsVisible())))
            group.push_back(other);
    }
    const auto self = std::find(group.begin(), group.end(), this);
    const auto index = static_cast<int>(self - group.begin());
    const int count = static_cast<int>(group.size());
    // Adding count keeps the sum from going negative before the remainder is taken. Of three
    // radios, a step of 1 from index 2 gives 6 % 3 = 0, and a step of -1 from index 0 gives 2 % 3
    // = 2.
    CRadioButton* next = group[static_cast<size_t>((index + step + count) % count)];
    if (next != this) {
        next->SetFocus();
        // Going through Click moves the check and notifies the dialog just as the pointer would. A
        // radio with no reachable neighbour stays as it is, but the arrow still counts as handled.
        next->Click();
    }
    return true;
}

void CRadioButton::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const int side = std::min(16, canvas.rect.height() - 2);
    const QRectF ring(canvas.rect.left() + 1.5, canvas.rect.center().y() - side / 2.0 + 0.5,
                      side - 1, side - 1);
    p.setPen(QPen(Argb(checked_ || canvas.hover ? theme::kAccent : theme::kBorderHover), 1.2));
    p.setBrush(Argb(theme::kControl));
    p.drawEllipse(ring);
    if (checked_) {
        p.setPen(Qt::NoPen);
        p.setBrush(Argb(canvas.enabled ? theme::kAccent : theme::kTextDim));
        // With a side of 16 the ring is 15 wide, and 4 off each edge leaves a dot of 7.
        p.drawEllipse(ring.adjusted(4, 4, -4, -4));
    }
    canvas.DrawTitle(*this, canvas.rect.adjusted(side + 8, 0, 0, 0));
}

// ---- CSwitchButton -------------------------------------------------------------

CSwitchButton::CSwitchButton(MDialog& dialog, int id) : CCheckButton(dialog, id, kClassName) {}

void CSwitchButton::SetImages(std::u16string_view off, std::u16string_view on) {
    off_ = off;
    on_ = on;
    UpdateControl();
}

void CSwitchButton::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    // The picture follows the checked state alone and is stretched over the whole control; hover
    // and disabled do not alter it.
    const QPixmap image = detail::LoadSkin(checked_ ? on_ : off_);
    if (!image.isNull()) {
        p.drawPixmap(canvas.rect, image);
        return;
    }
    // The track is at most 22 high and twice as wide as high, unless the control is narrower.
    const int h = std::min(22, canvas.rect.height());
    const int w = std::min(canvas.rect.width(), h * 2);
    const QRectF track(canvas.rect.left() + 0.5, canvas.rect.center().y() - h / 2.0 + 0.5, w - 1,
                       h - 1);
    p.setPen(QPen(Argb(checked_ ? theme::kAccent : theme::kBorderHover), 1));
    p.setBrush(checked_ ? Alpha(Argb(theme::kAccent), canvas.enabled ? 255 : 110)
                        : Argb(theme::kControl));
    p.drawRoundedRect(track, h / 2.0, h / 2.0);
    const qreal knob = h - 6;
    // In a control 60 by 30 at left 0, the track spans 0.5 to 43.5 and the knob is 16 wide, so it
    // sits at 3.5 when off and at 24.5 when on.
    const qreal x = checked_ ? track.right() - knob - 3 : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(checked_ ? QColor(Qt::white) : Argb(theme::kText));
    p.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
}

// ---- CColorButton -----------------------------------------------------------

CColorButton::CColorButton(MDialog& dialog, int id, std::u16string_view className)
    : MButton(dialog, id, className) {}

void CColorButton::SetColor(uint32_t argb) {
    color_ = argb;
    UpdateControl();
}

std::u16string CColorButton::AccessibleValue() const {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string text = u"#";
    // Six digits from the highest colour bits down; the alpha byte is left out. 0xFF3A7BD5 reads
    // as #3A7BD5.
    for (int shift = 20; shift >= 0; shift -= 4)
        text += kDigits[(color_ >> shift) & 0xF];
    return text;
}

void CColorButton::Paint(detail::Canvas& canvas) {
    QPainter& p = canvas.painter;
    const QRectF r = QRectF(canvas.rect).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(canvas.hover ? QColor(Qt::white) : Argb(theme::kBorderHover), 1.5));
    p.setBrush(Argb(color_));
    p.drawRoundedRect(r, 4, 4);
}

} // namespace Tessel
