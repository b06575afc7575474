#include "app/Startup.h"
#include "app/ExitSignals.h"

#include "app/DeviceMainDlg.h"
#include "app/FontWarmUp.h"
#include "app/InstanceWatcher.h"
#include "app/MessageBox.h"
#include "app/QtPlatform.h"
#include "app/Screenshot.h"
#include "app/Simulation.h"
#include "app/StoreOpenAhead.h"
#include "device/DeviceCatalogue.h"
#include "device/DeviceLink.h"
#include "device/HidApiAccess.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/BuildVersion.h"
#include "platform/CommandLine.h"
#include "platform/Folders.h"
#include "platform/PrivateFiles.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "store/DataStore.h"
#include "ui/Manager.h"
#include "ui/detail/DialogWidget.h"
#include "ui/detail/QtText.h"
#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tq {
namespace {

constexpr unsigned kMainStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                                Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;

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
    return std::make_unique<InstanceWatcher>(instance, window);
}

std::string ProbeMouse(bool& found) {
    const DeviceCatalogue catalogue = LoadCatalogue(std::filesystem::path(ToUtf8(ProgramFolder())));
    const std::vector<DeviceInfo> modes = ModesOfType(catalogue, kActiveDeviceType);
    HidApiAccess hid;
    const std::vector<HidDeviceEntry> entries = hid.Enumerate();
    static constexpr const char* kModeNames[] = {"wired", "receiver", "Bluetooth",
                                                 "receiver (second mode)"};
    std::string report;
    found = false;
    for (const HidDeviceEntry& entry : entries) {
        for (const DeviceInfo& mode : modes) {
            if (mode.vendor_id != entry.vendor_id || mode.product_id != entry.product_id)
                continue;
            char line[512];
            std::snprintf(line, sizeof line,
                          "found: %s, %s, vendor %04X product %04X, usage page %04X usage %02X, "
                          "%s\n",
                          ToUtf8(mode.name).c_str(),
                          mode.dev_mode >= 0 && mode.dev_mode <= 3 ? kModeNames[mode.dev_mode]
                                                                   : "unknown connection",
                          entry.vendor_id, entry.product_id, entry.usage_page, entry.usage,
                          entry.path.c_str());
            report += line;
            found = true;
            break;
        }
    }
    if (!found)
        report = "no " + std::string(modes.empty() ? "mouse of the catalogue" : "TQ2280VX") +
                 " among " + std::to_string(entries.size()) + " HID interfaces\n";
    return report;
}

std::vector<std::string> MissingProgramFiles(const std::string& folder) {
    std::vector<std::string> missing;
    const std::string language = "language/" + std::to_string(kEnglishLanguageId) + ".lan";
    for (const std::string& file : {std::string("config.xml"), language}) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder + file, error))
            missing.push_back(file);
    }
    return missing;
}

namespace {

// Runs the event loop until the worker has made its initial read (or found
// no mouse to read) and every change it posted is applied; bounded. The
// check runs when the worker ends a task, after what that task posted.
void WaitForInitialRead(DeviceMainDlg& window) {
    constexpr int kLimitMs = 15000;
    DeviceWorker* worker = window.Worker();
    if (worker == nullptr)
        return;
    QEventLoop loop;
    // Checks posted by the worker may run after the wait: they find no loop.
    auto waiting = std::make_shared<QEventLoop*>(&loop);
    auto check = [waiting, worker, &window] {
        if (*waiting != nullptr && worker->QueuedTasks().empty() &&
            (worker->InitialReadDone() || !window.DevicePresent()))
            (*waiting)->quit();
    };
    worker->SetTaskEndHook([check] { Tessel::Manager::PostToUI(check); });
    Tessel::Manager::PostToUI(check); // for a read that ended before the hook was set
    QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
    loop.exec();
    worker->SetTaskEndHook({});
    *waiting = nullptr;
}

} // namespace

namespace {

constexpr const char* kProgramName = "tq2280vx";

void Complain(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, text.c_str());
}

// Whether Qt has a screen to open windows on: a real one, or a virtual
// platform (offscreen) that needs none; None is a display variable missing.
enum class Screen { None, Virtual, Real };

