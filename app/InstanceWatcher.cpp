/*
 * Turns traffic on the instance socket into messages posted to the window. AcceptPending gives
 * each new connection a notifier, Read posts those of its messages that IsAcceptedRequest admits,
 * and Forget removes the notifier once the connection is closed or expired. One single-shot timer,
 * set again after each accept and each expiry, waits for the instance's next deadline.
 */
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
        for (ConnectionId id : instance_.DropExpired())
            Forget(id);
        ScheduleDeadline();
    });
}

InstanceWatcher::~InstanceWatcher() {
    // These notifiers have no parent object, so the map owns them and they are deleted here.
    for (auto& [id, notifier] : connections_)
        delete notifier;
}

void InstanceWatcher::AcceptPending() {
    const std::vector<SingleInstance::Accepted> accepted = instance_.AcceptPending();
    // Connections closed to make room lose their notifiers before new ones are made, as a new
    // connection may reuse a closed descriptor's number.
    for (ConnectionId id : instance_.TakeClosedForRoom())
        Forget(id);
    for (const SingleInstance::Accepted& connection : accepted) {
        const ConnectionId id = connection.id;
        auto* notifier = new QSocketNotifier(connection.fd, QSocketNotifier::Read);
        connect(notifier, &QSocketNotifier::activated, this, [this, id] { Read(id); });
        connections_.emplace(id, notifier);
        Read(id); // what came with the connection
    }
    ScheduleDeadline();
}

void InstanceWatcher::Read(ConnectionId id) {
    // A connection that was already forgotten is not read again.
    if (!connections_.contains(id))
        return;
    const SingleInstance::Received received = instance_.ReadFrom(id);
    for (const InstanceMessage& m : received.messages)
        if (IsAcceptedRequest(m))
            (void)window_.PostMessage(m.message, static_cast<uintptr_t>(m.wParam),
                                      static_cast<intptr_t>(m.lParam));
    if (received.closed)
        Forget(id);
}

void InstanceWatcher::Forget(ConnectionId id) {
    auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    // The notifier may be the one whose signal is running: not deleted now.
    found->second->setEnabled(false);
    found->second->deleteLater();
    connections_.erase(found);
}

void InstanceWatcher::ScheduleDeadline() {
    // One millisecond is added to the wait: 250 left starts a timer of 251, and 0 left one of 1.
    // With no deadline pending the timer stops.
    if (auto ms = instance_.NextDeadlineInMs())
        deadline_.start(static_cast<int>(*ms) + 1);
    else
        deadline_.stop();
}

} // namespace tq
