// Doubles for the device worker tests: a WorkerWindow that records every call
// in one sequence, a clock whose pauses can be held shut so a test can catch
// the worker inside a long exchange, and the thread that hosts the worker's
// passes as the window does.
#pragma once

#include "device/DeviceWorker.h"
#include "device/ThreadBasic.h"
#include "device/WorkerWindow.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "support/TestClock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tq::test {

// Calls are recorded as short texts ("bindings 1", "battery 0 2", "1714 1") in the
// order the worker makes them. The worker thread writes while the test
// thread reads, hence the lock.
class RecordingWorkerWindow final : public WorkerWindow {
public:
    struct WriteDone {
        int32_t lParam = 0;
        DeviceResult outcome;
        uint64_t atMs = 0;
    };

    explicit RecordingWorkerWindow(Clock& clock) : clock_(clock) {}

    std::vector<std::string> Calls() const {
        std::lock_guard guard(mutex_);
        return calls_;
    }
    std::vector<WriteDone> Posted() const {
        std::lock_guard guard(mutex_);
        return posted_;
    }
    uint64_t WaitEndedAt() const {
        std::lock_guard guard(mutex_);
        return waitEndedAt_;
    }
    std::u16string Label(int index) const {
        std::lock_guard guard(mutex_);
        return labels_[index];
    }
    DeviceState State() const {
        std::lock_guard guard(mutex_);
        return state_;
    }
    void Clear() {
        std::lock_guard guard(mutex_);
        calls_.clear();
        posted_.clear();
    }
    void SetProfile(int32_t profile) {
        std::lock_guard guard(mutex_);
        profile_ = profile;
    }

    // DeviceListener
    int32_t CurrentProfile() const override {
        std::lock_guard guard(mutex_);
        return profile_;
    }
    void SetBatteryInfo(int32_t level, int32_t state) override {
        Record("battery " + std::to_string(level) + " " + std::to_string(state));
    }
    void SetVersionLabel(int index, std::u16string_view text) override {
        std::lock_guard guard(mutex_);
        labels_[index] = std::u16string(text);
        calls_.push_back("label" + std::to_string(index));
    }
    void SelectLightMode(int32_t mode) override { Record("select light " + std::to_string(mode)); }
    void SelectDpiLevel(int32_t level) override { Record("dpi level " + std::to_string(level)); }
    void CheckReportRate(int32_t code) override { Record("rate " + std::to_string(code)); }
    void RefreshProfileList() override { Record("profiles"); }
    void BindingsChanged(int32_t profile) override {
        Record("bindings " + std::to_string(profile));
    }
    void SettingsChanged(int32_t profile) override {
        Record("settings " + std::to_string(profile));
    }
    void MacrosChanged() override { Record("macros"); }

    // WorkerWindow
    bool DevicePresent() const override {
        std::lock_guard guard(mutex_);
        return state_.devicePresent;
    }
    void ApplyDeviceState(const DeviceState& state) override {
        std::lock_guard guard(mutex_);
        state_ = state;
        calls_.push_back("state " + std::to_string(state.connectionMode));
    }
    // Kept apart from Calls(): a dropped task changes nothing in the window.
    void TaskDropped(DeviceTask task) override {
        std::lock_guard guard(mutex_);
        dropped_.push_back(task);
    }
    std::vector<DeviceTask> Dropped() const {
        std::lock_guard guard(mutex_);
        return dropped_;
    }
    void EndWaitDialog() override {
        std::lock_guard guard(mutex_);
        waitEndedAt_ = clock_.NowMs();
        calls_.emplace_back("end wait");
    }
    void PostWriteDone(int32_t lParam, const DeviceResult& outcome) override {
        std::lock_guard guard(mutex_);
        posted_.push_back({lParam, outcome, clock_.NowMs()});
        calls_.push_back("1714 " + std::to_string(lParam));
    }
    void DefaultsWritten() override { Record("defaults written"); }
    void FactoryResetApplied() override { Record("reset applied"); }
    void FactoryResetDone(const DeviceResult& outcome) override {
        Record("reset done " + std::to_string(outcome.exchanges) + " " +
               std::to_string(outcome.unanswered));
    }

private:
    void Record(std::string call) {
        std::lock_guard guard(mutex_);
        calls_.push_back(std::move(call));
    }

    Clock& clock_;
    mutable std::mutex mutex_;
    int32_t profile_ = 1;
    std::vector<std::string> calls_;
    std::vector<WriteDone> posted_;
    uint64_t waitEndedAt_ = 0;
    std::vector<DeviceTask> dropped_;
    std::u16string labels_[2];
    DeviceState state_;
};

// Virtual time whose pauses block while the gate is shut: a thread that
// pauses waits there until Open(). Open at first, so setting up runs freely.
class GateClock final : public Clock {
public:
    uint64_t NowMs() override { return time_.NowMs(); }
    void SleepMs(uint32_t ms) override {
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            --waiting_;
        }
        time_.SleepMs(ms);
    }
    // Blocks until some thread is held at the gate.
    void AwaitSomeoneWaiting() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return waiting_ > 0; });
    }
    void Open() { SetOpen(true); }
    void Shut() { SetOpen(false); }

private:
    void SetOpen(bool open) {
        std::lock_guard guard(mutex_);
        open_ = open;
        changed_.notify_all();
    }

    TestClock time_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = true;
};

// The window's part as the worker's host: a thread object whose passes are
// the worker's. Made before the worker (which hooks its stop request) and
// joined before the worker goes.
class WorkerHost final : public CThreadBasic {
public:
    explicit WorkerHost(Clock& clock) : CThreadBasic(clock) {}
    ~WorkerHost() override { Join(); }
    void Runs(DeviceWorker& worker) { worker_ = &worker; }

protected:
    void run() override {
        DeviceWorker* worker = worker_;
        if (worker == nullptr)
            return;
        worker->RunOnePass();
        worker->WaitForWork();
    }

private:
    std::atomic<DeviceWorker*> worker_{nullptr};
};

} // namespace tq::test
