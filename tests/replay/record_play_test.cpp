// --record through the real play loop, headless: keys and the mouse go
// through SDL's event queue under the offscreen video driver, and each ended
// run's replay lands in the file, where the game's own --verify finds it
// repeats the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <signal.h>

#include "platform/platform_file_replace.h"
#include "play/play_driver.h"
#include "replay/verify_with_the_game.h"
#include "tools/record_play.h"
#include "tools/replay_file.h"

namespace {

using play_driver::clickButton;
using play_driver::pressKey;

constexpr int kPatience = 120;  // frames for a press to take effect

std::string scratchPath(const char* name) {
    const std::string dir = std::string(VZ_TEST_BINARY_DIR) + "/record_play";
    std::system(("mkdir -p '" + dir + "'").c_str());
    const std::string path = dir + "/" + name;
    std::remove(path.c_str());
    return path;
}

std::vector<char> contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The file holds a restarted run of some length, which the game's own check
// finds repeats it.
void expectRestartedRunThatVerifies(const std::string& path) {
    Replay replay;
    std::string why;
    ASSERT_TRUE(readReplayFile(path.c_str(), replay, why)) << why;
    EXPECT_EQ(replay.end, RunEnd::Restarted);
    EXPECT_GT(replayStepCount(replay), 100u);
    std::string out;
    EXPECT_EQ(verifyWithTheGame(path, out), 0) << out;
    EXPECT_EQ(out.rfind("REPLAY_MATCHED: " + path + ": restarted after ", 0), 0u) << out;
}

class RecordPlay : public ::testing::Test {
protected:
    void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 1); }
    void TearDown() override {
        if (open) closeRecording(session);
    }
    void start(const std::string& path) {
        ASSERT_TRUE(openRecording(session, path.c_str()));
        open = true;
    }
    World& world() { return *session.play.world; }
    template <typename Seen>
    bool framesUntil(Seen seen) {
        for (int n = 0; n < kPatience; ++n) {
            if (!recordingFrame(session)) return false;
            if (seen()) return true;
        }
        return false;
    }
    // Walking and launching at a moving point for a while.
    void play(int frames) {
        testingPushKey(KEY_D, true);
        for (int i = 0; i < frames; ++i) {
            testingPushMouseMove(700.0f + 4.0f * i, 300.0f + 2.0f * (i % 50));
            if (i % 30 == 0) clickButton(MOUSE_BUTTON_LEFT);
            if (i == frames / 2) testingPushKey(KEY_D, false);
            ASSERT_TRUE(recordingFrame(session));
        }
    }
    void startRunFromTitle() {
        pressKey(KEY_ENTER);
        ASSERT_TRUE(framesUntil([&] { return world().mode == GameMode::Playing; }));
    }

    RecordingSession session = {};
    bool open = false;
};

TEST_F(RecordPlay, EachRestartWritesTheEndedRunAndTheGameVerifiesIt) {
    const std::string path = scratchPath("run.vzr");
    start(path);
    startRunFromTitle();
    play(150);
    ASSERT_FALSE(exists(path)) << "a run under way was written";

    // R while playing, then R on the pause panel: each ends a run.
    for (bool fromPause : {false, true}) {
        SCOPED_TRACE(fromPause ? "R on the pause panel" : "R while playing");
        std::remove(path.c_str());
        if (fromPause) {
            pressKey(KEY_ESCAPE);
            ASSERT_TRUE(framesUntil([&] { return world().mode == GameMode::Paused; }));
        }
        pressKey(KEY_R);
        ASSERT_TRUE(framesUntil([&] { return exists(path); }));
        EXPECT_FALSE(session.writeFailed);
        expectRestartedRunThatVerifies(path);
        play(150);
    }

    // The window closing during a run keeps the last ended run in the file.
    const std::vector<char> before = contents(path);
    closeRecording(session);
    open = false;
    EXPECT_EQ(contents(path), before);
}

void raiseTerm() { raise(SIGTERM); }

// SIGTERM the very moment the ended run's replay takes its name: the run is
// written whole all the same, and only then does the signal take its course:
// the window's quit where the layer turns it into one, else the process's
// end.
TEST_F(RecordPlay, ASignalWhileTheEndedRunIsWrittenWaitsForIt) {
    const std::string path = scratchPath("signalled.vzr");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGTERM, SIG_DFL);
        if (!openRecording(session, path.c_str())) _exit(10);
        pressKey(KEY_ENTER);
        for (int n = 0; n < kPatience && world().mode != GameMode::Playing; ++n) recordingFrame(session);
        for (int i = 0; i < 120; ++i) {
            testingPushMouseMove(700.0f + 3.0f * i, 320.0f);
            if (i % 40 == 0) clickButton(MOUSE_BUTTON_LEFT);
            recordingFrame(session);
        }
        fileReplaceNamedHook = raiseTerm;
        pressKey(KEY_R);
        for (int n = 0; n < kPatience; ++n) {
            if (!recordingFrame(session)) _exit(0);  // the quit the signal became
        }
        _exit(11);  // the signal never came
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "status " << status;
    expectRestartedRunThatVerifies(path);
}

TEST_F(RecordPlay, AReplayThatCannotBeWrittenIsSaidAndLeavesNothing) {
    const std::string path = std::string(VZ_TEST_BINARY_DIR) + "/record_play/no-such-dir/run.vzr";
    start(path);
    startRunFromTitle();
    play(30);
    pressKey(KEY_R);
    ASSERT_TRUE(framesUntil([&] { return session.writeFailed; }));
    EXPECT_FALSE(exists(path));
    // Play goes on: the new run is under way.
    EXPECT_EQ(world().mode, GameMode::Playing);
    EXPECT_TRUE(session.recorder.recording);
}

}  // namespace
