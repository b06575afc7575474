#include "ui/CIconButton.h"

#include "ui/detail/ButtonFace.h"
#include "ui/detail/Canvas.h"
#include "ui/detail/Skin.h"
#include "ui/detail/Theme.h"

namespace Tessel {

CIconButton::CIconButton(MDialog& dialog, int id) : MButton(dialog, id, kClassName) {}

void CIconButton::SetIcon(std::u16string_view file) {
    icon_ = file;
    UpdateControl();
}

void CIconButton::Paint(detail::Canvas& canvas) {
    const int state = VisualState(canvas);
    if (!detail::DrawSkinState(canvas.painter, canvas.rect, detail::LoadSkin(image_), states_,
                               state))
        detail::DrawButtonFace(canvas, state);
    const int side = canvas.rect.height() - 14;
    const QRect iconRect(canvas.rect.left() + 12, canvas.rect.top() + 7, side, side);
    const QPixmap icon = detail::LoadSkin(icon_);
    if (!icon.isNull())
        canvas.painter.drawPixmap(iconRect, icon);
    else
        detail::DrawArt(canvas.painter, iconRect, icon_,
                        detail::Argb(state == 3 ? detail::theme::kTextDim : GetTextColor()));
    canvas.DrawTitle(*this, canvas.rect.adjusted(side + 16, 0, -8, 0));
}

} // namespace Tessel
