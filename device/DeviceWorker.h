// The device worker: the runner of the passes that talk to the mouse.
// Window handlers change the store and append a DeviceTask; each pass takes
// one, runs its commands, tells the window what changed in the store and, after
// ApplyAll and WriteDefaults, reports the write's outcome. With
// nothing queued and a device present it polls the mouse for notifications.
//
// The worker is no thread of its own: the thread object that hosts it (the
// window's WorkerBridge, a CThreadBasic) calls RunOnePass and then WaitForWork from its run,
// and the worker takes its stop check from that host. Once the host is
// asked to stop, a running task skips its remaining device operations (each
// exchange ladder still runs to its end): every value is in the store
// already and the window is going away. A queued task or a stop ends the
// poll's read, the host's pause and the idle wait at once.
//
// Lifetime: the window creates the worker after loading the catalogue,
// queues the initial read, then starts its thread. On close it stops that thread and
// joins it before it destroys anything the worker uses (the worker itself,
// the DeviceLink, the store, the text output).
#pragma once

#include "device/DeviceCommands.h"
#include "device/DeviceInfo.h"
#include "device/StatusPoll.h"
#include "device/ThreadBasic.h"
#include "device/WorkerWindow.h"
#include "platform/DeviceTask.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tq {

// The pause of the closing steps, after the wait dialog is ended.
inline constexpr uint32_t kClosingPauseMs = 100;
// A device arrival waits this long for the arriving interfaces to settle.
inline constexpr uint32_t kArrivalWaitMs = 1000;

class DataStore;
class DeviceLink;
class TextOutput;

class DeviceWorker final {
public:
    // modeList: the catalogue's connection records, for the device refresh
    // of device arrivals and removals. host: the thread object that runs the passes; the
    // worker hooks its stop request (the host must outlive the worker and be
    // joined before the worker is destroyed).
    DeviceWorker(DeviceLink& link, DataStore& store, WorkerWindow& window, TextOutput& text,
                 Clock& clock, std::vector<DeviceInfo> modeList, CThreadBasic& host);
    ~DeviceWorker();
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Appends a code at the back (any thread) and returns its number in
    // queue order, from 1; wakes the poll's read and the host's pause.
    // Codes outside the task table are taken and ignored. A device
    // notification's code (2 or 3) already queued and not yet taken is not
    // added again (every refresh enumerates afresh, so one is enough): the
    // number of the waiting one is returned.
    uint64_t Queue(DeviceTask task);
    [[nodiscard]] std::vector<DeviceTask> QueuedTasks() const;
    // How many codes passes have taken: while a task runs, its own number,
    // so the window can tell whose closing step ends a wait dialog.
    [[nodiscard]] uint64_t TasksTaken() const { return taken_; }
    // The queue number of the last task that writes to the mouse and is
    // running or queued; 0 when there is none (any thread). A write seen here
    // is followed by WorkerWindow::WriteTaskEnded with its number.
    [[nodiscard]] uint64_t LastWriteNumber() const;

    // One pass: the first queued code, or the status poll when nothing is
    // queued and a device is present. The host runs this every 30 ms;
    // tests call it directly without starting a thread.
    void RunOnePass();
    // After a pass: with nothing queued and no device present, waits until
    // a task is queued or the host is asked to stop (a device arrives as
    // DeviceArrived). Returns at once otherwise.
    void WaitForWork();

    // Set after the first complete read from the mouse (the initial read,
    // or the end of an arrival). The factory reset clears it from the window so that the
    // next arrival reads everything again.
    [[nodiscard]] bool InitialReadDone() const { return initialRead_; }
    void ClearInitialRead() { initialRead_ = false; }

    // Called on the passes' thread after each pass that ran a task, once
    // what the task posted to the window is posted: a wait for the initial
    // read follows the tasks' ends rather than a timer. Any thread; an
    // empty function for none. A hook already running finishes first.
    void SetTaskEndHook(std::function<void()> hook);

private:
    uint64_t Append(DeviceTask task);
    void Wake();
    [[nodiscard]] std::optional<DeviceTask> TakeTask();
    void RunTask(DeviceTask task);

    // One device operation of a task, its result added to the task's
    // outcome. False, without running it, once a stop was asked.
    template <class Operation> bool Device(Operation operation);
    [[nodiscard]] bool Stopping() const;
    void Add(const DeviceResult& result);

    // Sequences; false when a stop cut them short.
    bool InitialRead();
    bool Arrived();
    bool Removed();
    bool ReadAllSequence();
    bool ReadBack();
    bool ReadFromMouse();
    bool VersionDisplay(bool withVersionCommand);
    void RefreshState();
    void ReportAllChanged();
    bool WriteDefaults();
    bool RestoreDevice();

    // The closing steps, then the write-done report when writeDone is not 0.
    // A task cut short only ends the wait dialog.
    void Close(bool completed, int32_t writeDone = 0);

    DeviceLink& link_;
    DataStore& store_;
    WorkerWindow& window_;
    Clock& clock_;
    const std::vector<DeviceInfo> modeList_;
    DeviceCommands commands_;
    StatusPoll poll_;
    DeviceResult outcome_; // of the task being run (worker thread only)

    CThreadBasic& host_;
    mutable std::mutex queueMutex_; // held for one append or one removal
    std::condition_variable queueChanged_;
    std::deque<DeviceTask> queue_;
    uint64_t queued_ = 0; // codes ever queued, under queueMutex_
    std::atomic<uint64_t> taken_{0};
    DeviceTask running_ = DeviceTask::None; // the task being run, under queueMutex_
    std::atomic<bool> initialRead_{false};
    std::mutex hookMutex_; // guards taskEndHook_ and each call of it
    std::function<void()> taskEndHook_;
};

} // namespace tq
