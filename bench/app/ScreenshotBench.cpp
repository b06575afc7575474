// The whole `tq2280vx --simulate --screenshot=FILE` process (start, the
// worker's initial read of the simulated mouse, drawing, the worker stopped
// and joined, exit) against a bare Qt window of the same size drawn into a
// PNG file, in a private home, offscreen and then on a private X server.
// The runs alternate, so a busy machine slows both alike; each round gives
// one ratio, and the median of those is the figure (goal: at most 1.6). A
// second reference shows the application's own screenshot in the bare
// window: a picture of a skinned window takes far longer to encode than a
// plain one, and this one encodes the same pixels (after decoding them).
#include "ProcessRun.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// One series on the platform the environment selects; false when a run failed.
bool Series(const std::string& root, int rounds, const char* where) {
    const std::string dir = TQ_PROGRAM_DIR;
    const std::string shot = root + "/shot.png";
    const std::string png = root + "/reference.png";
    std::vector<double> app, plain, samePicture, plainRatios, sameRatios;
    bool failed = false;
    for (int i = 0; i < rounds; ++i) {
        plain.push_back(RunOnce(dir + "/tq_bench_png_window", {png}));
        app.push_back(RunOnce(dir + "/tq2280vx", {"--simulate", "--screenshot=" + shot}));
        samePicture.push_back(RunOnce(dir + "/tq_bench_png_window", {png, shot}));
        failed = failed || plain.back() < 0 || app.back() < 0 || samePicture.back() < 0;
        plainRatios.push_back(app.back() / plain.back());
        sameRatios.push_back(app.back() / samePicture.back());
    }
    std::printf("screenshot of the simulated mouse, whole process, median of %d (%s)\n", rounds,
                where);
    std::printf("  tq2280vx --simulate --screenshot      %8.1f ms\n", Median(app));
    std::printf("  bare Qt window to PNG                 %8.1f ms  ratio %.2f (goal <= 1.6)\n",
                Median(plain), Median(plainRatios));
    std::printf("  bare window, the same picture to PNG  %8.1f ms  ratio %.2f\n",
                Median(samePicture), Median(sameRatios));
    if (failed)
        std::printf("  a run failed\n");
    return !failed;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string root = tq::bench::EnterPrivateHome();
    if (root.empty())
        return 1;
    bool ok = Series(root, rounds, "offscreen");
    if (tqtest::Xvfb::Installed()) {
        const tqtest::Xvfb server({"-screen", "0", "1280x900x24"});
        if (server.Name().empty()) {
            std::printf("the private X server did not start\n");
            ok = false;
        } else {
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            setenv("DISPLAY", server.Name().c_str(), 1);
            ok = Series(root, rounds, ("X server " + server.Name()).c_str()) && ok;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return ok ? 0 : 1;
}
