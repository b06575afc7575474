// The tray icon on a desktop that hosts icons over D-Bus: a private session
// bus with a StatusNotifierWatcher and a notification server of the test's
// (tray_bus.py), the window on a private X server. The menu the desktop
// shows is the icon's own, and the battery and write notices reach the
// desktop's notifications.
#include "app/ControlIds.h"
#include "app/MainWindowFixture.h"
#include "app/TrayIcon.h"
#include "device/DeviceWorker.h"
#include "support/SessionBus.h"
#include "support/Xvfb.h"
#include "ui/detail/ControlWidget.h"
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <optional>

namespace tq::test {
namespace {

constexpr char kTrayBus[] = TQ_SOURCE_DIR "/tests/app/tray_bus.py";

// One desktop for the whole program: the application, made once, stays
// connected to the first X server and bus it finds.
struct Desktop {
    Desktop() {
        if (!tqtest::Xvfb::Installed() || !tqtest::SessionBus::Installed() ||
            access("/usr/bin/gdbus", X_OK) != 0)
            return;
        x.emplace();
        bus.emplace();
        if (x->Name().empty() || bus->Address().empty())
            return;
        host.emplace(std::vector<std::string>{"/usr/bin/python3", kTrayBus, bus->Address()},
                     std::vector<std::string>{"PATH=/usr/bin:/bin"});
        ready = host->NextLine(10000) == "ready";
        setenv("DISPLAY", x->Name().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", bus->Address().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    std::optional<tqtest::Xvfb> x;
    std::optional<tqtest::SessionBus> bus;
    std::optional<tqtest::LineProcess> host;
    bool ready = false;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

class TrayBus : public RealTimeWindowTest {
protected:
    void SetUp() override {
        Desktop& desktop = TheDesktop();
        ASSERT_TRUE(desktop.ready) << "needs Xvfb, dbus-daemon, gdbus and python3-gi "
                                      "(scripts/install-deps.sh)";
        bus_ = &*desktop.bus;
        host_ = &*desktop.host;
        RealTimeWindowTest::SetUp();
    }

    // The next event of the host that starts with prefix; the window's
    // thread runs meanwhile, as it answers the host's calls.
    std::string WaitFor(const std::string& prefix, int timeoutMs = 10000) {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            QCoreApplication::processEvents();
            const std::string line = host_->NextLine(20);
            if (line.rfind(prefix, 0) == 0)
                return line;
        }
        return {};
    }
    // A method call to the icon's service, as the desktop makes it.
    QString Call(const QString& path, const QString& method, const QStringList& args) {
        QProcess gdbus;
        QStringList all = {QStringLiteral("call"),
                           QStringLiteral("--address"),
                           QString::fromStdString(bus_->Address()),
                           QStringLiteral("--dest"),
                           service_,
                           QStringLiteral("--object-path"),
                           path,
                           QStringLiteral("--method"),
                           method,
                           QStringLiteral("--")};
        gdbus.start(QStringLiteral("/usr/bin/gdbus"), all + args);
        EXPECT_TRUE(gdbus.waitForStarted());
        while (gdbus.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20), gdbus.waitForFinished(20);
        return QString::fromUtf8(gdbus.readAllStandardOutput());
    }
    QString Layout() {
        return Call(menuPath_, QStringLiteral("com.canonical.dbusmenu.GetLayout"),
                    {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("[]")});
    }
    // The menu item's identifier and its toggle state (-1 for none).
    std::pair<int, int> Item(const QString& layout, const QString& label) {
        const QRegularExpression item(QStringLiteral("<\\((\\d+), \\{([^}]*)\\}"));
        for (auto m = item.globalMatch(layout); m.hasNext();) {
            const auto found = m.next();
            const QString props = found.captured(2);
            if (!props.contains(QStringLiteral("'label': <'%1'>").arg(label)))
                continue;
            const auto toggle =
                QRegularExpression(QStringLiteral("'toggle-state': <(\\d)>")).match(props);
            return {found.captured(1).toInt(), toggle.hasMatch() ? toggle.captured(1).toInt() : -1};
        }
        return {-1, -1};
    }
    void OpenOnTheDesktop() {
        mouse->Plug(SimInterface::Wired);
        traySurface = CreateSystemTraySurface();
        Open(true);
        const std::string item = WaitFor("item ");
        ASSERT_FALSE(item.empty()) << "the icon did not register with the desktop";
        service_ = QString::fromStdString(item.substr(5, item.find(' ', 5) - 5));
        const QString menu =
            Call(QStringLiteral("/StatusNotifierItem"),
                 QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                 {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
        const auto path = QRegularExpression(QStringLiteral("'(/[^']*)'")).match(menu);
        ASSERT_TRUE(path.hasMatch()) << menu.toStdString();
        menuPath_ = path.captured(1);
    }

    tqtest::SessionBus* bus_ = nullptr;
    tqtest::LineProcess* host_ = nullptr;
    QString service_;
    QString menuPath_;
};

TEST_F(TrayBus, TheDesktopShowsTheIconsOwnMenuAndItsProfilesSwitch) {
    OpenOnTheDesktop();
    EXPECT_NE(menuPath_, QStringLiteral("/NO_DBUSMENU"));
    // The profiles join the menu once the worker's initial read has listed
    // them, which a busy machine may finish after the icon registered.
    QString layout;
    EXPECT_TRUE(WaitUntil(
        [&] {
            layout = Layout();
            return Item(layout, QStringLiteral("Profile 5")).first != -1;
        },
        10000));
    for (const char* label :
         {"Show window", "Profile 1", "Profile 2", "Profile 3", "Profile 4", "Profile 5", "Exit"})
        EXPECT_NE(Item(layout, QString::fromUtf8(label)).first, -1)
            << label << layout.toStdString();
    EXPECT_EQ(Item(layout, QStringLiteral("Profile 1")).second, 1);
    EXPECT_EQ(Item(layout, QStringLiteral("Profile 3")).second, 0);

    // Chosen in the desktop's menu, as the combo box's choice does.
    const int third = Item(layout, QStringLiteral("Profile 3")).first;
    Call(menuPath_, QStringLiteral("com.canonical.dbusmenu.Event"),
         {QString::number(third), QStringLiteral("clicked"), QStringLiteral("<0>"),
          QStringLiteral("0")});
    EXPECT_TRUE(WaitUntil([&] { return window->CurrentProfile() == 3; }, 5000));
    EXPECT_EQ(store.GetActiveProfile(), 3);
    EXPECT_TRUE(WaitUntil(
        [&] {
            layout = Layout();
            return Item(layout, QStringLiteral("Profile 3")).second == 1;
        },
        5000));
    EXPECT_EQ(Item(layout, QStringLiteral("Profile 1")).second, 0);

    Call(menuPath_, QStringLiteral("com.canonical.dbusmenu.Event"),
         {QString::number(Item(layout, QStringLiteral("Exit")).first), QStringLiteral("clicked"),
          QStringLiteral("<0>"), QStringLiteral("0")});
    EXPECT_TRUE(WaitUntil([&] { return !exitCodes.empty(); }, 5000));
}

TEST_F(TrayBus, LowBatteryAndARefusedWriteReachTheDesktopsNotifications) {
    OpenOnTheDesktop();
    ASSERT_TRUE(WaitUntil([&] { return window->Worker()->InitialReadDone(); }, 10000));
    // The battery falls: one notice when it gets low.
    mouse->EmitBattery(40, 0);
    mouse->EmitBattery(12, 0);
    const std::string low = WaitFor("notify ");
    EXPECT_NE(low.find(ToUtf8(LookUpText(kTextLowBatteryTitle))), std::string::npos) << low;
    EXPECT_NE(low.find("12 %"), std::string::npos) << low;

    // The mouse refuses the write the user asks for with the write button.
    mouse->FailNextWrites(1 << 20);
    SetNextMessageBoxAnswer(1);
    Tessel::MControl* write = Control(kWriteButton);
    ASSERT_NE(write, nullptr);
    write->SetVisible(true);
    QTest::mouseClick(write->Widget(), Qt::LeftButton, {}, write->Widget()->rect().center());
    const std::string refused = WaitFor("notify ");
    EXPECT_NE(refused.find(ToUtf8(LookUpText(115))), std::string::npos) << refused;
}

} // namespace
} // namespace tq::test
