// The base for kinds that pages add themselves (DPI controls, the mouse
// picture with its buttons, macro and record lists, the emoji grid). Until a
// page registers its own class for such a name, the name makes a plain
// instance of this base: placed, shown and hidden, drawing nothing.
#pragma once
#include "ui/MControl.h"
#include <functional>
#include <memory>
#include <string_view>

namespace Tessel {

class MCustomControl : public MControl {
public:
    MCustomControl(MDialog& dialog, int id, std::u16string_view className)
        : MControl(dialog, id, className) {}
    using MControl::Notify;
};

using ControlFactory = std::function<std::unique_ptr<MControl>(MDialog&, int id)>;

// Makes CreateControl build className with factory (replacing the plain
// base or an earlier factory). Call before the dialogs are created.
void RegisterControlKind(std::u16string_view className, ControlFactory factory);

} // namespace Tessel
