/*
 * Keeps the list of found HID interfaces and picks the one that reports go to. A refresh swaps the
 * filters, closes the old handles, enumerates and then sets the opened flag; the report calls at
 * the end do nothing unless that flag is set and a selected record has a handle. The main mutex is
 * recursive because these methods call one another while holding it. Where the view mutex is
 * needed too, it is taken second, and no device call is made under it.
 */
#include "device/DeviceLink.h"

#include "device/HidApiAccess.h"
#include "device/HidTrace.h"

#include <algorithm>

namespace tq {

namespace {

// What Instance() is built on, when chosen before first use.
struct InstanceConfig {
    std::mutex mutex;
    std::shared_ptr<HidAccess> hid;
    // Set together with hid, so Instance() may dereference it after testing hid alone.
    Clock* clock = nullptr;
    bool created = false;
};

InstanceConfig& Config() {
    static InstanceConfig config;
    return config;
}

} // namespace

DeviceLink& DeviceLink::Instance() {
    // Destroyed at process exit: every handle closed, then hidapi's hid_exit.
    static const std::unique_ptr<DeviceLink> link = [] {
        InstanceConfig& config = Config();
        std::lock_guard lock(config.mutex);
        // Set under the mutex before the link is built, so a ConfigureInstance that comes later is
        // refused instead of being silently ignored.
        config.created = true;
        if (config.hid) {
            return std::make_unique<DeviceLink>(
                WithHidTraceFromEnvironment(std::move(config.hid), *config.clock), *config.clock);
        }
        return std::make_unique<DeviceLink>(CreateSystemHidAccess(), SystemClock::Instance());
    }();
    return *link;
}

bool DeviceLink::ConfigureInstance(std::shared_ptr<HidAccess> hid, Clock& clock) {
    InstanceConfig& config = Config();
    std::lock_guard lock(config.mutex);
    // A null hid leaves the default choice in place; a second call before first use replaces the
    // first.
    if (config.created || !hid) {
        return false;
    }
    config.hid = std::move(hid);
    config.clock = &clock;
    return true;
}

DeviceLink::DeviceLink(std::shared_ptr<HidAccess> hid, Clock& clock)
    : hid_(std::move(hid)), clock_(clock) {}

DeviceLink::~DeviceLink() {
    opened_ = true; // close every handle, whatever the flag says
    CloseAll();
}

std::unique_lock<std::recursive_mutex> DeviceLink::Hold() {
    return std::unique_lock(mutex_);
}

// ---- filters ------------------------------------------------------------------

void DeviceLink::ClearFilters() {
    std::lock_guard lock(mutex_);
    filters_.clear();
}

// Duplicates are not merged: FilterOf returns the first match, so for one vendor and product pair
// the filter added first decides type and mode.
void DeviceLink::AddFilter(int32_t vendorId, int32_t productId, std::u16string name,
                           int32_t devType, int32_t devMode) {
    std::lock_guard lock(mutex_);
    filters_.push_back({vendorId, productId, std::move(name), devType, devMode});
}

// Takes no lock itself. The pointer leads into filters_, so it holds only while the caller keeps
// mutex_ and the filters stay unchanged.
const DeviceFilter* DeviceLink::FilterOf(int32_t vendorId, int32_t productId) const {
    auto it = std::find_if(filters_.begin(), filters_.end(), [&](const DeviceFilter& f) {
        return f.vendor_id == vendorId && f.product_id == productId;
    });
    return it == filters_.end() ? nullptr : &*it;
}

bool DeviceLink::IsAdmitted(int32_t vendorId, int32_t productId) {
    std::lock_guard lock(mutex_);
    return FilterOf(vendorId, productId) != nullptr;
}

int32_t DeviceLink::TypeOf(int32_t vendorId, int32_t productId) {
    std::lock_guard lock(mutex_);
    const DeviceFilter* f = FilterOf(vendorId, productId);
    return f == nullptr ? 0 : f->dev_type;
}

// The 0 for an unknown pair equals kModeWired, so ask IsAdmitted first, as Enumerate does.
int32_t DeviceLink::ModeOf(int32_t vendorId, int32_t productId) {
    std::lock_guard lock(mutex_);
    const DeviceFilter* f = FilterOf(vendorId, productId);
    return f == nullptr ? 0 : f->dev_mode;
}

// ---- records ------------------------------------------------------------------

void DeviceLink::CloseAll() {
    std::lock_guard lock(mutex_);
    // Notifications kept from the handles closed here are older than the
    // read that follows a new enumeration: acting on them after it would
    // put stale values over fresh ones.
    notifications_.clear();
    unanswered_.clear(); // their answers go with the handles
    repeats_.fill(0);    // the next mouse may answer otherwise
    // With the flag clear, records and handles stay as they are. After a bare Enumerate,
    // SetOpened(true) is needed before this can release them.
    if (!opened_) {
        return;
    }
    opened_ = false;
    // The cached handle is one of those closed here; keeping it would leave
    // a dangling handle for the next caller.
    cachedHandle_ = nullptr;
    // Bluetooth records may carry no handle. HoldsPath keeps a path from being opened for two
    // records, so no handle is closed twice.
    for (auto& record : records_) {
        if (record.handle != nullptr) {
            hid_->Close(record.handle);
        }
    }
    records_.clear();
    // Enumerate only sets this flag, so it has to be reset here.
    foundUnopened_ = false;
    Publish();
}

// During a refresh, Find and ConnectionMode go on answering from the previous list, never from an
// empty or partial one.
void DeviceLink::Publish() {
    if (refreshing_) {
        return; // the refresh publishes the finished list once
    }
    std::lock_guard view(viewMutex_);
    view_ = records_;
    viewType_ = activeType_;
}

// True with an empty result is possible: records exist, but none has the active type. On false,
// out keeps its old content.
bool DeviceLink::DevicesOfActiveType(std::vector<HidDeviceRecord>& out) {
    std::lock_guard lock(mutex_);
    if (records_.empty()) {
        return false;
    }
    out.clear();
    for (const auto& record : records_) {
        if (activeType_ == 0 || record.dev_type == static_cast<uint32_t>(activeType_)) {
            out.push_back(record);
        }
    }
    return true;
}

bool DeviceLink::FoundUnopened() {
    std::lock_guard lock(mutex_);
    return foundUnopened_;
}

size_t DeviceLink::RecordCount() {
    std::lock_guard lock(mutex_);
    return records_.size();
}

// Type 0 is no wildcard here. With an unlinked mode 1 receiver and a linked mode 3 one, the mode 3
// record is returned; with two mode 1 receivers of which only the second is linked, and nothing
// else, the result is nullptr. The pointer leads into records.
const HidDeviceRecord* SelectRecord(const std::vector<HidDeviceRecord>& records,
                                    int32_t activeType) {
    auto first = [&](int32_t mode) -> const HidDeviceRecord* {
        for (const auto& r : records) {
            if (r.dev_type == static_cast<uint32_t>(activeType) && r.dev_mode == mode) {
                return &r;
            }
        }
        return nullptr;
    };
    for (int32_t mode : {kModeWired, kModeBluetooth}) {
        if (const HidDeviceRecord* r = first(mode)) {
            return r;
        }
    }
    // Only the first receiver of each mode is considered.
    for (int32_t mode : {kModeReceiver, kModeReceiver2}) {
        const HidDeviceRecord* r = first(mode);
        if (r != nullptr && r->connected == 1) {
            return r;
        }
    }
    return nullptr;
}

int32_t DeviceLink::ConnectionMode() {
    std::lock_guard view(viewMutex_);
    const HidDeviceRecord* r = view_.empty() ? nullptr : SelectRecord(view_, viewType_);
    return r == nullptr ? -1 : r->dev_mode;
}

// The handle may be closed as soon as the lock is released, so a caller using it directly should
// keep Hold() around both steps.
HidHandle DeviceLink::ActiveHandle() {
    std::lock_guard lock(mutex_);
    if (cachedHandle_ == nullptr) {
        // A selected record without a handle leaves the cache null, and the next call selects
        // again.
        const HidDeviceRecord* r = SelectRecord(records_, activeType_);
        cachedHandle_ = r == nullptr ? nullptr : r->handle;
    }
    return cachedHandle_;
}

void DeviceLink::ClearCachedHandle() {
    std::lock_guard lock(mutex_);
    cachedHandle_ = nullptr;
}

// The index counts within the published list, across all device types, and goes stale with the
// next refresh.
int32_t DeviceLink::Find(int32_t vendorId, int32_t productId, int32_t devMode) {
    std::lock_guard view(viewMutex_);
    for (size_t i = 0; i < view_.size(); ++i) {
        const auto& r = view_[i];
        if (r.vendor_id == vendorId && r.product_id == productId && r.dev_mode == devMode) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool DeviceLink::Opened() {
    std::lock_guard lock(mutex_);
    return opened_;
}

// Changes the flag only; no handle is opened or closed.
void DeviceLink::SetOpened(bool opened) {
    std::lock_guard lock(mutex_);
    opened_ = opened;
}

int32_t DeviceLink::ActiveType() {
    std::lock_guard lock(mutex_);
    return activeType_;
}

void DeviceLink::SetActiveType(int32_t type) {
    std::lock_guard lock(mutex_);
    activeType_ = type;
    // ConnectionMode selects by the published type, so the view must follow at once.
    Publish();
}

void DeviceLink::Refresh(const std::vector<DeviceFilter>& filters) {
    std::lock_guard lock(mutex_);
    filters_ = filters;
    cachedHandle_ = nullptr;
    // Must precede CloseAll, whose own Publish would otherwise show an empty list. opened_ still
    // has its old value here, which CloseAll needs to decide whether there are handles to close.
    refreshing_ = true;
    CloseAll();
    Enumerate();
    opened_ = true;
    // Cleared before Publish, which would otherwise return without copying.
    refreshing_ = false;
    Publish();
}

// ---- reports on the active handle ---------------------------------------------

int DeviceLink::ReadInput(std::span<uint8_t> data, int timeoutMs) {
    std::lock_guard lock(mutex_);
    // The lock is held through the read, so other locking calls wait until it ends, by a report,
    // the time-out or WakeReads.
    HidHandle h = opened_ ? ActiveHandle() : nullptr;
    const int got = h == nullptr ? 0 : hid_->ReadTimeoutWakeable(h, data, timeoutMs);
    // An exchange's late answer may arrive here. Crossing it off spares the next similar request
    // the wait for it; the caller still gets the report.
    if (got > 0)
        (void)TakeLateAnswer(data.first(static_cast<size_t>(got)), nullptr);
    return got;
}

int DeviceLink::SendFeature(std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    // ActiveHandle locks again on the same thread; keeping the outer lock stops a refresh from
    // closing the handle during the transfer.
    HidHandle h = opened_ ? ActiveHandle() : nullptr;
    return h == nullptr ? -1 : hid_->SendFeatureReport(h, data);
}

int DeviceLink::GetFeature(std::span<uint8_t> data) {
    std::lock_guard lock(mutex_);
    HidHandle h = opened_ ? ActiveHandle() : nullptr;
    return h == nullptr ? -1 : hid_->GetFeatureReport(h, data);
}

} // namespace tq
