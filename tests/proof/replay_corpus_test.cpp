// The replays the other platforms must repeat: runs recorded through the
// frame loop as the game records them (a won run, runs lost or restarted by
// other players, and mixed play at 60 and 144 frames a second), written to
// tests/replay_corpus/ in the build folder beside what this build's
// --replay FILE --verify says of each past the file's name (NAME.verified). The Windows build
// under Wine (scripts/windows_checks.sh) and the WebAssembly step under Node
// (scripts/wasm_replays.sh) must print the same lines for the same files.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "game/frame.h"
#include "replay/replay.h"
#include "replay/run_recorder.h"
#include "keys_for_input.h"
#include "replay/recorded_play.h"
#include "replay/verify_with_the_game.h"
#include "scripted_player.h"
#include "tools/replay_file.h"

namespace {

// What a recorded run showed, counted as the frames went by.
struct Tally {
    long steps = 0;
    long launches = 0;
    long focusSteps = 0;
    long banks = 0;
    int possessions = 0;
};

using KeysAt = std::function<FrameKeys(const World& world, int frame)>;

// ENTER on the title, then `frames` frames of `frameTime` (or until the run
// ends); a run still under way is ended as R ends it.
Replay recordRun(KeysAt keysAt, int frames, float frameTime, Tally& tally) {
    auto world = std::make_unique<World>();
    initWorld(*world);
    RunRecorder recorder;
    FrameLoop loop = {};
    loop.recorder = &recorder;
    FrameKeys enter = {};
    enter.keyboard.pressed[KEY_ENTER] = true;
    runFrame(*world, loop, enter, 0.0f);
    for (int i = 0; i < frames && world->mode == GameMode::Playing; ++i) {
        const int banksBefore = world->round.inFlight ? world->round.banks : -1;
        const FrameResult frame = runFrame(*world, loop, keysAt(*world, i), frameTime);
        tally.steps += frame.steps;
        tally.focusSteps += frame.input.focusHeld ? frame.steps : 0;
        if (world->round.inFlight && banksBefore > world->round.banks) {
            tally.banks += banksBefore - world->round.banks;
        }
    }
    tally.possessions = world->possessions;
    if (recorder.recording) recordRunStart(recorder, *world);
    if (recorder.finished.empty()) return Replay{};
    for (const InputRun& run : recorder.finished.front().inputs) {
        tally.launches += run.input.launchPressed ? run.steps : 0;
    }
    return recorder.finished.front();
}

// A scripted player's keys; a frame hitstop holds presses nothing new.
KeysAt scripted(PlayStyle style, uint32_t seed, World* scratch) {
    auto player = std::make_shared<ScriptedPlayer>(makeScriptedPlayer(scratch, style, seed));
    auto held = std::make_shared<FrameKeys>();
    return [player, held](const World& world, int) {
        if (world.hitstop > 0.0f) {
            FrameKeys keys = *held;
            keys.keyboard.pressed[KEY_SPACE] = false;
            return keys;
        }
        *held = keysFor(scriptedInput(*player, world));
        return *held;
    };
}

KeysAt mixed() {
    return [](const World&, int frame) { return recorded_play::mixedKeys(frame); };
}

std::string corpusDir() {
    const std::string dir = std::string(VZ_TEST_BINARY_DIR) + "/replay_corpus";
    std::system(("mkdir -p '" + dir + "'").c_str());
    return dir;
}

struct CorpusRun {
    const char* name;
    RunEnd end;  // how the run must end
    int frames;
    float frameTime;
    std::function<KeysAt(World* scratch)> keys;
};

const CorpusRun kCorpus[] = {
    {"won", RunEnd::Won, 20 * 60 * 120, kStep,
     [](World* s) { return scripted(PlayStyle::TurnsAndBanks, 1, s); }},
    {"straight_shots_restarted", RunEnd::Restarted, 2000, kStep,
     [](World* s) { return scripted(PlayStyle::StraightShotsAndWalking, 5, s); }},
    {"greedy_lost", RunEnd::Lost, 40000, kStep,
     [](World* s) { return scripted(PlayStyle::Greedy, 7, s); }},
    {"mixed_60hz", RunEnd::Lost, 20000, 1.0f / 60.0f, [](World*) { return mixed(); }},
    {"mixed_144hz_restarted", RunEnd::Restarted, 1000, 1.0f / 144.0f, [](World*) { return mixed(); }},
};

TEST(ReplayCorpus, RunsWithEveryKindOfPlayAreWrittenAndVerifyHere) {
    const std::string dir = corpusDir();
    auto scratch = std::make_unique<World>();
    Tally total;
    for (const CorpusRun& run : kCorpus) {
        SCOPED_TRACE(run.name);
        Tally tally;
        const Replay replay = recordRun(run.keys(scratch.get()), run.frames, run.frameTime, tally);
        ASSERT_FALSE(replay.inputs.empty());
        EXPECT_EQ(replay.end, run.end);
        EXPECT_GT(tally.launches, 0);
        const std::string path = dir + "/" + run.name + ".vzr";
        size_t bytes = 0;
        ASSERT_TRUE(writeReplayFile(path.c_str(), replay, bytes));
        std::string line;
        EXPECT_EQ(verifyWithTheGame(path, line), 0) << line;
        EXPECT_EQ(line.rfind("REPLAY_MATCHED: ", 0), 0u) << line;
        // Past the file's name, which differs by platform, the line must be the same.
        const size_t named = line.find(".vzr: ");
        ASSERT_NE(named, std::string::npos) << line;
        std::ofstream(dir + "/" + run.name + ".verified", std::ios::trunc) << line.substr(named + 6);
        std::printf("%s: %ld steps, %ld launches, %ld focused steps, %ld banks, %d possessions: %s",
                    run.name, tally.steps, tally.launches, tally.focusSteps, tally.banks,
                    tally.possessions, line.c_str());
        total.launches += tally.launches;
        total.focusSteps += tally.focusSteps;
        total.banks += tally.banks;
        total.possessions += tally.possessions;
    }
    EXPECT_GT(total.focusSteps, 0);
    EXPECT_GT(total.banks, 0);
    EXPECT_GT(total.possessions, 0);
}

}  // namespace
