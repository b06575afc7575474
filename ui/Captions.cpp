#include "ui/Captions.h"

#include "ui/MControl.h"

namespace Tessel {

void ApplyCaptions(MDialog& dialog, std::span<const TextCaption> captions,
                   const std::function<std::u16string(int)>& text) {
    for (const TextCaption& caption : captions) {
        MControl* control = dialog.GetControl(caption.control);
        if (control == nullptr)
            continue;
        if (caption.tooltip)
            control->SetTooltip(text(caption.textId));
        else if (auto* titled = dynamic_cast<MControlFont*>(control))
            titled->SetTitle(text(caption.textId));
    }
}

} // namespace Tessel
