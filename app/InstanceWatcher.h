// Serves the instance socket from the window's event loop: each connection
// is watched on its own and read as its bytes come, so no peer holds the
// user-interface thread; its requests are posted to the window, never run
// from inside the socket's handler.
#pragma once

#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

class QSocketNotifier;

namespace tq {

class DeviceMainDlg;
class SingleInstance;

class InstanceWatcher final : public QObject {
public:
    InstanceWatcher(SingleInstance& instance, DeviceMainDlg& window);
    ~InstanceWatcher() override;

private:
    void AcceptPending();
    void Read(int fd);
    void Forget(int fd);
    void ScheduleDeadline();

    SingleInstance& instance_;
    DeviceMainDlg& window_;
    std::unique_ptr<QSocketNotifier> listen_;
    std::map<int, QSocketNotifier*> connections_;
    QTimer deadline_;
};

} // namespace tq
