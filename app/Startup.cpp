#include "app/Startup.h"

#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "app/Simulation.h"
#include "app/WaitDlg.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/CommandLine.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "settings/SettingsIds.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/MenuWnd.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/QtText.h"
#include <QApplication>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tq {
namespace {

struct Options {
    std::string screenshot;
    std::string screenshotOf = "main";
    std::string programFolder;
    bool quitWhenShown = false;
    std::optional<SimulationKind> simulate;
    bool badSimulate = false;
    std::optional<bool> simPlug; // --sim-plug / --sim-unplug
    bool probe = false;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view name, std::string& out) {
            if (arg.starts_with(name)) {
                out = arg.substr(name.size());
                return true;
            }
            return false;
        };
        if (arg == "--quit-when-shown")
            options.quitWhenShown = true;
        else if (arg.starts_with("--simulate")) {
            options.simulate = ParseSimulateOption(arg);
            options.badSimulate = !options.simulate.has_value();
        } else if (arg == "--sim-plug" || arg == "--sim-unplug")
            options.simPlug = arg == "--sim-plug";
        else if (arg == "--probe")
            options.probe = true;
        else if (!value("--screenshot=", options.screenshot) &&
                 !value("--screenshot-of=", options.screenshotOf))
            value("--program-folder=", options.programFolder);
    }
    return options;
}

constexpr unsigned kMainStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                                Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;

// The window shown and active with the focus on a control, as Tab leaves
// it: the focus ring is drawn.
void ShowKeyboardFocus(DeviceMainDlg& window, int control) {
    window.ShowWindow(Tessel::kShowNormal);
    QApplication::setActiveWindow(window.Widget());
    QApplication::processEvents();
    if (Tessel::MControl* target = window.GetControl(control))
        target->SetFocus();
    QApplication::processEvents();
}

// Draws the requested window into a PNG file; 0 when written.
int TakeScreenshot(DeviceMainDlg& window, const Options& options) {
    const std::u16string path = FromUtf8(options.screenshot);
    bool written = false;
    if (options.screenshotOf == "message" || options.screenshotOf == "question") {
        const bool question = options.screenshotOf == "question";
        CUIMessageBox box(LookUpText(question ? 676 : 115), LookUpText(question ? 675 : 210),
                          question ? kMessageBoxOkCancel : kMessageBoxOk);
        box.LoadBKImage(u"bk_prompt.png");
        box.SetBackMode(1, 30);
        written = box.Create(&window, u"MessageBox", kMainStyle, Tessel::kStyleExToolWindow,
                             {0, 0, 430, 230}) &&
                  box.RenderToFile(path);
    } else if (options.screenshotOf == "wait") {
        WaitDlg wait;
        written = wait.Create(&window, u"WaitDlg", kMainStyle, Tessel::kStyleExToolWindow,
                              {0, 0, 102, 102}) &&
                  wait.RenderToFile(path);
    } else if (options.screenshotOf == "settings" || options.screenshotOf == "focus") {
        if (auto* tabs = window.GetControl<Tessel::MTabCtrl>(45)) {
            tabs->SetEnabled(true);
            tabs->Choose(4);
        }
        if (options.screenshotOf == "focus")
            ShowKeyboardFocus(window, kLanguageCombo);
        written = window.RenderToFile(path);
    } else if (options.screenshotOf == "tray-menu") {
        // The menu as it opens from the icon, over a panel with its tool tip.
        Tessel::MenuWnd menu;
        window.FillTrayMenu(menu, true);
        const QTemporaryDir scratch;
        const std::u16string menuImage = FromUtf8(scratch.path().toStdString()) + u"/menu.png";
        const TrayIcon* tray = window.Tray();
        written = scratch.isValid() && menu.RenderToFile(menuImage) &&
                  RenderTrayPreview(path, menuImage, tray != nullptr ? tray->ToolTip() : u"",
                                    tray != nullptr && tray->IsLow());
    } else {
        // The home page: the mouse, its connection and battery.
        if (auto* tabs = window.GetControl<Tessel::MTabCtrl>(45); tabs && tabs->IsEnabled())
            tabs->Choose(0);
        written = window.RenderToFile(path);
    }
    return written ? 0 : 2;
}

} // namespace

