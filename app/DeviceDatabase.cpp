#include "app/DeviceDatabase.h"

#include "device/DeviceDiscovery.h"
#include "platform/AppSettings.h"
#include "platform/Folders.h"

namespace tq {

bool OpenStoreOfActiveType(DataStore& store, const std::vector<DeviceInfo>& mice) {
    // The start-up stored the active type; a settings file that could not be
    // written reads 0, and the database is still the one of the active type then.
    const int32_t type = AppSettings().ReadDeviceType();
    return OpenStoreOfType(store, mice, type != 0 ? type : kActiveDeviceType);
}

bool OpenStoreOfType(DataStore& store, const std::vector<DeviceInfo>& mice, int32_t type) {
    const DeviceInfo* mouse = nullptr;
    for (const DeviceInfo& record : mice)
        if (record.dev_type == type) {
            mouse = &record;
            break;
        }
    if (store.IsOpened())
        (void)store.CloseStore();
    return store.OpenStore(DataFolder(), mouse != nullptr ? mouse->device_attr : u"");
}

std::u16string FactoryResetAttribute(const std::vector<DeviceInfo>& mice, int32_t deviceType) {
    for (const DeviceInfo& mouse : mice)
        if (mouse.dev_type == deviceType)
            return mouse.device_attr;
    return u"Mouse";
}

} // namespace tq
