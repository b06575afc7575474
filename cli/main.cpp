// tq2280vxctl: the mouse's settings from a terminal.
#include "cli/CtlComplete.h"
#include "cli/CtlSession.h"
#include "platform/FileBytes.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    tq::IgnoreFileSizeSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The bash completion: the finished words, then the one being typed.
    if (!args.empty() && args.front() == "--complete") {
        const std::string current = args.size() > 1 ? args.back() : "";
        const std::vector<std::string> words(args.begin() + 1,
                                             args.size() > 1 ? args.end() - 1 : args.end());
        for (const std::string& word : tq::CompleteCtl(words, current, tq::StoredMacroChoices))
            std::printf("%s\n", word.c_str());
        return 0;
    }
    const tq::CtlRunResult run = tq::RunCtl(tq::ParseCtlArguments(args), {});
    // The results first, then what went wrong, also when both go to one pipe.
    std::fputs(run.out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(run.err.c_str(), stderr);
    return run.exitCode;
}
