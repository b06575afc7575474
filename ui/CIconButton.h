// A button with an icon before its caption (the record button, whose icon
// and caption change with the recording state).
#pragma once
#include "ui/ButtonControls.h"
#include <string>
#include <string_view>

namespace Tessel {

class CIconButton : public MButton {
public:
    static constexpr std::u16string_view kClassName = u"CIconButton";
    CIconButton(MDialog& dialog, int id);
    void SetIcon(std::u16string_view file);
    const std::u16string& GetIcon() const { return icon_; }
    void Paint(detail::Canvas& canvas) override;

private:
    std::u16string icon_;
};

} // namespace Tessel
