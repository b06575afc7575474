// Serves the instance socket from the window's event loop: each connection
// is watched on its own and read as its bytes come, so no peer holds the
// user-interface thread; its requests are posted to the window, never run
// from inside the socket's handler. Watchers are kept by connection, not by
// descriptor: a closed connection's number may come back at once for the
// next one, and a watcher left on it would fire on a closed descriptor.
#pragma once

#include "platform/SingleInstance.h"
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

class QSocketNotifier;

namespace tq {

class DeviceMainDlg;

class InstanceWatcher final : public QObject {
public:
    InstanceWatcher(SingleInstance& instance, DeviceMainDlg& window);
    ~InstanceWatcher() override;

private:
    using ConnectionId = SingleInstance::ConnectionId;

    void AcceptPending();
    void Read(ConnectionId id);
    void Forget(ConnectionId id);
    void ScheduleDeadline();

    SingleInstance& instance_;
    DeviceMainDlg& window_;
    std::unique_ptr<QSocketNotifier> listen_;
    std::map<ConnectionId, QSocketNotifier*> connections_;
    QTimer deadline_;
};

} // namespace tq
