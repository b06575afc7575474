// The whole `tq2280vx --simulate --screenshot=FILE` process (start, the
// worker's initial read of the simulated mouse, drawing, the worker stopped
// and joined, exit) against a bare Qt window of the same size drawn into a
// PNG file, both offscreen and in a private home, paired in one run. Prints
// the medians and their ratio (goal: at most 2). A second reference shows the
// application's own screenshot in the bare window: a picture of a skinned
// window takes far longer to encode than a plain one, and this one encodes
// the same pixels (after decoding them).
#include "ProcessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Milliseconds from fork to the end of the child; negative when it failed.
double RunOnce(const std::string& program, const std::vector<std::string>& args) {
    const tq::bench::ProcessRun run = tq::bench::RunProcess(program, args);
    return run.ok ? run.ms : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string root = tq::bench::EnterPrivateHome();
    if (root.empty())
        return 1;
    const std::string dir = TQ_PROGRAM_DIR;
    const std::string shot = root + "/shot.png";
    const std::string png = root + "/reference.png";
    std::vector<double> app;
    std::vector<double> plain;
    std::vector<double> samePicture;
    for (int i = 0; i < rounds; ++i) {
        plain.push_back(RunOnce(dir + "/tq_bench_png_window", {png}));
        app.push_back(RunOnce(dir + "/tq2280vx", {"--simulate", "--screenshot=" + shot}));
        samePicture.push_back(RunOnce(dir + "/tq_bench_png_window", {png, shot}));
    }
    bool failed = false;
    for (const std::vector<double>* runs : {&app, &plain, &samePicture})
        failed =
            failed || std::any_of(runs->begin(), runs->end(), [](double ms) { return ms < 0; });
    const double a = Median(app);
    const double r = Median(plain);
    const double p = Median(samePicture);
    std::printf("screenshot of the simulated mouse, whole process, median of %d (offscreen)\n",
                rounds);
    std::printf("  tq2280vx --simulate --screenshot      %8.1f ms\n", a);
    std::printf("  bare Qt window to PNG                 %8.1f ms  ratio %.2f (goal <= 2)\n", r,
                a / r);
    std::printf("  bare window, the same picture to PNG  %8.1f ms  ratio %.2f\n", p, a / p);
    if (failed)
        std::printf("  a run failed\n");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return failed ? 1 : 0;
}
