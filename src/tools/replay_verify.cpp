// The one line, last on standard output:
//   REPLAY_MATCHED: PATH: won after 3462 steps, checksum 0x1b2c3d4e
//   REPLAY_MISMATCHED: PATH: the end state differs from the recorded one (...)
//   REPLAY_MISMATCHED: PATH: the run ended lost, where the recording says won (...)
//   REPLAY_REFUSED: PATH: the reason
// A replay that goes on after its run was won or lost is refused once the
// check finds the end: no recording holds such steps.
// A mismatched replay from another platform's build names that build, the
// first thing to look at when a run crossed platforms and ended elsewhere.
#include "tools/replay_verify.h"

#include <cstdio>
#include <memory>
#include <string>

#include "tools/replay_file.h"
#include "tools/standard_output.h"
#include "replay/replay_playback.h"

namespace {

void startLine(const char* word, const char* path) {
    std::fputs(word, stdout);
    printEscaped(stdout, path);
    std::fputs(": ", stdout);
}

}  // namespace

int runReplayVerify(const char* path) {
    Replay replay;
    std::string why;
    int code;
    auto world = std::make_unique<World>();
    ReplayCheck check = {};
    if (readReplayFile(path, replay, why)) {
        initWorld(*world);
        check = checkReplay(replay, *world);
        if (check.stepsAfterEnd) why = kStepsAfterEndText;
    }
    if (!why.empty()) {
        startLine("REPLAY_REFUSED: ", path);
        std::printf("%s\n", why.c_str());
        code = kVerifyRefused;
    } else if (check.matched) {
        startLine("REPLAY_MATCHED: ", path);
        std::printf("%s after %u steps, checksum 0x%08x\n", runEndWord(replay.end), check.steps,
                    check.checksum);
        code = kVerifyMatched;
    } else {
        startLine("REPLAY_MISMATCHED: ", path);
        if (check.end != replay.end) {
            std::printf("the run ended %s, where the recording says %s (checksum 0x%08x after %u steps, "
                        "recorded 0x%08x",
                        runEndWord(check.end), runEndWord(replay.end), check.checksum, check.steps,
                        replay.checksum);
        } else {
            std::printf("the end state differs from the recorded one (checksum 0x%08x after %u steps, "
                        "recorded 0x%08x",
                        check.checksum, check.steps, replay.checksum);
        }
        if (replay.platform != replayPlatform()) {
            std::printf(" by %s", replayPlatformName(replay.platform));
        }
        std::printf(")\n");
        code = kVerifyMismatched;
    }
    if (!finishStandardOutput()) {
        std::fprintf(stderr, "varnek-zolt: the replay check could not write its report to standard output\n");
        return kVerifyReportLost;
    }
    return code;
}
