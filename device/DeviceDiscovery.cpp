#include "device/DeviceDiscovery.h"

#include "platform/Text.h"

#include <algorithm>
#include <optional>

namespace tq {

namespace {

bool Contains(std::u16string_view text, std::u16string_view part) {
    return text.find(part) != std::u16string_view::npos;
}

// On Linux the HID device a hidraw node sits below, named
// bus:vendor:product.instance ("0005:1209:000D.0005" in
// "/SYS/.../0005:1209:000D.0005/HIDRAW/HIDRAW4"); empty for other paths.
std::u16string_view HidDeviceName(std::u16string_view upper) {
    const size_t end = upper.rfind(u"/HIDRAW/");
    if (end == std::u16string_view::npos) {
        return {};
    }
    const size_t slash = upper.rfind(u'/', end == 0 ? 0 : end - 1);
    const size_t begin = slash == std::u16string_view::npos || slash >= end ? 0 : slash + 1;
    return upper.substr(begin, end - begin);
}

// A Bluetooth interface path: the HID-over-GATT service with its keyboard
// collection where the system names it so; on Linux, where the path carries
// no service text, a HID device on bus 0005.
bool IsBluetoothPath(std::u16string_view upper) {
    return (Contains(upper, kHidOverGattService) && Contains(upper, u"KBD")) ||
           HidDeviceName(upper).starts_with(u"0005:");
}

bool IsListed(DeviceLink& link, const DeviceInfo& mode) {
    return link.Find(mode.vendor_id, mode.product_id, mode.dev_mode) >= 0;
}

DeviceTask MatchArrival(std::u16string_view upper, const DeviceChangeEvent& event,
                        const DeviceChangeContext& context) {
    // The collections are looked up once, and only when a mode needs them.
    std::optional<bool> mouseInterface;
    for (const DeviceInfo& mode : context.activeModes) {
        if (IsBluetoothPath(upper) && Contains(upper, mode.hid_interface)) {
            return DeviceTask::DeviceArrived;
        }
        if (IsListed(context.link, mode)) {
            continue;
        }
        if (!mouseInterface) {
            mouseInterface = IsMouseInterface(context.hid, event.node);
        }
        if (*mouseInterface) {
            return DeviceTask::DeviceArrived;
        }
    }
    return DeviceTask::None;
}

DeviceTask MatchRemoval(std::u16string_view upper, const DeviceChangeContext& context) {
    for (const DeviceInfo& mode : context.activeModes) {
        if (IsBluetoothPath(upper)) {
            if (Contains(upper, mode.hid_interface)) {
                return DeviceTask::DeviceRemoved;
            }
            continue;
        }
        if (Contains(upper, mode.hid_interface) && IsListed(context.link, mode)) {
            return DeviceTask::DeviceRemoved;
        }
    }
    return DeviceTask::None;
}

} // namespace

namespace {

bool IsMouseCollection(const HidDeviceEntry& e) {
    return IsConfigurationCollection(e) || IsReceiverCollection(e);
}

} // namespace

DeviceState RefreshDeviceState(const std::vector<DeviceInfo>& modeList, DeviceLink& link) {
    DeviceState state;
    std::vector<DeviceFilter> filters;
    for (const DeviceInfo& mode : modeList) {
        if (mode.dev_type != kActiveDeviceType) {
            continue;
        }
        filters.push_back(
            {mode.vendor_id, mode.product_id, std::u16string(), kActiveDeviceType, mode.dev_mode});
        state.activeModes.push_back(mode);
    }

    auto hold = link.Hold();
    link.Refresh(filters);
    std::vector<HidDeviceRecord> records;
    state.devicePresent = link.DevicesOfActiveType(records) && !records.empty();
    if (state.devicePresent) {
        state.connectionMode = link.ConnectionMode();
        state.deviceReady = state.connectionMode != -1;
    }
    state.mouseNotOpened = !state.devicePresent && link.FoundUnopened();
    return state;
}

DeviceTask HandleDeviceChange(const DeviceChangeEvent& event, const DeviceChangeContext& context) {
    const std::u16string upper = ToUpperAscii(event.path);
    if (event.kind == DeviceChange::Arrival) {
        return MatchArrival(upper, event, context);
    }
    if (!context.devicePresent) {
        return DeviceTask::None;
    }
    return MatchRemoval(upper, context);
}

bool IsMouseInterface(HidAccess& hid, const std::string& node) {
    if (node.empty()) {
        return false;
    }
    // The collections come from the enumeration (on Linux from the report
    // descriptor in sysfs), so the interface is not opened: the refresh
    // that follows opens it, and says so when it cannot.
    const std::vector<HidDeviceEntry> entries = hid.Enumerate();
    return std::any_of(entries.begin(), entries.end(), [&](const HidDeviceEntry& e) {
        return e.path == node && IsMouseCollection(e);
    });
}

} // namespace tq
