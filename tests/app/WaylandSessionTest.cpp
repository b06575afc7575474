// The window in a Wayland session: a headless weston with XWayland, as a
// Wayland desktop runs it. Fails where weston is missing: the project's
// script installs it.
#include "app/MainWindowFixture.h"
#include "app/SystemTextOutput.h"
#include "i18n/Language.h"
#include "support/SessionBus.h"
#include "support/Weston.h"
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <optional>

namespace tq::test {
namespace {

class WaylandSession : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(tqtest::Weston::Installed())
            << "weston is not installed (scripts/install-deps.sh): no Wayland session to test in";
        weston.emplace();
        ASSERT_TRUE(weston->Running()) << "weston did not start";
        // The programs on the session's display ask its bus; ours, not the user's.
        ASSERT_TRUE(tqtest::UsePrivateSessionBus()) << "dbus-daemon did not start";
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
            ::unsetenv(name);
        MainWindowTest::TearDown();
    }
    // As a Wayland desktop starts a program: no platform chosen for Qt.
    QProcessEnvironment SessionEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(weston->Display()));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"),
                   QString::fromStdString(tqtest::Weston::Socket()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                   QString::fromStdString(weston->RuntimeFolder()));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        return env;
    }
    std::optional<tqtest::Weston> weston;
};

// On XWayland on purpose: Qt is not left to look for a Wayland plug-in
// and warn that it has none.
TEST_F(WaylandSession, TheWindowStartsThereOnXWayland) {
    QProcess program;
    program.setProcessEnvironment(SessionEnvironment());
    program.start(QStringLiteral(TQ_PROGRAM_DIR "/tq2280vx"),
                  {QStringLiteral("--simulate"), QStringLiteral("--quit-when-shown")});
    ASSERT_TRUE(program.waitForFinished(30000));
    const std::string err = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << err;
    EXPECT_EQ(err.find("plugin"), std::string::npos) << err;
}

// Without XWayland the window needs Qt's Wayland plug-in: where it is not
// installed the start says so in one line instead of Qt's abort.
TEST_F(WaylandSession, WithoutXWaylandTheStartSaysWhatIsMissing) {
    QProcessEnvironment env = SessionEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TQ_PROGRAM_DIR "/tq2280vx"),
                  {QStringLiteral("--simulate"), QStringLiteral("--quit-when-shown")});
    ASSERT_TRUE(program.waitForFinished(30000));
    const std::string err = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                          QStringLiteral("/platforms/libqwayland-generic.so"))) {
        EXPECT_EQ(program.exitCode(), 0) << err; // natively, through qt6-wayland
        return;
    }
    EXPECT_EQ(program.exitCode(), 1) << err;
    EXPECT_NE(err.find("tq2280vx: this Wayland session has no XWayland"), std::string::npos) << err;
    EXPECT_NE(err.find("qt6-wayland"), std::string::npos) << err;
}

// XWayland takes the injected keys but hands them to X11 programs only: the
// first emoji press says so, once per run.
TEST_F(WaylandSession, EmojiTypingSaysItReachesOnlyX11Programs) {
    ::setenv("DISPLAY", weston->Display().c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", tqtest::Weston::Socket().c_str(), 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    std::unique_ptr<TextOutput> output = CreateSystemTextOutput();
    ASSERT_NE(dynamic_cast<X11OnlyTextOutput*>(output.get()), nullptr);
    textOutput = output.get();
    mouse->Plug(SimInterface::Wired);
    Open();
    RunQueued();
    EXPECT_EQ(MessageOfEmojiPress(1), LookUpText(kTextEmojiX11ProgramsOnly));
    EXPECT_NE(LookUpText(kTextEmojiX11ProgramsOnly).find(u"X11"), std::u16string::npos);
    EXPECT_TRUE(MessageOfEmojiPress(2).empty());
    window.reset(); // before the output it types through
}

} // namespace
} // namespace tq::test
