// A program of a test's, started with its own arguments and environment,
// whose standard output is read line by line; it ends with the object.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace tqtest {

// Starts a program with its standard output on a pipe, and cuts what arrives there into lines. The
// constructor spawns the child and keeps the read end; NextLine then moves bytes from the pipe
// through a buffer that lasts between calls. A failed start raises no error: NextLine just returns
// empty. Destruction ends the child and waits for it.
class LineProcess {
public:
    LineProcess(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        int fds[2];
        if (args.empty() || pipe(fds) != 0)
            return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::vector<char*> argv;
        // Copies, because the spawn call takes pointers to non-const characters.
        std::vector<std::string> a = args;
        for (std::string& s : a)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> e = env;
        std::vector<char*> envp;
        for (std::string& s : e)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // argv[0] is used as a path, with no search of PATH, and the child gets env alone, nothing
        // inherited.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // While this process held a write end, read would never report the end of the output.
        close(fds[1]);
        out_ = fds[0];
    }
    ~LineProcess() {
        if (pid_ != 0) {
            // With pid 0, kill would signal this whole process group, hence the check above.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
    LineProcess(const LineProcess&) = delete;
    LineProcess& operator=(const LineProcess&) = delete;

    // The next whole line, waiting at most timeoutMs; empty on time-out or
    // at the end of the output.
    std::string NextLine(int timeoutMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            // Searched before any wait: if one read brings "a\nb\n", this call returns "a" and the
            // next returns "b" without polling.
            const size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            // Recomputed each round, so output trickling in without a newline cannot stretch the
            // time-out.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (out_ < 0 || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return {};
            char chunk[512];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            // An unfinished last line stays in the buffer and is not returned.
            if (n <= 0)
                return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    pid_t pid_ = 0;
    int out_ = -1;
    std::string buffer_;
};

} // namespace tqtest
