/*
 * Wraps another HidAccess and logs its traffic: each report call goes to inner_ first, then Line
 * appends the result and bytes to the file. Enumeration, open, close and string queries pass
 * through unlogged. WithHidTraceFromEnvironment decides whether a trace sits in the chain at all.
 * The clock is held by reference and must outlive the trace.
 */
#include "device/HidTrace.h"

#include "platform/FileBytes.h"

#include <cstdlib>
#include <unistd.h>

namespace tq {

HidTrace::HidTrace(std::shared_ptr<HidAccess> inner, Clock& clock, const std::string& path)
    : inner_(std::move(inner)), clock_(clock) {
    // Only a regular file (or a new one): a FIFO or a device in its place
    // would block or swallow the trace.
    const int fd = OpenRegularFileForAppend(path);
    // Once fdopen succeeds, file_ owns the descriptor and the destructor's fclose releases it; if
    // it fails, the descriptor has to be closed here.
    if (fd >= 0 && (file_ = ::fdopen(fd, "a")) == nullptr) {
        ::close(fd);
    }
}

HidTrace::~HidTrace() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// A two-byte read logged at 1500 ms gives "1500 R 2 AA 0E": each byte is split into its high and
// low four bits to index digits. The time is taken before the lock, so lines of two threads can
// land slightly out of time order.
void HidTrace::Line(const char* direction, int result, std::span<const uint8_t> bytes) {
    if (file_ == nullptr) {
        return;
    }
    static const char digits[] = "0123456789ABCDEF";
    // One line is formatted whole and written at once so that lines from
    // two threads never interleave.
    std::string line =
        std::to_string(clock_.NowMs()) + ' ' + direction + ' ' + std::to_string(result);
    for (uint8_t b : bytes) {
        line += ' ';
        line += digits[b >> 4];
        line += digits[b & 0xF];
    }
    line += '\n';
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per line so that what was logged survives a crash of the process.
    std::fflush(file_);
}

std::vector<HidDeviceEntry> HidTrace::Enumerate() {
    return inner_->Enumerate();
}

HidHandle HidTrace::Open(const std::string& path) {
    return inner_->Open(path);
}

void HidTrace::Close(HidHandle handle) {
    inner_->Close(handle);
}

int HidTrace::Write(HidHandle handle, std::span<const uint8_t> data) {
    const int result = inner_->Write(handle, data);
    Line("W", result, data);
    return result;
}

int HidTrace::ReadTimeout(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    const int result = inner_->ReadTimeout(handle, data, timeoutMs);
    // An error or a time-out lists no bytes; the cap keeps first(n) within the span even if the
    // result exceeds it.
    const size_t n = result > 0 ? std::min(static_cast<size_t>(result), data.size()) : 0;
    Line("R", result, data.first(n));
    return result;
}

int HidTrace::ReadTimeoutWakeable(HidHandle handle, std::span<uint8_t> data, int timeoutMs) {
    const int result = inner_->ReadTimeoutWakeable(handle, data, timeoutMs);
    const size_t n = result > 0 ? std::min(static_cast<size_t>(result), data.size()) : 0;
    Line("R", result, data.first(n));
    return result;
}

int HidTrace::SendFeatureReport(HidHandle handle, std::span<const uint8_t> data) {
    const int result = inner_->SendFeatureReport(handle, data);
    Line("FS", result, data);
    return result;
}

int HidTrace::GetFeatureReport(HidHandle handle, std::span<uint8_t> data) {
    const int result = inner_->GetFeatureReport(handle, data);
    const size_t n = result > 0 ? std::min(static_cast<size_t>(result), data.size()) : 0;
    Line("FG", result, data.first(n));
    return result;
}

std::u16string HidTrace::ProductString(HidHandle handle) {
    return inner_->ProductString(handle);
}

std::u16string HidTrace::ManufacturerString(HidHandle handle) {
    return inner_->ManufacturerString(handle);
}

std::shared_ptr<HidAccess> WithHidTraceFromEnvironment(std::shared_ptr<HidAccess> inner,
                                                       Clock& clock) {
    const char* path = std::getenv(kHidTraceVariable);
    if (path == nullptr || *path == '\0') {
        return inner;
    }
    // Passed by copy, since inner is still needed as the return value when the file does not open.
    auto trace = std::make_shared<HidTrace>(inner, clock, path);
    if (!trace->Ok()) {
        std::fprintf(stderr, "%s: %s cannot be opened as a regular file; no HID trace is written\n",
                     kHidTraceVariable, path);
        return inner;
    }
    return trace;
}

} // namespace tq
