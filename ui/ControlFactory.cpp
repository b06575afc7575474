// Control kinds by class name: the toolkit's own kinds and the kinds pages
// register.
#include "ui/ButtonControls.h"
#include "ui/CIconButton.h"
#include "ui/CRecordList.h"
#include "ui/ColorButtonEx.h"
#include "ui/CompositeControls.h"
#include "ui/CustomControl.h"
#include "ui/DPIControl.h"
#include "ui/DPISlider.h"
#include "ui/EmojiControl.h"
#include "ui/MDialog.h"
#include "ui/MacroList.h"
#include "ui/MouseCtrl.h"
#include "ui/PaletteBar.h"
#include "ui/TextControls.h"
#include "ui/ValueControls.h"
#include <map>
#include <mutex>

namespace Tessel {
namespace {

// Wraps T's constructor as a factory. T needs a constructor taking the dialog and the id and must
// derive from MControl, since the result converts to the base pointer.
template <class T> ControlFactory Kind() {
    return [](MDialog& dialog, int id) { return std::make_unique<T>(dialog, id); };
}

// The mutex guards kinds. The transparent comparison lets MakeControl look up a string view
// without building a string first.
struct Registry {
    std::mutex mutex;
    std::map<std::u16string, ControlFactory, std::less<>> kinds;

    // Runs while the static in Kinds() is built, before another thread can reach the map, so it
    // takes no lock.
    Registry() {
        kinds.emplace(MText::kClassName, Kind<MText>());
        kinds.emplace(MPicture::kClassName, Kind<MPicture>());
        kinds.emplace(CGifPicture::kClassName, Kind<CGifPicture>());
        kinds.emplace(CArea::kClassName, Kind<CArea>());
        kinds.emplace(CRoundArea::kClassName, Kind<CRoundArea>());
        kinds.emplace(MButton::kClassName, Kind<MButton>());
        kinds.emplace(CImageButton::kClassName, Kind<CImageButton>());
        kinds.emplace(CTextButton::kClassName, Kind<CTextButton>());
        kinds.emplace(CIconButton::kClassName, Kind<CIconButton>());
        kinds.emplace(CHelpButton::kClassName, Kind<CHelpButton>());
        kinds.emplace(CCheckButton::kClassName, Kind<CCheckButton>());
        kinds.emplace(CRadioButton::kClassName, Kind<CRadioButton>());
        kinds.emplace(CSwitchButton::kClassName, Kind<CSwitchButton>());
        kinds.emplace(CColorButton::kClassName, Kind<CColorButton>());
        kinds.emplace(ColorButtonEx::kClassName, Kind<ColorButtonEx>());
        kinds.emplace(MComboBox::kClassName, Kind<MComboBox>());
        kinds.emplace(MSlider::kClassName, Kind<MSlider>());
        kinds.emplace(DPISlider::kClassName, Kind<DPISlider>());
        kinds.emplace(DPIControl::kClassName, Kind<DPIControl>());
        kinds.emplace(PaletteBar::kClassName, Kind<PaletteBar>());
        kinds.emplace(MEdit::kClassName, Kind<MEdit>());
        kinds.emplace(NumberEdit::kClassName, Kind<NumberEdit>());
        kinds.emplace(NumberEdit2::kClassName, Kind<NumberEdit2>());
        kinds.emplace(MTabCtrl::kClassName, Kind<MTabCtrl>());
        kinds.emplace(MTabLayout::kClassName, Kind<MTabLayout>());
        kinds.emplace(BatteryCtrl::kClassName, Kind<BatteryCtrl>());
        kinds.emplace(CDeviceState::kClassName, Kind<CDeviceState>());
        kinds.emplace(MouseCtrl::kClassName, Kind<MouseCtrl>());
        kinds.emplace(EmojiControl::kClassName, Kind<EmojiControl>());
        kinds.emplace(MacroList::kClassName, Kind<MacroList>());
        kinds.emplace(CRecordList::kClassName, Kind<CRecordList>());
    }
};

// Built at the first call, so a registration made during static initialisation still finds a
// finished map with the toolkit's kinds in it.
Registry& Kinds() {
    static Registry registry;
    return registry;
}

} // namespace

void RegisterControlKind(std::u16string_view className, ControlFactory factory) {
    Registry& registry = Kinds();
    std::lock_guard lock(registry.mutex);
    // Overwrites an entry of the same name, where emplace would keep the old one. Controls already
    // made are not touched.
    registry.kinds.insert_or_assign(std::u16string(className), std::move(factory));
}

// Gives a pointer to a control the dialog owns, or null when the name is unknown or the factory's
// result is null or carries another id.
MControl* MDialog::MakeControl(std::u16string_view className, int id) {
    ControlFactory factory;
    {
        Registry& registry = Kinds();
        std::lock_guard lock(registry.mutex);
        auto it = registry.kinds.find(className);
        if (it == registry.kinds.end())
            return nullptr;
        // The factory is copied and the lock released before it is called. A control whose
        // constructor registers a kind or creates further controls would otherwise lock the same
        // mutex twice.
        factory = it->second;
    }
    std::unique_ptr<MControl> control = factory(*this, id);
    if (control == nullptr || control->GetID() != id)
        return nullptr;
    controls_.push_back(std::move(control));
    // The pointer stays good when controls_ grows, because growing moves the unique_ptr and not
    // the control.
    return controls_.back().get();
}

} // namespace Tessel
