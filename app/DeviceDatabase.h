// Which database file the window opens: the one of the stored device type's
// catalogue entry (its device_attr names the file).
#pragma once
#include "device/DeviceInfo.h"
#include "store/DataStore.h"
#include <vector>

namespace tq {

// Closes an open store and opens the file of the stored device type (the
// active type when the settings file reads 0); false when the open failed.
bool OpenStoreOfActiveType(DataStore& store, const std::vector<DeviceInfo>& mice);
// The same for a device type given.
bool OpenStoreOfType(DataStore& store, const std::vector<DeviceInfo>& mice, int32_t type);

// The database a factory reset empties: the device attribute of the
// catalogue's mouse of that device type, "Mouse" when no entry has it.
[[nodiscard]] std::u16string FactoryResetAttribute(const std::vector<DeviceInfo>& mice,
                                                   int32_t deviceType);

} // namespace tq
