// How long the window takes to end after the exit request from the socket,
// now that it closes the store (checkpointing the write-ahead log into the
// file) and removes its socket file first. Two cases, alternating, so a
// busy machine slows both alike: the log as a start leaves it, and a log
// of about 3.5 MiB not yet checkpointed (SQLite checkpoints by itself at
// about 4 MiB, so no log grows larger in use). Prints each median next to
// the goal (200 ms) and the median ratio of the full log's exit to the
// short one's. Runs offscreen in a private home.
#include "ProcessRun.h"
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "store/DataStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace tq;
using Clock = std::chrono::steady_clock;

constexpr InstanceMessage kExitRequest{1691, 0, 610};

struct Exit {
    double ms = -1;
    uintmax_t logBytes = 0; // the log's size when the request went out
    bool clean = false;     // ended with 0, no socket and no log left
};

pid_t StartWindow() {
    const std::string program = std::string(TQ_PROGRAM_DIR) + "/tq2280vx";
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), "--simulate", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool WaitForSocket() {
    for (int i = 0; i < 2000; ++i) {
        if (SingleInstance(DatabaseFolder(), RuntimeFolder()).Send({}))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Steps of one new macro, written through a connection of our own beside
// the window's, in one transaction: the log holds them all.
void FillTheLog() {
    DataStore store;
    if (!store.OpenStore(DataFolder(), u"TQ2280VX"))
        return;
    MacroDefinition macro;
    macro.name = u"bench";
    std::vector<MacroEvent> events(40000);
    for (size_t i = 0; i < events.size(); ++i) {
        events[i].record_index = static_cast<int32_t>(i);
        events[i].desc = std::u16string(40, u'k');
    }
    (void)store.AddMacroWithEvents(macro, std::move(events));
    (void)store.CloseStore(); // not the last connection: no checkpoint
}

Exit RunOnce(bool fullLog) {
    Exit exit;
    const pid_t pid = StartWindow();
    if (pid < 0 || !WaitForSocket())
        return exit;
    if (fullLog)
        FillTheLog();
    const std::string database = DatabaseFolder() + "TQ2280VX_data_kvp.db";
    std::error_code error;
    exit.logBytes = std::filesystem::file_size(database + "-wal", error);
    const auto start = Clock::now();
    int status = 0;
    if (!SingleInstance(DatabaseFolder(), RuntimeFolder()).Send({kExitRequest}) ||
        waitpid(pid, &status, 0) != pid)
        return exit;
    exit.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::string socket = SingleInstance(DatabaseFolder(), RuntimeFolder()).SocketPath();
    exit.clean = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                 !std::filesystem::exists(socket, error) &&
                 !std::filesystem::exists(database + "-wal", error);
    return exit;
}

template <typename T> T MedianOf(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    if (tq::bench::EnterPrivateHome().empty())
        return 1;
    std::vector<double> shortLog;
    std::vector<double> fullLog;
    std::vector<double> ratios;
    std::vector<uintmax_t> fullBytes;
    bool clean = true;
    for (int i = 0; i < rounds; ++i) {
        const Exit a = RunOnce(false);
        const Exit b = RunOnce(true);
        clean = clean && a.clean && b.clean;
        shortLog.push_back(a.ms);
        fullLog.push_back(b.ms);
        fullBytes.push_back(b.logBytes);
        ratios.push_back(b.ms / a.ms);
    }
    std::printf("exit request to the end of the process, median of %d%s\n", rounds,
                clean ? "" : " -- an exit left its socket or log, or failed");
    std::printf("  log as the start leaves it      %7.1f ms (goal <= 200)\n", MedianOf(shortLog));
    std::printf("  log of %4.1f MiB to checkpoint   %7.1f ms (goal <= 200)\n",
                static_cast<double>(MedianOf(fullBytes)) / (1 << 20), MedianOf(fullLog));
    std::printf("  full log's exit to the short one's %5.2f\n", MedianOf(ratios));
    return clean ? 0 : 1;
}
