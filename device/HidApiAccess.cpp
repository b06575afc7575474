#include "device/HidApiAccess.h"

#include "device/HidTrace.h"
#include "platform/Clock.h"

#include <hidapi/hidapi.h>

#include <mutex>

namespace tq {

namespace {

// hid_init and hid_exit are process-wide; count the users.
std::mutex gInitMutex;
int gUsers = 0;
bool gInitOk = false;

// hidapi keeps one process-wide error text that enumeration and opening
// both replace; the window thread may enumerate while the worker refreshes,
// so those calls take turns.
std::mutex gGlobalCallMutex;

hid_device* Raw(HidHandle handle) {
    return reinterpret_cast<hid_device*>(handle);
}

constexpr size_t kStringChars = 512;

// hidapi's wide strings are UTF-32 on Linux (UTF-16 elsewhere).
std::u16string FromWide(const wchar_t* text) {
    std::u16string out;
    for (; *text != L'\0'; ++text) {
        auto c = static_cast<char32_t>(*text);
        if constexpr (sizeof(wchar_t) == 2) {
            out.push_back(static_cast<char16_t>(c));
        } else if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

template <typename Reader> std::u16string ReadString(HidHandle handle, Reader reader) {
    if (handle == nullptr) {
        return {};
    }
    wchar_t buffer[kStringChars] = {};
    if (reader(Raw(handle), buffer, kStringChars) != 0) {
        return {};
    }
    buffer[kStringChars - 1] = L'\0';
    return FromWide(buffer);
}

} // namespace

HidApiAccess::HidApiAccess() {
    std::lock_guard lock(gInitMutex);
    if (gUsers++ == 0) {
        gInitOk = hid_init() == 0;
    }
    initialised_ = gInitOk;
}

HidApiAccess::~HidApiAccess() {
    std::lock_guard lock(gInitMutex);
    if (--gUsers == 0 && gInitOk) {
        hid_exit();
        gInitOk = false;
    }
}

std::vector<HidDeviceEntry> HidApiAccess::Enumerate() {
    std::vector<HidDeviceEntry> out;
    if (!initialised_) {
        return out;
    }
    std::lock_guard lock(gGlobalCallMutex);
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
        HidDeviceEntry e;
        e.path = d->path != nullptr ? d->path : "";
        e.vendor_id = d->vendor_id;
        e.product_id = d->product_id;
        e.release_number = d->release_number;
        e.usage_page = d->usage_page;
        e.usage = d->usage;
        e.bus_type = static_cast<HidBusType>(d->bus_type);
        out.push_back(std::move(e));
    }
    hid_free_enumeration(list);
    return out;
}

HidHandle HidApiAccess::Open(const std::string& path) {
    if (!initialised_) {
        return nullptr;
    }
    std::lock_guard lock(gGlobalCallMutex);
    return reinterpret_cast<HidHandle>(hid_open_path(path.c_str()));
}

void HidApiAccess::Close(HidHandle handle) {
    if (handle != nullptr) {
        hid_close(Raw(handle));
    }
}

int HidApiAccess::Write(HidHandle handle, std::span<const uint8_t> data) {
    return handle == nullptr ? -1 : hid_write(Raw(handle), data.data(), data.size());
}

int HidApiAccess::ReadTimeout(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    return handle == nullptr ? -1
                             : hid_read_timeout(Raw(handle), data.data(), data.size(), timeoutMs);
}

int HidApiAccess::SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) {
    return handle == nullptr ? -1 : hid_send_feature_report(Raw(handle), data.data(), data.size());
}

int HidApiAccess::GetFeatureReport(HidHandle handle, std::span<uint8_t> data) {
    return handle == nullptr ? -1 : hid_get_feature_report(Raw(handle), data.data(), data.size());
}

std::u16string HidApiAccess::ProductString(HidHandle handle) {
    return ReadString(handle, hid_get_product_string);
}

std::u16string HidApiAccess::ManufacturerString(HidHandle handle) {
    return ReadString(handle, hid_get_manufacturer_string);
}

std::shared_ptr<HidAccess> CreateSystemHidAccess() {
    return WithHidTraceFromEnvironment(std::make_shared<HidApiAccess>(), SystemClock::Instance());
}

} // namespace tq