Screen ScreenOfSession() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const std::string_view platform = chosen != nullptr ? chosen : "";
    if (platform.starts_with("xcb"))
        return set("DISPLAY") ? Screen::Real : Screen::None;
    if (platform.starts_with("wayland"))
        return set("WAYLAND_DISPLAY") ? Screen::Real : Screen::None;
    if (!platform.empty())
        return Screen::Virtual;
    return set("DISPLAY") || set("WAYLAND_DISPLAY") ? Screen::Real : Screen::None;
}

// A start that ends before its window says why on standard error and, on a
// screen the user looks at, in a box too: a menu entry has no terminal.
void ComplainOnScreen(const std::string& text) {
    Complain(text);
    if (!ChooseQtPlatform().empty() || ScreenOfSession() != Screen::Real)
        return;
    int argc = 1;
    char name[] = "tq2280vx";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, Tessel::detail::ToQString(kAppTitle),
                          QString::fromStdString(text));
}

// Why the program folder was looked in, for the messages that name it.
std::string WhyThisFolder(bool named) {
    if (named)
        return "looked there because --program-folder names it";
    return "looked there because the program runs from " + ToUtf8(ExecutableFolder()) +
           "; --program-folder=DIR names another";
}

// Names the files a start cannot do without that the program folder lacks,
// or a config.xml that cannot serve; false when all is well.
bool ComplainOfMissingProgramFiles(const std::string& folder, bool named) {
    const auto missing = MissingProgramFiles(folder);
    if (missing.empty()) {
        const std::string problem = CatalogueProblem(std::filesystem::path(folder));
        if (problem.empty())
            return false;
        ComplainOnScreen(folder + "config.xml " + problem + " (" + WhyThisFolder(named) + ")");
        return true;
    }
    std::string list;
    for (const std::string& file : missing)
        list += (list.empty() ? "" : ", ") + file;
    ComplainOnScreen("missing from the program folder " + folder + ": " + list + " (" +
                     WhyThisFolder(named) + ")");
    return true;
}

// Answers what needs no window and no single copy: help, mistakes, missing
// files, the version and the probe. A value when the process ends here.
std::optional<int> AnswerWithoutWindow(const ParsedCommandLine& parsed, const char* program) {
    const CommandLineOptions& options = parsed.options;
    if (!options.programFolder.empty())
        OverrideProgramFolder(FromUtf8(options.programFolder));
    const std::string folder = ToUtf8(ProgramFolder());
    if (!parsed.error.empty() ||
        (options.simulate && !ParseSimulateOption(*options.simulate).has_value())) {
        Complain(parsed.error.empty()
                     ? "--simulate takes wired, receiver, receiver-unlinked or bluetooth"
                     : parsed.error);
        // A copy without its files is the greater trouble: say so as well.
        (void)ComplainOfMissingProgramFiles(folder, !options.programFolder.empty());
        std::fprintf(stderr, "Try '%s --help'.\n", program);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(CommandLineHelp(program).c_str(), stdout);
        return 0;
    }
    if (options.simPlug)
        return std::nullopt; // talks to the running copy only
    if (ComplainOfMissingProgramFiles(folder, !options.programFolder.empty()))
        return kExitMissingFiles;
    if (options.version) {
        const DeviceCatalogue catalogue = LoadCatalogue(std::filesystem::path(folder));
        if (!catalogue.hasVersion) {
            Complain(folder + "config.xml names no software version");
            return 1;
        }
        std::fputs(VersionLine(ToUtf8(kAppTitle), ToUtf8(catalogue.version)).c_str(), stdout);
        return 0;
    }
    if (options.probe) {
        bool found = false;
        std::fputs(ProbeMouse(found).c_str(), stdout);
        return found ? 0 : 1;
    }
    return std::nullopt;
}

// The arguments of this start as the user typed them, for a message that
// says they were not used: "--simulate=bluetooth was" or "-a, -b were".
std::string ArgumentsNamed(int argc, char** argv) {
    std::string list;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i)
        list += (list.empty() ? "" : ", ") + std::string(argv[i]);
    if (list.empty())
        return list;
    return list + (argc > 2 ? " were" : " was");
}

