// A captioned, checkable choice of a group (the report-rate row): checking
// one clears the others of its group; highlighted while checked.
#pragma once
#include "ui/ButtonControls.h"

namespace Tessel {

class ColorButtonEx : public CRadioButton {
public:
    static constexpr std::u16string_view kClassName = u"ColorButtonEx";
    ColorButtonEx(MDialog& dialog, int id);
    void Paint(detail::Canvas& canvas) override;
};

} // namespace Tessel
