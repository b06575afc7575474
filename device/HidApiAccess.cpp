/*
 * Carries HID traffic over hidapi, whose process-wide set-up is shared: the first instance calls
 * hid_init, the last one hid_exit. Open yields the hidapi handle and tries for a second,
 * non-blocking descriptor on the same path, kept in watch_ under watchMutex_. ReadTimeoutWakeable
 * sleeps on that descriptor together with wakeFd_ and falls back to SlicedRead when either is
 * absent. WakeReads ends such a wait early with 0, the same result as a time-out.
 */
#include "device/HidApiAccess.h"

#include "device/HidTrace.h"
#include "platform/Clock.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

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
// The fallback wakeable read checks for a wake this often.
constexpr int kReadSliceMs = 20;
// After the second descriptor saw a report, the handle gets this long to
// show it too.
constexpr int kReportFollowMs = 10;

using Steady = std::chrono::steady_clock;

int MsUntil(Steady::time_point deadline) {
    // Whole milliseconds, rounded down, so 0.9 ms left counts as expired. A passed deadline must
    // give 0, not a negative number, which poll() would take as no time limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// Reports the handle has read already are still waiting on the second
// descriptor: drop them so that poll() wakes only for new ones.
void Drain(int fd) {
    // Ends when read() finds nothing more and fails, which relies on the O_NONBLOCK set in Open;
    // on a blocking descriptor this loop would hang.
    uint8_t scratch[256];
    while (::read(fd, scratch, sizeof scratch) > 0) {
    }
}

// hidapi's wide strings are UTF-32 on Linux (UTF-16 elsewhere).
std::u16string FromWide(const wchar_t* text) {
    std::u16string out;
    for (; *text != L'\0'; ++text) {
        auto c = static_cast<char32_t>(*text);
        if constexpr (sizeof(wchar_t) == 2) {
            out.push_back(static_cast<char16_t>(c));
        } else if (c >= 0x10000 && c <= 0x10FFFF) {
            // A surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and lower
            // ten bits 0x200 give DE00.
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
    // A string that fills the buffer may come back without a terminator, and FromWide stops only
    // at one.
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
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HidApiAccess::~HidApiAccess() {
    std::lock_guard lock(gInitMutex);
    if (--gUsers == 0 && gInitOk) {
        hid_exit();
        gInitOk = false;
    }
    for (const auto& [handle, fd] : watch_)
        ::close(fd);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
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
    HidHandle handle = nullptr;
    {
        std::lock_guard lock(gGlobalCallMutex);
        handle = reinterpret_cast<HidHandle>(hid_open_path(path.c_str()));
    }
    if (handle != nullptr) {
        // Failure here is tolerated: the handle stays usable, and having no entry in watch_ sends
        // its wakeable reads to SlicedRead.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            std::lock_guard lock(watchMutex_);
            watch_[handle] = fd;
        }
    }
    return handle;
}

void HidApiAccess::Close(HidHandle handle) {
    if (handle == nullptr) {
        return;
    }
    {
        // The entry goes before hid_close: once the handle is freed, another thread's Open could
        // receive the same pointer value, and the erase would then hit the new entry.
        std::lock_guard lock(watchMutex_);
        if (auto it = watch_.find(handle); it != watch_.end()) {
            ::close(it->second);
            watch_.erase(it);
        }
    }
    hid_close(Raw(handle));
}

// The number is used after the lock is released, so the handle must not be closed while a read on
// it is running.
int HidApiAccess::WatchOf(HidHandle handle) {
    std::lock_guard lock(watchMutex_);
    const auto it = watch_.find(handle);
    return it == watch_.end() ? -1 : it->second;
}

void HidApiAccess::WakeReads() {
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
    }
}

bool HidApiAccess::TakeWake() {
    uint64_t count = 0;
    // Reading an eventfd resets its count to zero, so several WakeReads calls made before this
    // point end one read, not several. A wake sent while nobody reads stays pending for a later
    // one.
    return wakeFd_ >= 0 && ::read(wakeFd_, &count, sizeof count) == sizeof count;
}

int HidApiAccess::SlicedRead(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    const auto deadline = Steady::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        if (TakeWake())
            return 0;
        // A 50 ms time-out is spent in slices of 20, 20 and at most 10 ms, so a wake is noticed
        // within about one slice. Without an eventfd TakeWake is always false and the full time
        // runs.
        const int slice = std::min(MsUntil(deadline), kReadSliceMs);
        const int n = hid_read_timeout(Raw(handle), data.data(), data.size(), slice);
        if (n != 0 || MsUntil(deadline) == 0)
            return n;
    }
}

int HidApiAccess::ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    if (handle == nullptr)
        return -1;
    const int watch = WatchOf(handle);
    if (watch < 0 || wakeFd_ < 0)
        return SlicedRead(handle, data, timeoutMs);
    const auto deadline = Steady::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        // Drain must precede the handle read. The other way round, a report arriving between the
        // two would be dropped from the descriptor while still unread in the handle, and poll()
        // would sleep on it.
        Drain(watch);
        const int n = hid_read_timeout(Raw(handle), data.data(), data.size(), 0);
        if (n != 0)
            return n;
        if (TakeWake())
            return 0;
        const int left = MsUntil(deadline);
        if (left == 0)
            return 0;
        pollfd fds[2] = {{watch, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, left);
        // An interrupted poll() leaves both revents at 0, so the loop comes round with only the
        // remaining time.
        if (ready < 0 && errno != EINTR)
            return -1;
        if ((fds[1].revents & POLLIN) != 0 && TakeWake())
            return 0;
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            // The node is gone: a last report, or the error.
            const int last = hid_read_timeout(Raw(handle), data.data(), data.size(), 0);
            return last != 0 ? last : -1;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const int got = hid_read_timeout(Raw(handle), data.data(), data.size(),
                                             std::min(MsUntil(deadline), kReportFollowMs));
            // Zero means the handle did not show the report in time; the loop starts over rather
            // than report a time-out early.
            if (got != 0)
                return got;
        }
    }
}

int HidApiAccess::Write(HidHandle handle, std::span<const uint8_t> data) {
    return handle == nullptr ? -1 : hid_write(Raw(handle), data.data(), data.size());
}

int HidApiAccess::ReadTimeout(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    // A negative timeoutMs goes straight to hidapi, where -1 waits without limit; the wakeable
    // read clamps it to 0. WakeReads does not end this wait.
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
