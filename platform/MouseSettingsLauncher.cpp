/*
 * Finds an installed mouse settings program and starts it as an independent process.
 * OpenMouseSettings reads the environment, FindMouseSettingsCommand matches kPrograms against the
 * path folders to build an argument vector, and SpawnDetached runs that vector. An empty vector
 * means "not found" all the way through. Nothing is kept between calls, so each one searches
 * afresh.
 */
#include "platform/MouseSettingsLauncher.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tq {

namespace {

struct SettingsProgram {
    std::string_view desktop; // as named in XDG_CURRENT_DESKTOP
    std::string_view program;
    std::string_view argument; // empty: none
};

// Order matters: among entries of one desktop the first installed program wins, so kcmshell6 goes
// before kcmshell5. The same order serves as the fallback for other desktops.
constexpr std::array<SettingsProgram, 7> kPrograms{{
    {"GNOME", "gnome-control-center", "mouse"},
    {"KDE", "kcmshell6", "kcm_mouse"},
    {"KDE", "kcmshell5", "kcm_mouse"},
    {"XFCE", "xfce4-mouse-settings", ""},
    {"MATE", "mate-mouse-properties", ""},
    {"X-Cinnamon", "cinnamon-settings", "mouse"},
    {"LXQt", "lxqt-config-input", ""},
}};

// Empty parts are kept: "a::b" gives "a", "" and "b", and empty text gives one empty part. The
// parts point into text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

bool IsExecutableFile(const std::string& path) {
    // stat follows links, so a link to a program counts. The regular-file test is needed because a
    // folder with search permission also passes X_OK.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Relative folders (and the empty entry, the current folder) are skipped:
// a click must not run whatever lies in the folder we were started from.
std::string FindOnPath(std::string_view pathList, std::string_view program) {
    for (std::string_view folder : Split(pathList, ':')) {
        if (folder.empty() || folder.front() != '/')
            continue;
        std::string candidate(folder);
        if (candidate.back() != '/')
            candidate += '/';
        candidate += program;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

std::vector<std::string> CommandFor(std::string_view pathList, const SettingsProgram& entry) {
    std::string path = FindOnPath(pathList, entry.program);
    if (path.empty())
        return {};
    std::vector<std::string> argv{path};
    if (!entry.argument.empty())
        argv.emplace_back(entry.argument);
    return argv;
}

} // namespace

std::vector<std::string> FindMouseSettingsCommand(std::string_view pathList,
                                                  std::string_view currentDesktop) {
    // For "ubuntu:GNOME", "ubuntu" matches no entry, then "GNOME" tries gnome-control-center. If
    // that is not installed, the second loop tries the whole table whatever the desktop.
    for (std::string_view desktop : Split(currentDesktop, ':'))
        for (const auto& entry : kPrograms)
            if (!desktop.empty() && entry.desktop == desktop)
                if (auto argv = CommandFor(pathList, entry); !argv.empty())
                    return argv;
    for (const auto& entry : kPrograms)
        if (auto argv = CommandFor(pathList, entry); !argv.empty())
            return argv;
    return {};
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty())
        return false;
    std::vector<char*> args;
    // The pointers refer to argv's own strings, so argv must stay unchanged until the spawn
    // returns. The closing null marks the end of the list.
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    // Its own session, default signal handling and an open signal mask: the
    // settings program must not inherit what our toolkit set up.
    sigset_t none, reset;
    sigemptyset(&none);
    sigemptyset(&reset);
    // A signal ignored here would stay ignored in the new program; only handlers are reset by exec
    // itself.
    for (int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        sigaddset(&reset, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &reset);
    posix_spawnattr_setflags(&attr,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    // A first argument with a slash is run as it is; only a bare name would be searched for on the
    // path. The result is an error number, not -1 with errno.
    int rc = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return false;
    // Reap it whenever it ends, so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // Waits for this one child, so other children's exit statuses are left alone; an
        // interrupted wait is repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool OpenMouseSettings() {
    const char* path = std::getenv("PATH");
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    // An unset variable becomes empty text, since a string_view must not be built from null. With
    // no PATH the search finds nothing.
    std::vector<std::string> argv =
        FindMouseSettingsCommand(path ? path : "", desktop ? desktop : "");
    return !argv.empty() && SpawnDetached(argv);
}

} // namespace tq
