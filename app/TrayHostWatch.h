// Whether the desktop has a notification area to show an icon in, followed
// as hosts come and go: a StatusNotifierWatcher on the session bus (the
// panels of KDE, Xfce, Cinnamon, GNOME's AppIndicator extension), or an
// owner of the X system-tray selection (XEmbed trays). A panel may start
// after this program and end before it; each change runs the handler.
//
// User-interface thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

class QDBusServiceWatcher;

namespace tq {

class TrayHostWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit TrayHostWatch(std::function<void()> changed);
    ~TrayHostWatch() override;

    [[nodiscard]] bool HostExists() const { return statusNotifier_ || trayOwner_ != 0; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    void WatchSessionBus();
    void WatchXTray();
    void FollowTrayOwner();
    // The selection's owner now, its end listened for; 0: none.
    uint32_t WatchedTrayOwner() const;
    void Set(bool statusNotifier, uint32_t trayOwner);

    std::function<void()> changed_;
    std::unique_ptr<QDBusServiceWatcher> bus_;
    bool statusNotifier_ = false;
    // The X display's tray selection and its owner window; 0: none.
    uint32_t trayAtom_ = 0;
    uint32_t managerAtom_ = 0;
    uint32_t trayOwner_ = 0;
};

} // namespace tq
