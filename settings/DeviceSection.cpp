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
        // A divider line in the panel's border colour.
        panel->SetBkColor(0xFF22313E);
        panel->SetBorderColor(0xFF22313E);
        panel->SetRadius(0);
    }
    lock_.Build(container);
    reset_.Build(container);
    lock_.Route(routes_);
    reset_.Route(routes_);
}

// Beside the settings page's panels, which end at 400.
void DeviceSection::Layout(int right, int, float) {
    const int dx = std::max(0, (right - kDesignWidth) / 2);
    // The two rows sit in the lower part of the settings page's "About"
    // panel, under the versions they belong with; their own panel is then
    // only the line that sets them apart.
    if (MControl* panel = host_.Dialog().GetControl(perf::kDeviceSectionPanel))
        panel->SetRect({600 + dx, 337, 1040 + dx, 338});
    lock_.Layout(610 + dx, 344, 1030 + dx);
    reset_.Layout(610 + dx, 386, 1030 + dx);
}

bool DeviceSection::OnNotify(int id, int code, intptr_t param) {
    return routes_.Route(id, code, param);
}

void DeviceSection::ApplyLanguage() {
    lock_.ApplyLanguage();
    reset_.ApplyLanguage();
}

} // namespace tq
