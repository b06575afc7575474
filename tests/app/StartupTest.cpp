// The real executable in a private home: first start, and a second start
// that asks the running window to come forward.
#include "app/Startup.h"
#include "app/AppFixture.h"
#include "app/DeviceMainDlg.h"
#include "device/DeviceLink.h"
#include "device/sim/SimulatedMouse.h"
#include "mouse/EmojiTyping.h"
#include "platform/AppSettings.h"
#include "platform/AppTitle.h"
#include "platform/BuildVersion.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "store/DataStore.h"
#include "support/TestClock.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tq {
namespace {

const QString kProgram = QStringLiteral(TQ_PROGRAM_DIR "/tq2280vx");

class Startup : public test::AppHome {
protected:
    int RunProgram(const QStringList& arguments,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(kProgram, arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        out = process.readAllStandardOutput().toStdString();
        err = process.readAllStandardError().toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // Without any display: what must not need one never reaches Qt.
    int RunWithoutDisplay(const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return RunProgram(arguments, env);
    }
    bool DataFolderMade() const {
        return QDir(QString::fromStdString(root + "/Documents")).exists();
    }
    std::string out;
    std::string err;
};

TEST_F(Startup, TheCommandLineIsAnsweredBeforeAnyDisplay) {
    ASSERT_EQ(RunWithoutDisplay({QStringLiteral("--help")}), 0) << err;
    for (const char* option :
         {"-hide", "--help", "--version", "--probe", "--simulate", "--sim-plug", "--sim-unplug",
          "--program-folder=", "--screenshot=", "--screenshot-of=", "--screenshot-language=",
          "--quit-when-shown", "TQ2280VX_HID_TRACE", "TQ2280VX_INPUT_TRACE"})
        EXPECT_NE(out.find(option), std::string::npos) << option;

    EXPECT_EQ(RunWithoutDisplay({QStringLiteral("--version")}), 0) << err;
    EXPECT_EQ(out, "TQ2280VX gaming mouse V1.0.0 (" + std::string(BuildVersion()) + ")\n");

    struct Mistake {
        QStringList arguments;
        const char* named;
    };
    const Mistake mistakes[] = {
        {{QStringLiteral("--bogus")}, "--bogus"},
        {{QStringLiteral("stray")}, "stray"},
        {{QStringLiteral("--help"), QStringLiteral("--HIDE")}, "--HIDE"},
        {{QStringLiteral("--simulate=usb")}, "--simulate"},
        {{QStringLiteral("--screenshot-of=everything")}, "--screenshot-of"},
        {{QStringLiteral("--screenshot-language=zh")}, "--screenshot-language"},
    };
    for (const Mistake& m : mistakes) {
        EXPECT_EQ(RunWithoutDisplay(m.arguments), 2) << m.named;
        EXPECT_NE(err.find(m.named), std::string::npos) << err;
        EXPECT_TRUE(out.empty()) << out;
    }
    EXPECT_FALSE(DataFolderMade());
}

TEST_F(Startup, ProbeSaysWhatItFound) {
    const int code = RunWithoutDisplay({QStringLiteral("--probe")});
    ASSERT_TRUE(code == 0 || code == 1) << err;
    if (code == 0)
        EXPECT_EQ(out.rfind("found: TQ2280VX", 0), 0u) << out;
    else
        EXPECT_NE(out.find("no TQ2280VX among"), std::string::npos) << out;
}

// A binary copied without its resources, or a folder that lacks them.
// Qt aborts where the platform it is told to use has no plug-in: the start
// ends before Qt with one line of ours; a list with one installed runs.
TEST_F(Startup, APlatformQtLacksEndsWithOneLineOfOurs) {
    struct Case {
        const char* platform;
        int code;
    };
    const Case cases[] = {{"nosuch", 1}, {"nosuch:arg=1;other", 1}, {"nosuch;offscreen", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        EXPECT_EQ(
            RunProgram({QStringLiteral("--simulate"), QStringLiteral("--quit-when-shown")}, env),
            c.code)
            << err;
        if (c.code == 0)
            continue;
        EXPECT_EQ(err.rfind("tq2280vx: QT_QPA_PLATFORM=" + std::string(c.platform), 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST_F(Startup, MissingProgramFilesAreNamedBeforeAnyWindowOrDatabase) {
    const std::string folder = root + "/empty-program";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/language")));
    const QString option = QString::fromStdString("--program-folder=" + folder);
    EXPECT_EQ(RunProgram({option, QStringLiteral("--quit-when-shown")}), 3);
    EXPECT_NE(err.find(folder + "/"), std::string::npos) << err;
    EXPECT_NE(err.find("config.xml"), std::string::npos) << err;
    EXPECT_NE(err.find("language/1033.lan"), std::string::npos) << err;
    EXPECT_FALSE(DataFolderMade());
    EXPECT_FALSE(AppSettings().Exists());

    // A mistake on the command line is still a mistake, but the missing
    // files are named too: they are what the user must mend first.
    EXPECT_EQ(RunProgram({option, QStringLiteral("--simulate"), QStringLiteral("info")}), 2);
    EXPECT_NE(err.find("\"info\""), std::string::npos) << err;
    EXPECT_NE(err.find("config.xml"), std::string::npos) << err;

    // With config.xml there, only the language file is missing.
    QFile::copy(QStringLiteral(TQ_PROGRAM_DIR "/config.xml"),
                QString::fromStdString(folder + "/config.xml"));
    EXPECT_EQ(RunProgram({option, QStringLiteral("--version")}), 3);
    EXPECT_EQ(err.find("config.xml,"), std::string::npos) << err;
    EXPECT_NE(err.find("language/1033.lan"), std::string::npos) << err;
}

// A config.xml that is there but cannot serve is refused as a missing one
// is: named with what is wrong, before any window or database.
TEST_F(Startup, ADamagedCatalogueIsAStartUpError) {
    const std::string folder = root + "/damaged-program";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder + "/language")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TQ_PROGRAM_DIR "/language/1033.lan"),
                            QString::fromStdString(folder + "/language/1033.lan")));
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "is empty"},
        {"<config><device>", "is not well-formed XML"},
        {"<settings/>", "has no config element"},
        {"<config><software version=\"V1\"/></config>", "lists no mouse"},
    };
    const QString option = QString::fromStdString("--program-folder=" + folder);
    for (const Case& c : cases) {
        QFile file(QString::fromStdString(folder + "/config.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        EXPECT_EQ(RunProgram({option, QStringLiteral("--simulate")}), 3) << c.problem;
        EXPECT_NE(err.find(folder + "/config.xml " + c.problem), std::string::npos) << err;
        EXPECT_NE(err.find("because --program-folder names it"), std::string::npos) << err;
        EXPECT_FALSE(DataFolderMade()) << c.problem;
    }
}

// Qt would abort without a display: one line and exit 1 instead.
TEST_F(Startup, NoDisplayIsSaidInOneLine) {
    EXPECT_EQ(RunWithoutDisplay({QStringLiteral("--simulate")}), 1);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A lock that cannot be made beside the store: never a second window on
// it, and the reason on standard error.
TEST_F(Startup, NoSafeLockMeansAnErrorNotASecondWindow) {
    ASSERT_TRUE(
        QDir().mkpath(QString::fromStdString(DatabaseFolder() + "tq2280vx-gaming-mouse.lock")));
    EXPECT_EQ(RunProgram({QStringLiteral("--quit-when-shown")}), 4);
    EXPECT_NE(err.find("only one copy"), std::string::npos) << err;
    EXPECT_NE(err.find("tq2280vx-gaming-mouse.lock"), std::string::npos) << err;
}

// The lock is the store's: a start with another runtime folder (or none, as
// under cron or su) finds the running copy and opens no second window.
TEST_F(Startup, AnotherRuntimeFolderStillFindsTheRunningCopy) {
    SingleInstance running;
    ASSERT_EQ(running.Acquire(), SingleInstance::Role::Primary);
    const QString elsewhere = QString::fromStdString(root + "/run2");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile::setPermissions(elsewhere,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), elsewhere);
    process.setProcessEnvironment(env);
    process.start(kProgram, {QStringLiteral("--simulate"), QStringLiteral("--quit-when-shown")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_NE(process.readAllStandardError().toStdString().find("does not answer"),
              std::string::npos);
}

// A run killed between writing settings.ini's temporary file and renaming it
// left the file behind; the next start that holds the lock removes it.
TEST_F(Startup, StaleSettingsTemporariesAreRemovedAtStart) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    const QString stale = QString::fromStdString(settings.FilePath() + ".Xy12Zw");
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(RunProgram({QStringLiteral("--simulate"), QStringLiteral("--quit-when-shown")}), 0)
        << err;
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(settings.Exists());
}

// A copy that holds the lock but never answers: the later start says so.
TEST_F(Startup, ARunningCopyThatDoesNotAnswerIsAnError) {
    SingleInstance instance;
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    QFile::remove(QString::fromStdString(instance.SocketPath()));
    EXPECT_EQ(RunProgram({}), 1);
    EXPECT_NE(err.find("does not answer"), std::string::npos) << err;
}

// Without $XDG_RUNTIME_DIR, and the fallback folder in /tmp taken by
// another user, a later start has no socket to ask: it names the lock it
// found and the folder it could not use, never an empty path.
TEST_F(Startup, ARunningCopyWithoutASocketFolderIsNamed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kUser = 65534;
    const std::string fallback = "/tmp/tq2280vx-" + std::to_string(kUser);
    struct stat before {};
    const bool existed = ::lstat(fallback.c_str(), &before) == 0;
    ASSERT_TRUE(existed ? ::lchown(fallback.c_str(), 0, 0) == 0
                        : ::mkdir(fallback.c_str(), 0700) == 0);
    SingleInstance running(DatabaseFolder(), std::string());
    ASSERT_EQ(running.AcquireLock(), SingleInstance::Role::Primary);
    // The home and the lock file are the user's; this process holds the lock.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(entry.path().c_str(), kUser, kUser), 0) << entry.path();
    ASSERT_EQ(::chown(root.c_str(), kUser, kUser), 0);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([] {
        if (::setgid(kUser) != 0 || ::setuid(kUser) != 0)
            ::_exit(99);
    });
    process.start(kProgram, {});
    EXPECT_TRUE(process.waitForFinished(20000));
    const std::string said = process.readAllStandardError().toStdString();
    if (existed)
        EXPECT_EQ(::lchown(fallback.c_str(), before.st_uid, before.st_gid), 0);
    else
        (void)::rmdir(fallback.c_str());
    EXPECT_EQ(process.exitCode(), 1) << said;
    EXPECT_NE(said.find("holds the lock " + running.LockPath() + " but cannot be asked"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(fallback + " cannot be made one"), std::string::npos) << said;
}

TEST_F(Startup, AFreshHomeGetsTheSettingsFileAndTheDataFolders) {
    const QString shot = QString::fromStdString(root + "/shot.png");
    EXPECT_EQ(RunProgram({QStringLiteral("--screenshot=") + shot}), 0);
    EXPECT_TRUE(QFileInfo(shot).size() > 0);
    AppSettings settings;
    EXPECT_TRUE(settings.Exists());
    EXPECT_EQ(settings.ReadValue("LCID"), 1033);
    EXPECT_EQ(settings.ReadDeviceType(), 101);
    EXPECT_TRUE(
        QDir(QString::fromStdString(root + "/Documents/TQ2280VX gaming mouse MouseDbFiles/db"))
            .exists());
}

// The languages of the program folder other than English, which each of
// their pictures is compared with.
std::vector<std::string> OtherLanguages() {
    std::vector<std::string> ids;
    const QDir folder(QStringLiteral(TQ_PROGRAM_DIR "/language"));
    for (const QString& file : folder.entryList({QStringLiteral("*.lan")}, QDir::Files))
        if (const std::string id = QFileInfo(file).completeBaseName().toStdString(); id != "1033")
            ids.push_back(id);
    return ids;
}

class ScreenshotLanguage : public Startup, public ::testing::WithParamInterface<std::string> {
protected:
    // The names --screenshot-of takes, as its complaint about a wrong one
    // lists them ("--screenshot-of takes main, keys, ...").
    std::vector<std::string> ScreenshotNames() {
        EXPECT_EQ(RunWithoutDisplay({QStringLiteral("--screenshot-of=?")}), 2);
        std::vector<std::string> names;
        const size_t list = err.find(" takes ");
        if (list == std::string::npos)
            return names;
        std::string rest = err.substr(list + 7);
        rest = rest.substr(0, rest.find('\n'));
        for (size_t start = 0; start < rest.size();) {
            const size_t end = std::min(rest.find(", ", start), rest.size());
            names.push_back(rest.substr(start, end - start));
            start = end + 2;
        }
        return names;
    }
    QImage Draw(const std::string& name, const std::string& language) {
        const QString shot = QString::fromStdString(root + "/" + name + "-" + language + ".png");
        EXPECT_EQ(RunProgram({QStringLiteral("--simulate"), QStringLiteral("--screenshot=") + shot,
                              QString::fromStdString("--screenshot-of=" + name),
                              QString::fromStdString("--screenshot-language=" + language)}),
                  0)
            << name << " " << language << ": " << err;
        return QImage(shot);
    }
};

// Every name --help lists draws, in the chosen language: the same size as in
// English (the menu but for its width), and other pixels (the wait dialog
// alone shows no text).
TEST_P(ScreenshotLanguage, EveryNameDrawsInTheLanguage) {
    ASSERT_EQ(RunWithoutDisplay({QStringLiteral("--help")}), 0);
    const std::string help = out;
    const std::vector<std::string> names = ScreenshotNames();
    ASSERT_GE(names.size(), 10u) << err;
    for (const std::string& name : names) {
        EXPECT_NE(help.find(name), std::string::npos) << name << " is not in --help";
        const QImage english = Draw(name, "1033");
        const QImage other = Draw(name, GetParam());
        // A menu is as wide as its longest text; the rest keep their size.
        EXPECT_GE(std::min(english.width(), english.height()), 50) << name;
        EXPECT_GE(std::min(other.width(), other.height()), 50) << name;
        if (name != "tray-menu") {
            EXPECT_EQ(other.size(), english.size()) << name;
        }
        if (name != "wait") {
            EXPECT_NE(other, english) << name << " looks as in English";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotLanguage, ::testing::ValuesIn(OtherLanguages()),
                         [](const auto& info) { return "Language" + info.param; });

// A picture that cannot be made says why and writes nothing.
TEST_F(Startup, AScreenshotThatCannotBeMadeSaysWhy) {
    struct Case {
        const char* simulate;
        const char* language;
        const char* said;
    };
    const Case cases[] = {
        {"--simulate", "9999", "no language file 9999.lan"},
        {"--simulate=bluetooth", "2052", "a language is chosen only with a configurable mouse"},
    };
    const QString shot = QString::fromStdString(root + "/none.png");
    for (const Case& c : cases) {
        EXPECT_EQ(RunProgram(
                      {QString::fromLatin1(c.simulate), QStringLiteral("--screenshot=") + shot,
                       QStringLiteral("--screenshot-language=") + QString::fromLatin1(c.language)}),
                  2)
            << c.said;
        EXPECT_NE(err.find(std::string("--screenshot-language=") + c.language + ": " + c.said),
                  std::string::npos)
            << err;
        EXPECT_FALSE(QFileInfo::exists(shot)) << c.said;
    }
}

TEST_F(Startup, ScreenshotsOfThePagesAreDrawn) {
    QImage pages[2];
    const char* names[] = {"performance", "settings"};
    for (int i = 0; i < 2; ++i) {
        const QString shot = QString::fromStdString(root + "/" + names[i] + ".png");
        ASSERT_EQ(RunProgram({QStringLiteral("--simulate"),
                              QStringLiteral("--screenshot-of=") + QString::fromLatin1(names[i]),
                              QStringLiteral("--screenshot=") + shot}),
                  0)
            << names[i] << err;
        ASSERT_TRUE(pages[i].load(shot)) << names[i];
    }
    EXPECT_EQ(pages[0].size(), pages[1].size());
    EXPECT_NE(pages[0], pages[1]); // each its own tab
}

TEST_F(Startup, EveryStartBeginsInEnglish) {
    AppSettings settings;
    ASSERT_TRUE(settings.Create());
    ASSERT_TRUE(settings.StoreLanguageId(2052));
    EXPECT_EQ(
        RunProgram({QStringLiteral("--screenshot=") + QString::fromStdString(root + "/s.png")}), 0);
    EXPECT_EQ(settings.ReadValue("LCID"), 1033);
}

// Whether a thread of Qt's pool is still in this process, ended ones
// included until the system has taken them away (their name reads empty).
bool PoolThreadsRemain() {
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error)) {
        std::ifstream comm(it->path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.empty() || name == "Thread (pooled)")
            return true;
    }
    return false;
}

TEST_F(Startup, ASecondStartExitsWith0AndBringsTheFirstForward) {
    // This process plays the first instance, started with "-hide".
    SingleInstance instance;
    ASSERT_EQ(instance.Acquire(), SingleInstance::Role::Primary);
    // Without a worker thread: this process forks the second start.
    TestClock clock;
    auto mouse = std::make_shared<SimulatedMouse>(clock);
    DeviceLink link(mouse, clock);
    DataStore store;
    RecordingTextOutput text(clock);
    MainWindowDevices devices{&link, &store, mouse, &clock, &text, false, false, nullptr};
    DeviceMainDlg window(std::move(devices));
    ASSERT_TRUE(window.Create(nullptr, kAppTitle, 0, 0, {0, 0, 1121, 780}));
    window.ShowWindow(Tessel::kShowMinimized);
    std::unique_ptr<QObject> watcher = WatchInstanceRequests(instance, window);
    ASSERT_NE(watcher, nullptr);
    // Nor the pool threads that drew the window's art: they are ended, and
    // gone from the process, too.
    QThreadPool::globalInstance()->waitForDone();
    // No events meanwhile: a paint could start pool threads again.
    for (int i = 0; i < 500 && PoolThreadsRemain(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(PoolThreadsRemain());

    QProcess second;
    second.start(kProgram, {});
    EXPECT_TRUE(tq::test::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(
        tq::test::WaitUntil([&] { return window.IsWindowVisible() && !window.IsIconic(); }, 5000));
    EXPECT_TRUE(second.readAllStandardError().isEmpty());

    // Options of a later start are not the running window's: it says so.
    QProcess third;
    third.start(kProgram, {QStringLiteral("--simulate=bluetooth")});
    EXPECT_TRUE(tq::test::WaitUntil([&] { return third.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(third.exitCode(), 0);
    const std::string said = third.readAllStandardError().toStdString();
    EXPECT_NE(said.find("--simulate=bluetooth was not applied"), std::string::npos) << said;
}

} // namespace
} // namespace tq
