// VARNEK//ZOLT: the command line picks a tool mode or play.
#include <cstring>

#include "game/play.h"
#include "tools/capture.h"
#include "tools/record_play.h"
#include "tools/replay_link_print.h"
#include "tools/replay_verify.h"
#include "tools/replay_watch.h"
#include "tools/smoke_test.h"

// argc is tested before each argv read, so strcmp never gets a missing argument.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--smoke-test") == 0) {
        return runSmokeTest();
    }
    if (argc >= 3 && std::strcmp(argv[1], "--capture") == 0) {
        return runCapture(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--record") == 0) {
        return runRecordedPlay(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--replay") == 0) {
        // The option is read only after the file; any other word there, or none, falls through to
        // watching.
        if (argc >= 4 && std::strcmp(argv[3], "--verify") == 0) {
            return runReplayVerify(argv[2]);
        }
        if (argc >= 4 && std::strcmp(argv[3], "--link") == 0) {
            return runReplayLink(argv[2]);
        }
        return runReplayWatch(argv[2]);
    }
    // Also reached by an unknown option or one lacking its file: --capture alone gives argc 2 and
    // starts play.
    return runPlay();
}
