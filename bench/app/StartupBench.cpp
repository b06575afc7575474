// Cold start to the first shown main window, against a minimal Qt Widgets
// program showing a window of the same size with one line of text, in a
// private home: offscreen, then on a private X server (Xvfb) where one is
// installed. The runs alternate, so a busy machine
// slows both alike; each round gives one ratio, and the median of those is
// the figure. Prints the time and the peak resident memory, each as a ratio
// to the reference next to its goal. An empty window is shown as well, for
// the share of the font database.
#include "ProcessRun.h"
#include "support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Run = tq::bench::ProcessRun;

Run RunOnce(const std::string& program, const std::vector<std::string>& args) {
    return tq::bench::RunProcess(program, args);
}

Run Median(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.ms < b.ms; });
    return runs[runs.size() / 2];
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One comparison on the platform the environment selects now.
void Compare(const char* where, int rounds) {
    const std::string dir = TQ_PROGRAM_DIR;
    std::vector<Run> app;
    std::vector<Run> reference;
    std::vector<Run> withText;
    for (int i = 0; i < rounds; ++i) {
        reference.push_back(RunOnce(dir + "/tq_bench_minimal_window", {}));
        withText.push_back(RunOnce(dir + "/tq_bench_minimal_window", {"--text"}));
        app.push_back(RunOnce(dir + "/tq2280vx", {"--quit-when-shown"}));
    }
    std::vector<double> timeRatios;
    std::vector<double> memoryRatios;
    for (int i = 0; i < rounds; ++i) {
        timeRatios.push_back(app[i].ms / withText[i].ms);
        memoryRatios.push_back(static_cast<double>(app[i].maxRssKb) /
                               static_cast<double>(withText[i].maxRssKb));
    }
    const Run a = Median(app);
    const Run r = Median(reference);
    const Run t = Median(withText);
    std::printf("cold start to first shown window, median of %d (%s)%s\n", rounds, where,
                a.ok && t.ok ? "" : " -- a run failed");
    std::printf("  tq2280vx                 %8.1f ms  peak RSS %6ld KiB\n", a.ms, a.maxRssKb);
    std::printf("  bare window, one text    %8.1f ms  peak RSS %6ld KiB\n", t.ms, t.maxRssKb);
    std::printf("  bare window, empty       %8.1f ms  peak RSS %6ld KiB\n", r.ms, r.maxRssKb);
    std::printf("  start time ratio to the one-text window  %5.2f (goal <= 1.2)\n",
                MedianOf(timeRatios));
    std::printf("  peak memory ratio to the one-text window %5.2f (goal <= 1.3)\n",
                MedianOf(memoryRatios));
    std::printf("  start time ratio to the empty window     %5.2f\n", a.ms / r.ms);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::string root = tq::bench::EnterPrivateHome();
    if (root.empty())
        return 1;
    Compare("offscreen", rounds);

    // The same on an X server of its own, as a desktop draws it.
    if (!tqtest::Xvfb::Installed()) {
        std::printf("private X server: Xvfb is not installed, skipped\n");
        return 0;
    }
    const tqtest::Xvfb server({"-screen", "0", "1280x1024x24"});
    if (server.Name().empty()) {
        std::printf("private X server: Xvfb did not start, skipped\n");
        return 0;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", server.Name().c_str(), 1);
    Compare("private X server", rounds);
    return 0;
}
