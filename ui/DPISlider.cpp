#include "ui/DPISlider.h"

namespace Tessel {

DPISlider::DPISlider(MDialog& dialog, int id) : MSlider(dialog, id, kClassName) {
    SetRange(0, kTrackEnd);
}

void DPISlider::DragTo(int position) {
    if (!IsEnabled())
        return;
    SetPos(position);
    Notify(kNotifyTextChanging, GetPos());
    Notify(kNotifyClick, GetPos());
}

} // namespace Tessel
