#include "settings/DeviceSection.h"

#include "settings/FactoryReset.h"
#include "settings/LeftButtonLock.h"
#include "settings/PerformanceIds.h"
#include "ui/MDialog.h"
#include "ui/TextControls.h"
#include <algorithm>

namespace tq {

using namespace Tessel;

namespace {
constexpr int kDesignWidth = 1121;
} // namespace

DeviceSection::DeviceSection(PageHost& host, LeftButtonLock& lock, FactoryReset& reset)
    : host_(host), lock_(lock), reset_(reset) {}

void DeviceSection::Build(MControl& container) {
    if (auto* panel =
            host_.Dialog().Create<CRoundArea>(perf::kDeviceSectionPanel, {}, {}, &container)) {
        panel->SetBkColor(0xE60F161E);
        panel->SetBorderColor(0xFF22313E);
        panel->SetRadius(12);
    }
    lock_.Build(container);
    reset_.Build(container);
}

// Beside the settings page's panels, which end at 400.
void DeviceSection::Layout(int right, int, float) {
    const int dx = std::max(0, (right - kDesignWidth) / 2);
    if (MControl* panel = host_.Dialog().GetControl(perf::kDeviceSectionPanel))
        panel->SetRect({580 + dx, 420, 1060 + dx, 560});
    lock_.Layout(610 + dx, 440, 1030 + dx);
    reset_.Layout(610 + dx, 500, 1030 + dx);
}

bool DeviceSection::OnNotify(int id, int code, intptr_t) {
    return lock_.OnNotify(id, code) || reset_.OnNotify(id, code);
}

void DeviceSection::ApplyLanguage() {
    lock_.ApplyLanguage();
    reset_.ApplyLanguage();
}

} // namespace tq
