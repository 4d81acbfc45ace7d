/*
 * Turns a replay file into one line of standard output: the file is read and checked, encoded as a
 * link fragment and printed, or a refusal line is printed in its place.
 */
#include "tools/replay_link_print.h"

#include <cstdio>
#include <string>

#include "replay/replay_link.h"
#include "tools/replay_file.h"
#include "tools/replay_verify.h"
#include "tools/standard_output.h"

int runReplayLink(const char* path) {
    Replay replay;
    std::string why;
    int code = 0;
    if (!readReplayFile(path, replay, why)) {
        std::fputs("REPLAY_REFUSED: ", stdout);
        printEscaped(stdout, path);
        std::printf(": %s\n", why.c_str());
        code = kVerifyRefused;
    } else {
        const std::string fragment = replayLinkFragment(replay);
        // An overlong fragment only adds a warning on standard error; it is still printed below
        // and the exit code stays 0.
        if (fragment.size() > kReplayLinkMaxChars) {
            std::fprintf(stderr, "varnek-zolt: this run makes a link of %zu characters, longer than a page "
                                 "takes (%zu)\n", fragment.size(), kReplayLinkMaxChars);
        }
        std::printf("%s\n", fragment.c_str());
    }
    if (!finishStandardOutput()) {
        std::fprintf(stderr, "varnek-zolt: the link could not be written to standard output\n");
        return kVerifyReportLost;
    }
    return code;
}
