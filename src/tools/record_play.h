// --record PATH: the game as usual, and each run that ends (won, lost or
// restarted) written to PATH as its replay when it ends, the newest in place
// of the one before. A run the window is closed on never ended, so the last
// one that did stays in the file.
#pragma once

#include "game/play.h"
#include "replay/run_recorder.h"

struct RecordingSession {
    PlaySession play;
    RunRecorder recorder;
    const char* path;
    bool writeFailed;  // the latest run's replay could not be written
};

// openPlay, with the recorder on. False when no window could be opened.
bool openRecording(RecordingSession& session, const char* path);
// One frame of play; then each run that ended in it is written out, with one
// line: "REPLAY_WRITTEN: PATH: won, 3462 steps, 4930 bytes" on standard
// output, or why not on standard error (an old file at PATH stays whole).
bool recordingFrame(RecordingSession& session);
void closeRecording(RecordingSession& session);

// Returns the exit code: 0 after play, 1 when no window could be opened, 3
// when the latest ended run's replay could not be written.
int runRecordedPlay(const char* path);
