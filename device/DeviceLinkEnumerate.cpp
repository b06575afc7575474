// Enumerate and the receiver link query: how DeviceLink fills its list.
#include "device/DeviceLink.h"

#include "platform/Text.h"

#include <algorithm>

namespace tq {

namespace {

// The HID-over-GATT path test, and on Linux the bus the interface sits on
// (a hidraw path carries no service text).
bool IsBluetooth(const HidDeviceEntry& e) {
    const std::u16string upper = ToUpperAscii(FromUtf8(e.path));
    const bool gatt = upper.find(kHidOverGattService) != std::u16string::npos &&
                      upper.find(u"KBD") != std::u16string::npos;
    return gatt || e.bus_type == HidBusType::Bluetooth;
}

} // namespace

bool DeviceLink::HoldsPath(const std::string& path) const {
    return std::any_of(records_.begin(), records_.end(),
                       [&](const auto& r) { return r.handle != nullptr && r.path == path; });
}

void DeviceLink::AddRecord(const HidDeviceEntry& entry, HidHandle handle, int32_t mode) {
    HidDeviceRecord r;
    r.index = static_cast<int32_t>(records_.size());
    r.vendor_id = entry.vendor_id;
    r.product_id = entry.product_id;
    r.path = entry.path;
    r.handle = handle;
    if (handle != nullptr) {
        r.product = hid_->ProductString(handle);
        r.manufacturer = hid_->ManufacturerString(handle);
    }
    r.release_number = entry.release_number;
    r.dev_type = static_cast<uint32_t>(TypeOf(entry.vendor_id, entry.product_id));
    r.dev_mode = mode;
    r.connected = 1;
    records_.push_back(std::move(r));
}

void DeviceLink::Enumerate() {
    std::lock_guard lock(mutex_);
    for (const HidDeviceEntry& entry : hid_->Enumerate()) {
        if (!IsAdmitted(entry.vendor_id, entry.product_id)) {
            continue;
        }
        // hidraw lists one entry per collection under one path: one
        // Bluetooth record per path is enough.
        if (IsBluetooth(entry) &&
            std::none_of(records_.begin(), records_.end(), [&](const auto& r) {
                return r.dev_mode == kModeBluetooth && r.handle == nullptr && r.path == entry.path;
            })) {
            AddRecord(entry, nullptr, kModeBluetooth);
        }
        const bool config = IsConfigurationCollection(entry);
        const bool receiver = IsReceiverCollection(entry);
        // Other collections would be opened only to be closed again; and a
        // path whose handle a record already holds is not opened twice.
        if ((!config && !receiver) || HoldsPath(entry.path)) {
            continue;
        }
        HidHandle handle = hid_->Open(entry.path);
        if (handle == nullptr) {
            foundUnopened_ = true;
            continue;
        }
        AddRecord(entry, handle, ModeOf(entry.vendor_id, entry.product_id));
        HidDeviceRecord& record = records_.back();
        if (receiver && record.dev_mode != kModeWired) {
            record.connected = ReceiverLinkQuery(record);
        }
    }
    Publish();
}

// Drops one waiting report, writes the query, and reads the answer: after
// 16 ms within 200 ms, or after 200 ms more within 100 ms.
bool DeviceLink::LinkExchange(HidHandle handle, std::array<uint8_t, 65>& report) {
    std::array<uint8_t, 65> in{};
    (void)hid_->ReadTimeout(handle, in, 100);
    if (hid_->Write(handle, report) <= 0) {
        return false;
    }
    clock_.SleepMs(16);
    int n = hid_->ReadTimeout(handle, in, 200);
    if (n <= 0) {
        clock_.SleepMs(200);
        n = hid_->ReadTimeout(handle, in, 100);
    }
    if (n != 64) {
        return false;
    }
    std::copy_n(in.begin(), 64, report.begin() + 1);
    return true;
}

int32_t DeviceLink::ReceiverLinkQuery(const HidDeviceRecord& record) {
    if (record.dev_mode == kModeWired) {
        return 1;
    }
    std::lock_guard lock(mutex_);
    std::array<uint8_t, 65> report{}; // report[1 + n] is P[n], then A[n]
    bool answered = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            clock_.SleepMs(100);
        }
        report.fill(0);
        std::copy(Protocol::kLinkQuery.begin(), Protocol::kLinkQuery.end(), report.begin() + 1);
        unsigned sum = 0;
        for (size_t i = 1; i < 64; ++i) {
            sum += report[i];
        }
        report[64] = static_cast<uint8_t>(Protocol::kLinkSum - sum);
        answered = LinkExchange(record.handle, report);
        if (report[1 + Protocol::kLinkAnswerCodeByte] == Protocol::kLinkAnswerCode) {
            break;
        }
    }
    if (answered && report[1 + Protocol::kLinkAnswerCodeByte] == Protocol::kLinkAnswerCode) {
        return (report[1 + Protocol::kLinkStateByte] & Protocol::kLinkedBit) != 0 ? 1 : 0;
    }
    return record.connected;
}

} // namespace tq
