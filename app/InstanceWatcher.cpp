#include "app/InstanceWatcher.h"

#include "app/DeviceMainDlg.h"
#include "app/Startup.h"
#include "platform/SingleInstance.h"
#include <QSocketNotifier>

namespace tq {

InstanceWatcher::InstanceWatcher(SingleInstance& instance, DeviceMainDlg& window)
    : instance_(instance), window_(window),
      listen_(std::make_unique<QSocketNotifier>(instance.ListenFd(), QSocketNotifier::Read)) {
    connect(listen_.get(), &QSocketNotifier::activated, this, [this] { AcceptPending(); });
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        for (int fd : instance_.DropExpired())
            Forget(fd);
        ScheduleDeadline();
    });
}

InstanceWatcher::~InstanceWatcher() {
    for (auto& [fd, notifier] : connections_)
        delete notifier;
}

void InstanceWatcher::AcceptPending() {
    const std::vector<int> accepted = instance_.AcceptPending();
    for (int fd : instance_.TakeClosedForRoom())
        Forget(fd);
    for (int fd : accepted) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { Read(fd); });
        connections_[fd] = notifier;
        Read(fd); // what came with the connection
    }
    ScheduleDeadline();
}

void InstanceWatcher::Read(int fd) {
    if (!connections_.contains(fd))
        return;
    const SingleInstance::Received received = instance_.ReadFrom(fd);
    for (const InstanceMessage& m : received.messages)
        if (IsAcceptedRequest(m))
            (void)window_.PostMessage(m.message, static_cast<uintptr_t>(m.wParam),
                                      static_cast<intptr_t>(m.lParam));
    if (received.closed)
        Forget(fd);
}

void InstanceWatcher::Forget(int fd) {
    auto found = connections_.find(fd);
    if (found == connections_.end())
        return;
    // The notifier may be the one whose signal is running: not deleted now.
    found->second->setEnabled(false);
    found->second->deleteLater();
    connections_.erase(found);
}

void InstanceWatcher::ScheduleDeadline() {
    if (auto ms = instance_.NextDeadlineInMs())
        deadline_.start(static_cast<int>(*ms) + 1);
    else
        deadline_.stop();
}

} // namespace tq
