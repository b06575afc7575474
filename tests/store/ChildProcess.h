// Runs a piece of the test in a forked child, for what only a process of its
// own can show: a kill at a given file size, a full disk, another user, two
// copies of the program. The child reports through its exit code (0 for
// success); gtest assertions do not reach the parent from there.
#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace tq::test {

struct ChildEnd {
    bool exited = false; // ended by _exit rather than a signal
    int code = -1;       // exit code, or the signal number
};

inline pid_t StartChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    return child;
}

inline ChildEnd WaitChild(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return {};
    }
    if (WIFEXITED(status)) {
        return {true, WEXITSTATUS(status)};
    }
    return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

inline ChildEnd RunChild(const std::function<int()>& body) {
    return WaitChild(StartChild(body));
}

} // namespace tq::test
