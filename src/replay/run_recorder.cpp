/*
 * Keeps at most one run open: a start opens it, steps and holds extend it, and a win, a loss or
 * another start moves it to the finished list. Steps and holds outside an open run are ignored.
 */
#include "replay/run_recorder.h"

namespace {

void finish(RunRecorder& recorder, RunEnd end, const World& world) {
    endReplay(recorder.run, end, world);
    recorder.finished.push_back(std::move(recorder.run));
    recorder.run = Replay{};
    recorder.recording = false;
}

}  // namespace

void recordRunStart(RunRecorder& recorder, const World& world) {
    if (recorder.recording) finish(recorder, RunEnd::Restarted, world);
    recorder.run = beginReplay(world);
    recorder.recording = true;
}

void recordStep(RunRecorder& recorder, const InputFrame& input, const World& after) {
    if (!recorder.recording) return;
    // Appended before the end checks, so the deciding step is in the finished replay.
    appendReplayStep(recorder.run, input);
    if (after.mode == GameMode::Won) finish(recorder, RunEnd::Won, after);
    if (after.mode == GameMode::Lost) finish(recorder, RunEnd::Lost, after);
}

void recordHold(RunRecorder& recorder) {
    if (recorder.recording) appendReplayHold(recorder.run);
}
