// The planning player's whole won run, played through the frame loop with the
// recorder on: its replay is small, reads back, and repeats the run to the
// same World.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/frame.h"
#include "game/replay.h"
#include "game/run_recorder.h"
#include "scripted_player.h"

namespace {

constexpr long kRunLimit = 20L * 60 * 120;  // steps: a run that takes longer has failed
constexpr size_t kWonRunBytes = 6 * 1024;    // a few kilobytes at most

// The keys that give the step this input: WASD for the walk, SPACE for the
// launch, the right button for focus.
FrameKeys keysFor(const InputFrame& in) {
    FrameKeys keys = {};
    keys.dDown = in.move.x > 0.0f;
    keys.aDown = in.move.x < 0.0f;
    keys.sDown = in.move.y > 0.0f;
    keys.wDown = in.move.y < 0.0f;
    keys.mouse = in.mouse;
    keys.spacePressed = in.launchPressed;
    keys.rightDown = in.focusHeld;
    return keys;
}

struct RecordedRun {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<World> scratch = std::make_unique<World>();
    RunRecorder recorder;
    long steps = 0;
    long heldFrames = 0;
};

// ENTER on the title, then one frame of 1/120 s per step; a frame that hitstop
// holds keeps the keys held and presses nothing, as a player waiting would.
void playWonRun(RecordedRun& run) {
    World& world = *run.world;
    initWorld(world);
    FrameClock clock = {};
    clock.recorder = &run.recorder;
    FrameKeys enter = {};
    enter.enterPressed = true;
    runFrame(world, clock, enter, 0.0f);
    ASSERT_EQ(world.mode, GameMode::Playing);
    ScriptedPlayer player = makeScriptedPlayer(run.scratch.get(), PlayStyle::TurnsAndBanks);
    FrameKeys held = {};
    while (world.mode == GameMode::Playing && run.steps < kRunLimit) {
        if (world.hitstop > 0.0f) {
            FrameKeys keys = held;
            keys.spacePressed = false;
            const FrameResult frame = runFrame(world, clock, keys, kStep);
            ASSERT_EQ(frame.steps, 0);
            ++run.heldFrames;
            continue;
        }
        const InputFrame want = scriptedInput(player, world);
        held = keysFor(want);
        const FrameResult frame = runFrame(world, clock, held, kStep);
        ASSERT_EQ(frame.steps, 1);
        ++run.steps;
    }
    ASSERT_EQ(world.mode, GameMode::Won);
}

TEST(WonRunReplay, RecordsSmallAndRepeatsTheRunExactly) {
    RecordedRun run;
    playWonRun(run);
    if (HasFatalFailure()) return;
    ASSERT_EQ(run.recorder.finished.size(), 1u);
    EXPECT_FALSE(run.recorder.recording);
    const Replay& recorded = run.recorder.finished[0];
    EXPECT_EQ(recorded.end, RunEnd::Won);
    EXPECT_EQ(replayStepCount(recorded), static_cast<uint32_t>(run.steps));
    EXPECT_EQ(recorded.checksum, worldChecksum(*run.world));
    EXPECT_GT(run.heldFrames, 0);
    EXPECT_FALSE(recorded.holds.empty()) << "hitstop held the run but no hold was recorded";

    const std::vector<unsigned char> bytes = encodeReplay(recorded);
    EXPECT_LE(bytes.size(), kWonRunBytes);
    std::printf("won run: %ld steps, %zu runs of equal input, %zu holds, %zu bytes\n", run.steps,
                recorded.inputs.size(), recorded.holds.size(), bytes.size());

    Replay read;
    ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), read), ReplayError::None);
    EXPECT_EQ(read.holds, recorded.holds);
    auto replayed = std::make_unique<World>();
    const ReplayCheck check = checkReplay(read, *replayed);
    EXPECT_TRUE(check.matched);
    EXPECT_EQ(check.steps, static_cast<uint32_t>(run.steps));
    EXPECT_EQ(replayed->mode, GameMode::Won);
    EXPECT_EQ(replayed->score, run.world->score);
    EXPECT_EQ(replayed->possessions, run.world->possessions);

    // One launch moved by a step plays a different game, and the check says so.
    Replay changed = read;
    for (size_t i = 1; i < changed.inputs.size(); ++i) {
        if (changed.inputs[i].input.launchPressed) {
            changed.inputs[i].input.launchPressed = false;
            changed.inputs[i - 1].input.launchPressed = true;
            break;
        }
    }
    EXPECT_FALSE(checkReplay(changed, *replayed).matched);
}

}  // namespace