// One copy per session. A value when this start ends here: a running copy
// was asked to come forward, or there is no safe way to be the only one.
std::optional<int> BecomeTheOnlyCopy(SingleInstance& instance, const CommandLineOptions& options,
                                     const std::string& arguments) {
    switch (instance.Acquire()) {
    case SingleInstance::Role::Secondary:
        if (options.simPlug)
            return instance.Send({{kMsgSimulatedPlug, *options.simPlug ? 1 : 0, 0}}) ? 0 : 1;
        if (instance.Send({kComeForward})) {
            // The running window keeps its own options; say so rather than
            // let the user believe these took effect.
            if (!arguments.empty())
                Complain("a copy is already running: its window was brought forward and " +
                         arguments + " not applied");
            return 0;
        }
        if (instance.SocketPath().empty())
            Complain(
                "a running copy holds the lock " + instance.LockPath() +
                " but cannot be asked to come forward: " + SingleInstance::NoSocketFolderProblem());
        else
            Complain("a running copy holds the lock but does not answer on " +
                     instance.SocketPath());
        return 1;
    case SingleInstance::Role::Unavailable:
        Complain("cannot make sure that only one copy runs: " + instance.Problem());
        return kExitNoSingleInstance;
    case SingleInstance::Role::Primary:
        if (instance.ListenFd() < 0) // still the only copy on the store
            Complain("a later start cannot bring this window forward: " + instance.Problem());
        break;
    }
    if (options.simPlug) {
        Complain("no running copy to plug or unplug the simulated mouse of");
        return 1;
    }
    return std::nullopt;
}

// Qt aborts without its platform plug-in or a display; one line and a
// plain failure instead.
bool QtCanStart() {
    if (const std::string why = ChooseQtPlatform(); !why.empty()) {
        Complain(why);
        return false;
    }
    if (ScreenOfSession() == Screen::None) {
        Complain("no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    return true;
}

// The HID access layer the DeviceLink is built on: the simulated mouse, or
// hidapi.
struct MouseAccess {
    std::unique_ptr<Simulation> simulation;
    std::shared_ptr<HidAccess> hid;
};

// Chosen before the link's first use.
MouseAccess ConfigureMouseAccess(const CommandLineOptions& options) {
    MouseAccess access;
    if (options.simulate) {
        access.simulation = std::make_unique<Simulation>(*ParseSimulateOption(*options.simulate),
                                                         SystemClock::Instance());
        access.hid = access.simulation->Mouse();
    } else {
        access.hid = std::make_shared<HidApiAccess>(); // the link adds the trace itself
    }
    (void)DeviceLink::ConfigureInstance(access.hid, SystemClock::Instance());
    return access;
}

void PrepareToolkit(QApplication& app, bool screenshot) {
    QApplication::setApplicationName(Tessel::detail::ToQString(kAppTitle));
    QApplication::setQuitOnLastWindowClosed(false);

    // Every start begins in English, whatever an earlier run stored.
    AppSettings settings;
    if (!screenshot) // only under the lock: no write of another copy is under way
        settings.RemoveStaleTemporaries();
    if (settings.Create())
        (void)settings.StoreLanguageId(kEnglishLanguageId);
    SetCurrentLanguageId(kEnglishLanguageId);

    Tessel::Manager::SetFontName(u"Open Sans Semibold");
    Tessel::Manager::SetInstance(&app);
    Tessel::Manager::SetSkinFolder(ProgramFolder() + u"skin/");
}

// The main window, made and placed; null when it could not be made.
std::unique_ptr<DeviceMainDlg> OpenMainWindow(const MouseAccess& access, bool screenshot,
                                              StoreOpenAhead& storeOpening) {
    MainWindowDevices devices;
    devices.hid = access.hid;
    devices.awaitStore = [&storeOpening] { storeOpening.Wait(); };
    // A screenshot of the simulated mouse needs no udev notifications.
    devices.watchHotPlug = !(screenshot && access.simulation);
    auto window = std::make_unique<DeviceMainDlg>(std::move(devices));
    PublishMainWindow(window.get());
    if (!screenshot)
        window->FitToScreenFromTheStart();
    if (!window->Create(nullptr, kAppTitle, kMainStyle, 0,
                        {0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight})) {
        PublishMainWindow(nullptr);
        return nullptr;
    }
    // A screenshot keeps the design size whatever the virtual screen.
    if (screenshot)
        window->CenterWindow();
    else
        window->FitToScreen();
    return window;
}

int RunScreenshot(std::unique_ptr<DeviceMainDlg> window, const CommandLineOptions& options) {
    WaitForInitialRead(*window);
    const int code = TakeScreenshot(*window, options);
    window.reset(); // stops and joins the worker: the store is as it left it
    // The file is written and closed: the process ends as the close
    // button ends it, without taking Qt's objects apart one by one.
    Tessel::Manager::ExitProcess(code);
    return code;
}

// The window plugs and unplugs the simulated mouse; F8 unplugs it and plugs
// it in again.
std::unique_ptr<QShortcut> AttachSimulation(Simulation& simulation, DeviceMainDlg& window) {
    simulation.Attach(window);
    window.SetSimulatedPlugHandler([&simulation](bool plug) { simulation.SetPlugged(plug); });
    auto plugKey = std::make_unique<QShortcut>(QKeySequence(Qt::Key_F8), window.Widget());
    plugKey->setContext(Qt::ApplicationShortcut);
    QObject::connect(plugKey.get(), &QShortcut::activated, [&simulation] { simulation.Toggle(); });
    return plugKey;
}

// The window's run, until the user ends it.
int RunWindow(std::unique_ptr<DeviceMainDlg>& window, SingleInstance& instance,
              const MouseAccess& access, const CommandLineOptions& options,
              ExitSignals& exitSignals) {
    std::unique_ptr<QShortcut> plugKey;
    if (access.simulation)
        plugKey = AttachSimulation(*access.simulation, *window);
    // Requests of later starts arrive on the instance socket.
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, *window);
    // A signal to end asks as a later start's exit request does.
    (void)exitSignals.Watch(
        [&window] { (void)window->PostMessage(kMsgExternalExit, 0, kExternalExitCode); });
    // The exit ends the process without unwinding, the worker as it stands
    // (a write under way was waited for), yet leaves nothing of the run
    // behind: the store closed, its write-ahead log checkpointed and removed,
    // once a store operation under way is over; then the socket file.
    Tessel::Manager::SetExitCleanup([&instance] {
        (void)DataStore::Instance().CloseStore();
        instance.Release();
    });
    // The start-up benchmark's exit: once the first frame is drawn, end the
    // process at once, as the close button does.
    if (options.quitWhenShown)
        Tessel::Manager::PostToUI([&window] {
            window->PaintNow();
            Tessel::Manager::ExitProcess(0);
        });
    if (options.hide)
        window->StartInTray();
    window->ShowModal(options.hide ? 0 : 1);
    Tessel::Manager::SetExitCleanup(nullptr);
    watcher.reset();
    plugKey.reset();
    if (access.simulation)
        access.simulation->Mouse()->SetHotPlugCallback(nullptr);
    PublishMainWindow(nullptr);
    window.reset();
    return 1;
}

} // namespace

