// A private X server for the X11 tests; it picks a free display number
// itself (-displayfd) and reports it once it accepts connections.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// Starts an Xvfb child process, learns its display from a pipe and ends it again with the object
// that owns it. The constructor does all the work: it finds the program, spawns it with the pipe's
// write end and reads the reply. Failures along the way raise nothing; they leave the name empty,
// which callers test through Name().
extern char** environ;

namespace tqtest {

// Skips empty PATH entries, which a shell would take as the current directory, and returns an
// empty string when nothing matches.
inline std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

class Xvfb {
public:
    explicit Xvfb(const std::vector<std::string>& extraArgs = {}) {
        const std::string program = FindProgram("Xvfb");
        int fds[2];
        if (program.empty() || pipe(fds) != 0) {
            return;
        }
        // Only the read end closes on exec; the server must inherit the write end, whose number it
        // is given.
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::vector<std::string> args = {program,     "-displayfd", std::to_string(fds[1]),
                                         "-nolisten", "tcp",        "-screen",
                                         "0",         "320x240x24"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        // The pointers lead into the strings of args, so args must not change from here until the
        // spawn.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            // A failed spawn leaves the pid unspecified; 0 marks that there is no child.
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        // With our copy closed, a server that dies gives end of file at once instead of a wait to
        // the deadline.
        close(fds[1]);
        if (pid_ != 0) {
            name_ = ReadDisplayNumber(fds[0]);
        }
        close(fds[0]);
    }
    ~Xvfb() {
        // kill with pid 0 would signal the test's own process group.
        if (pid_ != 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    static bool Installed() { return !FindProgram("Xvfb").empty(); }
    // ":N", or empty when the server did not come up.
    const std::string& Name() const { return name_; }

private:
    // Reads up to the newline, so "7\n" gives ":7"; end of file or ten seconds without a full line
    // gives an empty name.
    static std::string ReadDisplayNumber(int fd) {
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) {
                continue;
            }
            char c = 0;
            if (read(fd, &c, 1) != 1) {
                return {};
            }
            if (c == '\n') {
                return ":" + number;
            }
            number += c;
        }
        return {};
    }

    pid_t pid_ = 0;
    std::string name_;
};

} // namespace tqtest
