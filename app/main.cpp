#include "app/Startup.h"

int main(int argc, char** argv) {
    return tq::RunApplication(argc, argv);
}
