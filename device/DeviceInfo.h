// One record of the device catalogue (config.xml). The same record serves for
// a mouse entry (mode fields at their defaults) and for one of its connection
// modes (mouse fields copied in).
#pragma once

#include <cstdint>
#include <string>

namespace tq {

struct DeviceInfo {
    // From the mouse element.
    std::u16string name;        // model name; kept, not used further
    int32_t dev_type = 0;       // catalogue device type
    std::u16string device_attr; // names the database: db/<device_attr>_data_kvp.db
    // From the mode element.
    int32_t dev_mode = 0; // 0 wired, 1 and 3 through a receiver, 2 Bluetooth
    int32_t vendor_id = 0;
    int32_t product_id = 0;
    std::u16string desc;          // kept, not used further
    std::u16string hid_interface; // upper-case text contained in the device path

    bool operator==(const DeviceInfo&) const = default;
};

} // namespace tq
