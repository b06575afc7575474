// tq2280vxctl: the mouse's settings from a terminal.
#include "cli/CtlSession.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const tq::CtlRunResult run = tq::RunCtl(tq::ParseCtlArguments(args), {});
    std::fputs(run.out.c_str(), stdout);
    std::fputs(run.err.c_str(), stderr);
    return run.exitCode;
}