bool IsAcceptedRequest(const InstanceMessage& message) {
    switch (message.message) {
    case kMsgTrayCallback:
    case kMsgExternalExit:
    case kMsgApplyLanguage:
    case kMsgSimulatedPlug:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<QObject> WatchInstanceRequests(SingleInstance& instance, DeviceMainDlg& window) {
    if (instance.ListenFd() < 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(instance.ListenFd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [&instance, &window] {
                         for (const InstanceMessage& m : instance.AcceptMessages())
                             if (IsAcceptedRequest(m))
                                 window.OnWindowMessage(m.message, static_cast<uintptr_t>(m.wParam),
                                                        static_cast<intptr_t>(m.lParam));
                     });
    return notifier;
}

bool RealMousePresent() {
    const DeviceCatalogue catalogue = LoadCatalogue(std::filesystem::path(ToUtf8(ProgramFolder())));
    const std::vector<DeviceInfo> modes = ModesOfType(catalogue, kActiveDeviceType);
    HidApiAccess hid;
    const std::vector<HidDeviceEntry> entries = hid.Enumerate();
    return std::any_of(entries.begin(), entries.end(), [&](const HidDeviceEntry& entry) {
        return std::any_of(modes.begin(), modes.end(), [&](const DeviceInfo& mode) {
            return mode.vendor_id == entry.vendor_id && mode.product_id == entry.product_id;
        });
    });
}

namespace {

// Runs the event loop until the worker has made its initial read (or found
// no mouse to read) and every change it posted is applied; bounded.
void WaitForInitialRead(DeviceMainDlg& window) {
    constexpr int kLimitMs = 15000;
    QEventLoop loop;
    QTimer check;
    int waited = 0;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        waited += 20;
        DeviceWorker* worker = window.Worker();
        const bool settled =
            worker == nullptr || (worker->QueuedTasks().empty() &&
                                  (worker->InitialReadDone() || !window.DevicePresent()));
        if (settled || waited >= kLimitMs) {
            check.stop();
            // Posted after the worker's last change, so it runs after it.
            Tessel::Manager::PostToUI([&loop] { loop.quit(); });
        }
    });
    check.start(20);
    loop.exec();
}

} // namespace

int RunApplication(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!options.programFolder.empty())
        OverrideProgramFolder(FromUtf8(options.programFolder));
    if (options.badSimulate) {
        std::fprintf(stderr, "--simulate takes wired, receiver, receiver-unlinked or bluetooth\n");
        return 2;
    }
    if (options.probe)
        return RealMousePresent() ? 0 : 1;
    const bool screenshot = !options.screenshot.empty();

    // One copy per session: a later start asks the first to come forward.
    SingleInstance instance;
    if (!screenshot && instance.Acquire() == SingleInstance::Role::Secondary) {
        if (options.simPlug)
            return instance.Send({{kMsgSimulatedPlug, *options.simPlug ? 1 : 0, 0}}) ? 0 : 1;
        (void)instance.Send({kComeForward});
        return 0;
    }
    if (options.simPlug) {
        std::fprintf(stderr, "No running copy to plug or unplug the simulated mouse of\n");
        return 1;
    }

    // The HID access layer the DeviceLink is built on, chosen before its
    // first use: the simulated mouse, or hidapi.
    std::unique_ptr<Simulation> simulation;
    std::shared_ptr<HidAccess> hid;
    if (options.simulate) {
        simulation = std::make_unique<Simulation>(*options.simulate, SystemClock::Instance());
        hid = simulation->Mouse();
    } else {
        hid = std::make_shared<HidApiAccess>(); // the link adds the trace itself
    }
    (void)DeviceLink::ConfigureInstance(hid, SystemClock::Instance());

    QApplication app(argc, argv);
    QApplication::setApplicationName(Tessel::detail::ToQString(kAppTitle));
    QApplication::setQuitOnLastWindowClosed(false);

    // Every start begins in English, whatever an earlier run stored.
    AppSettings settings;
    if (settings.Create())
        (void)settings.StoreLanguageId(kEnglishLanguageId);
    SetCurrentLanguageId(kEnglishLanguageId);

    Tessel::Manager::SetFontName(u"Open Sans Semibold");
    Tessel::Manager::SetInstance(&app);
    Tessel::Manager::SetSkinFolder(ProgramFolder() + u"skin/");

    (void)CreateFolderTree(DataFolder() + u"db");

    const int show = HasHideSwitch(argc, argv) ? 0 : 1;

    MainWindowDevices devices;
    devices.hid = hid;
    // A screenshot of the simulated mouse needs no udev notifications.
    devices.watchHotPlug = !(screenshot && simulation);
    auto window = std::make_unique<DeviceMainDlg>(std::move(devices));
    PublishMainWindow(window.get());
    if (!window->Create(nullptr, kAppTitle, kMainStyle, 0,
                        {0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight}))
        return 1;
    // A screenshot keeps the design size whatever the virtual screen.
    if (screenshot)
        window->CenterWindow();
    else
        window->FitToScreen();
    if (screenshot) {
        WaitForInitialRead(*window);
        const int code = TakeScreenshot(*window, options);
        window.reset();
        return code;
    }

    std::unique_ptr<QShortcut> plugKey;
    if (simulation) {
        simulation->Attach(*window);
        window->SetSimulatedPlugHandler([&simulation](bool plug) { simulation->SetPlugged(plug); });
        // F8 unplugs the simulated mouse and plugs it in again.
        plugKey = std::make_unique<QShortcut>(QKeySequence(Qt::Key_F8), window->Widget());
        plugKey->setContext(Qt::ApplicationShortcut);
        QObject::connect(plugKey.get(), &QShortcut::activated,
                         [&simulation] { simulation->Toggle(); });
    }

    // Requests of later starts arrive on the instance socket.
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, *window);
    // The start-up benchmark's exit: once the first frame is drawn, end the
    // process at once, as the close button does.
    if (options.quitWhenShown)
        Tessel::Manager::PostToUI([&window] {
            window->PaintNow();
            Tessel::Manager::ExitProcess(0);
        });
    window->ShowModal(show);
    watcher.reset();
    plugKey.reset();
    if (simulation)
        simulation->Mouse()->SetHotPlugCallback(nullptr);
    PublishMainWindow(nullptr);
    window.reset();
    return 1;
}

} // namespace tq
