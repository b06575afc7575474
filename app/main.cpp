/*
 * Calls IgnoreFileSizeSignal first, then returns RunApplication's result as the exit status.
 */
#include "app/Startup.h"
#include "platform/FileBytes.h"

int main(int argc, char** argv) {
    tq::IgnoreFileSizeSignal();
    return tq::RunApplication(argc, argv);
}
