// A second program for the single-instance tests, started as a separate
// process. Modes:
//   start           behave as a program start: come forward and exit 0 when
//                   another instance runs, else print "primary" and exit 3
//   crash           become the first instance, then die without cleaning up
//   program-folder  print ProgramFolder()
#include "platform/Folders.h"
#include "platform/SingleInstance.h"
#include "platform/Text.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    if (std::strcmp(argv[1], "program-folder") == 0) {
        std::printf("%s\n", tq::ToUtf8(tq::ProgramFolder()).c_str());
        return 0;
    }
    tq::SingleInstance instance;
    tq::SingleInstance::Role role = instance.Acquire();
    if (std::strcmp(argv[1], "crash") == 0)
        _exit(role == tq::SingleInstance::Role::Primary ? 9 : 2);
    if (role == tq::SingleInstance::Role::Secondary) {
        (void)instance.Send({tq::kComeForward});
        return 0;
    }
    std::printf("primary\n");
    return 3;
}
