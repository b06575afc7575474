// The device worker: the one thread that talks to the mouse. Window handlers
// change the store and append a DeviceTask code; each pass of the worker
// takes one code, runs its commands, refreshes the pages through the window
// and, after tasks 6 and 15, posts message 1714 with the outcome. With
// nothing queued and a device present it polls the mouse for notifications.
//
// Lifetime: the window creates the worker after loading the catalogue,
// queues task 1, then calls Start(). On close it calls Stop() (bounded) and,
// before it destroys anything the worker uses (itself, the DeviceLink, the
// store, the text output), Join() or destroys the worker, whose destructor
// joins. Once a stop is asked a running task skips its remaining device
// operations (each exchange ladder still runs to its end): every value is
// in the store already and the window is going away.
#pragma once

#include "device/DeviceCommands.h"
#include "device/DeviceInfo.h"
#include "device/DeviceTask.h"
#include "device/StatusPoll.h"
#include "device/ThreadBasic.h"
#include "device/WorkerWindow.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace tq {

class DataStore;
class DeviceLink;
class TextOutput;

class DeviceWorker final : public CThreadBasic {
public:
    // modeList: the catalogue's connection records, for the device refresh
    // of tasks 2 and 3.
    DeviceWorker(DeviceLink& link, DataStore& store, WorkerWindow& window, TextOutput& text,
                 Clock& clock, std::vector<DeviceInfo> modeList);
    ~DeviceWorker() override; // joins the thread
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Appends a code at the back (any thread) and returns its number in
    // queue order, from 1. Codes outside the task table are taken and
    // ignored.
    uint64_t Queue(int32_t task);
    [[nodiscard]] std::vector<int32_t> QueuedTasks() const;
    // How many codes passes have taken: while a task runs, its own number,
    // so the window can tell whose closing step ends a wait dialog.
    [[nodiscard]] uint64_t TasksTaken() const { return taken_; }

    // One pass: the first queued code, or the status poll when nothing is
    // queued and a device is present. The thread runs this every 30 ms;
    // tests call it directly without starting the thread.
    void RunOnePass();

    // When another thread object runs the passes (a window that is a
    // CThreadBasic itself and calls RunOnePass from its run), its stop
    // request cuts a running task short as the worker's own does. Set it
    // before that thread starts; nullptr for none.
    void SetHostThread(const CThreadBasic* host) { host_ = host; }

    // Set after the first complete read from the mouse (task 1, or the end
    // of task 2). The factory reset clears it from the window so that the
    // next arrival reads everything again.
    [[nodiscard]] bool InitialReadDone() const { return initialRead_; }
    void ClearInitialRead() { initialRead_ = false; }

protected:
    void run() override { RunOnePass(); }

private:
    [[nodiscard]] std::optional<int32_t> TakeTask();
    void RunTask(int32_t task);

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
    bool VersionDisplay(bool withVersionCommand);
    void RefreshState();
    void RefreshPages();
    bool WriteDefaults();
    bool RestoreDevice();

    // The closing steps, then message 1714 when writeDone is not 0. A task
    // cut short only ends the wait dialog.
    void Close(bool completed, int32_t writeDone = 0);

    DeviceLink& link_;
    DataStore& store_;
    WorkerWindow& window_;
    Clock& clock_;
    const std::vector<DeviceInfo> modeList_;
    DeviceCommands commands_;
    StatusPoll poll_;
    DeviceResult outcome_; // of the task being run (worker thread only)

    mutable std::mutex queueMutex_; // held for one append or one removal
    std::deque<int32_t> queue_;
    uint64_t queued_ = 0; // codes ever queued, under queueMutex_
    std::atomic<uint64_t> taken_{0};
    std::atomic<bool> initialRead_{false};
    std::atomic<const CThreadBasic*> host_{nullptr};
};

} // namespace tq
