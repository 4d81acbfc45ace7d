// VARNEK//ZOLT: the command line picks a tool mode or play.
#include <cstring>

#include "game/play.h"
#include "tools/capture.h"
#include "tools/smoke_test.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--smoke-test") == 0) {
        return runSmokeTest();
    }
    if (argc >= 3 && std::strcmp(argv[1], "--capture") == 0) {
        return runCapture(argv[2]);
    }
    return runPlay();
}
