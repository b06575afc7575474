#include "app/Startup.h"

#include "app/DeviceMainDlg.h"
#include "app/MessageBox.h"
#include "app/WaitDlg.h"
#include "i18n/Language.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/CommandLine.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"
#include "ui/CompositeControls.h"
#include "ui/Manager.h"
#include "ui/detail/QtText.h"
#include <QApplication>
#include <QSocketNotifier>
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
        else if (!value("--screenshot=", options.screenshot) &&
                 !value("--screenshot-of=", options.screenshotOf))
            value("--program-folder=", options.programFolder);
    }
    return options;
}

constexpr unsigned kMainStyle = Tessel::kStylePopup | Tessel::kStyleVisible |
                                Tessel::kStyleClipSiblings | Tessel::kStyleClipChildren;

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
    } else if (options.screenshotOf == "settings") {
        if (auto* tabs = window.GetControl<Tessel::MTabCtrl>(45)) {
            tabs->SetEnabled(true);
            tabs->Choose(4);
        }
        written = window.RenderToFile(path);
    } else {
        written = window.RenderToFile(path);
    }
    return written ? 0 : 2;
}

} // namespace

std::unique_ptr<QObject> WatchInstanceRequests(SingleInstance& instance, DeviceMainDlg& window) {
    if (instance.ListenFd() < 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(instance.ListenFd(), QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                     [&instance, &window] {
                         for (const InstanceMessage& m : instance.AcceptMessages())
                             window.OnWindowMessage(m.message, static_cast<uintptr_t>(m.wParam),
                                                    static_cast<intptr_t>(m.lParam));
                     });
    return notifier;
}

int RunApplication(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (!options.programFolder.empty())
        OverrideProgramFolder(FromUtf8(options.programFolder));
    const bool screenshot = !options.screenshot.empty();

    // One copy per session: a later start asks the first to come forward.
    SingleInstance instance;
    if (!screenshot && instance.Acquire() == SingleInstance::Role::Secondary) {
        (void)instance.Send({kComeForward});
        return 0;
    }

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

    auto window = std::make_unique<DeviceMainDlg>();
    PublishMainWindow(window.get());
    if (!window->Create(nullptr, kAppTitle, kMainStyle, 0,
                        {0, 0, DeviceMainDlg::kWidth, DeviceMainDlg::kHeight}))
        return 1;
    window->CenterWindow();
    if (screenshot)
        return TakeScreenshot(*window, options);

    // Requests of later starts arrive on the instance socket.
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, *window);
    if (options.quitWhenShown)
        Tessel::Manager::PostToUI([&window] { window->EndDialog(0); });
    window->ShowModal(show);
    watcher.reset();
    PublishMainWindow(nullptr);
    window.reset();
    return 1;
}

} // namespace tq
