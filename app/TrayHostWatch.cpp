#include "app/TrayHostWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace tq {
namespace {

constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";

#if QT_CONFIG(xcb)
xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

uint32_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const uint32_t atom = reply != nullptr ? reply->atom : 0;
    free(reply);
    return atom;
}

// The screen number of the display name (":0.1" is screen 1), as the
// system-tray selection of that screen is named.
int ScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    const std::string name = display != nullptr ? display : "";
    const size_t colon = name.rfind(':');
    const size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
    return dot == std::string::npos ? 0 : std::atoi(name.c_str() + dot + 1);
}
#endif

// A session bus to ask: named in the environment, or the usual socket in
// the runtime folder. Without either, libdbus would try to start one by
// itself (forking dbus-launch from this process); a desktop session always
// has one of the two.
bool SessionBusNamed() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime != nullptr && *runtime != 0 &&
           ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

TrayHostWatch::TrayHostWatch(std::function<void()> changed) : changed_(std::move(changed)) {
    WatchSessionBus();
    WatchXTray();
}

TrayHostWatch::~TrayHostWatch() {
    if (trayAtom_ != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TrayHostWatch::WatchSessionBus() {
    if (!SessionBusNamed())
        return;
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return;
    bus_ = std::make_unique<QDBusServiceWatcher>(QString::fromLatin1(kWatcherService), session,
                                                 QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(bus_.get(), &QDBusServiceWatcher::serviceRegistered, this,
                     [this] { Set(true, trayOwner_); });
    QObject::connect(bus_.get(), &QDBusServiceWatcher::serviceUnregistered, this,
                     [this] { Set(false, trayOwner_); });
    // After the watcher: a host that comes meanwhile is heard either way.
    QDBusConnectionInterface* names = session.interface();
    statusNotifier_ =
        names != nullptr && names->isServiceRegistered(QString::fromLatin1(kWatcherService));
}

// A tray that takes the selection says so with a MANAGER message to the
// root window, which Qt's own connection hears; its owner window's end is
// heard on that window.
void TrayHostWatch::WatchXTray() {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return;
    trayAtom_ = InternAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber()));
    managerAtom_ = InternAtom(connection, "MANAGER");
    if (trayAtom_ == 0 || managerAtom_ == 0) {
        trayAtom_ = 0;
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    trayOwner_ = WatchedTrayOwner();
#endif
}

void TrayHostWatch::FollowTrayOwner() {
    Set(statusNotifier_, WatchedTrayOwner());
}

uint32_t TrayHostWatch::WatchedTrayOwner() const {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || trayAtom_ == 0)
        return 0;
    auto owner = [&] {
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, trayAtom_), nullptr);
        const uint32_t window = reply != nullptr ? reply->owner : 0;
        free(reply);
        return window;
    };
    uint32_t window = owner();
    if (window != 0) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
        // Asked again: an owner that ended before the mask took has no
        // destroy event left to send.
        window = owner();
    }
    return window;
#else
    return 0;
#endif
}

bool TrayHostWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
#if QT_CONFIG(xcb)
    if (type != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_CLIENT_MESSAGE: {
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->type == managerAtom_ && client->format == 32 &&
            client->data.data32[1] == trayAtom_)
            FollowTrayOwner();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (trayOwner_ != 0 &&
            static_cast<const xcb_destroy_notify_event_t*>(message)->window == trayOwner_)
            FollowTrayOwner();
        break;
    default:
        break;
    }
#else
    (void)type;
    (void)message;
#endif
    return false; // Qt handles every event as before
}

void TrayHostWatch::Set(bool statusNotifier, uint32_t trayOwner) {
    const bool before = HostExists();
    statusNotifier_ = statusNotifier;
    trayOwner_ = trayOwner;
    if (HostExists() != before && changed_)
        changed_();
}

} // namespace tq
