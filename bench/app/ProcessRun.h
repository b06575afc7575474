// What the whole-process benchmarks share: a private home for the programs
// they start, and one timed run of a program.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tq::bench {

// Points HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR into a fresh folder under
// /tmp and selects Qt's offscreen platform; the folder, or empty when none
// could be made.
inline std::string EnterPrivateHome() {
    char home[] = "/tmp/tq-bench-XXXXXX";
    if (mkdtemp(home) == nullptr)
        return {};
    const std::string root = home;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    mkdir((root + "/run").c_str(), 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return root;
}

struct ProcessRun {
    double ms = -1;    // from fork to the end of the child
    long maxRssKb = 0; // the child's peak resident memory
    bool ok = false;   // it ended normally with exit code 0
};

// With output, the child's standard output goes to that file.
inline ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args,
                             const char* output = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (output != nullptr) {
            const int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0)
                _exit(126);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return {};
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss,
            WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

} // namespace tq::bench
