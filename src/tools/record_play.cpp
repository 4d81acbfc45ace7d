#include "tools/record_play.h"

#ifndef _WIN32
#include <signal.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/replay_file.h"
#include "tools/standard_output.h"

namespace {

// A SIGINT, SIGTERM or SIGHUP that comes while an ended run is written
// waits until it is written: the writer would otherwise remove its unfinished
// file and end the game, and the run would be lost without a word. Whatever
// the signal then does (the window's quit, or the end of the process), the
// run is in the file and its line printed.
struct SignalsHeld {
#ifndef _WIN32
    sigset_t before;
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, sig);
        sigprocmask(SIG_BLOCK, &held, &before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
#else
    SignalsHeld() {}  // Windows' console events stop the game on a thread of their own
#endif
};

void writeFinished(RecordingSession& session) {
    if (session.recorder.finished.empty()) return;
    const SignalsHeld held;
    for (const Replay& run : session.recorder.finished) {
        size_t bytes = 0;
        if (writeReplayFile(session.path, run, bytes)) {
            session.writeFailed = false;
            std::fputs("REPLAY_WRITTEN: ", stdout);
            printEscaped(stdout, session.path);
            std::printf(": %s, %u steps, %zu bytes\n", runEndWord(run.end), replayStepCount(run), bytes);
            std::fflush(stdout);
        } else {
            const int error = errno;
            session.writeFailed = true;
            std::fputs("varnek-zolt: the replay could not be written to ", stderr);
            printEscaped(stderr, session.path);
            std::fprintf(stderr, ": %s\n", std::strerror(error));
        }
    }
    session.recorder.finished.clear();
}

}  // namespace

bool openRecording(RecordingSession& session, const char* path) {
    session.path = path;
    session.writeFailed = false;
    session.recorder = RunRecorder{};
    if (!openPlay(session.play)) return false;
    session.play.loop.recorder = &session.recorder;
    return true;
}

bool recordingFrame(RecordingSession& session) {
    const bool open = playFrame(session.play);
    writeFinished(session);
    return open;
}

void closeRecording(RecordingSession& session) {
    closePlay(session.play);
    session.recorder = RunRecorder{};
}

int runRecordedPlay(const char* path) {
    RecordingSession session;
    if (!openRecording(session, path)) return 1;
    while (recordingFrame(session)) {
    }
    closeRecording(session);
    return session.writeFailed ? 3 : 0;
}
