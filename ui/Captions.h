// Controls whose caption or tool tip is a text of the language files: a
// table per page or frame, re-titled on every language change.
#pragma once
#include "ui/MDialog.h"

#include <functional>
#include <span>
#include <string>

namespace Tessel {

struct TextCaption {
    int control;
    int textId;
    bool tooltip; // the text is the control's tool tip, not its title
};

// Sets each listed control's title or tool tip to text(textId); controls
// not built yet are passed over.
void ApplyCaptions(MDialog& dialog, std::span<const TextCaption> captions,
                   const std::function<std::u16string(int)>& text);

} // namespace Tessel