int RunApplication(int argc, char** argv) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (auto code = AnswerWithoutWindow(parsed, argc > 0 && argv[0] ? argv[0] : kProgramName))
        return *code;
    const CommandLineOptions& options = parsed.options;
    const bool screenshot = !options.screenshot.empty();
    // Most starts go on to make a window: its fonts are read from here on,
    // beside everything before its first frame. A start that ends sooner
    // waits for the reading and gives it back.
    FontWarmUp fonts;

    (void)CreateStoreFolders();
    // From here on a signal to end waits for the window and its clean exit
    // (a start that ends before it raises the signal again). A screenshot
    // ends by them as before.
    std::unique_ptr<ExitSignals> exitSignals;
    if (!screenshot)
        exitSignals = std::make_unique<ExitSignals>();
    SingleInstance instance;
    if (!screenshot)
        if (auto code = BecomeTheOnlyCopy(instance, options, ArgumentsNamed(argc, argv)))
            return *code;
    if (const std::string closed = CloseStoreToOthers(); !closed.empty())
        Complain(closed);
    if (!QtCanStart())
        return 1;
    // A window follows: the store is opened beside Qt's set-up.
    StoreOpenAhead storeOpening(DataStore::Instance());
    const MouseAccess access = ConfigureMouseAccess(options);

    QApplication app(argc, argv);
    fonts.ApplicationMade();
    const auto fontsRead = qScopeGuard([&fonts] { fonts.Finish(); });
    PrepareToolkit(app, screenshot);
    std::unique_ptr<DeviceMainDlg> window = OpenMainWindow(access, screenshot, storeOpening);
    if (!window)
        return 1;
    if (screenshot)
        return RunScreenshot(std::move(window), options);
    return RunWindow(window, instance, access, options, *exitSignals);
}
} // namespace tq
