// The planning player's whole won run, played through the frame loop with the
// recorder on: its replay is small, reads back, and repeats the run to the
// same World.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "game/frame.h"
#include "replay/replay.h"
#include "replay/replay_link.h"
#include "replay/run_recorder.h"
#include "replay/replay_playback.h"
#include "keys_for_input.h"
#include "scripted_player.h"

namespace {

constexpr long kRunLimit = 20L * 60 * 120;  // steps: a run that takes longer has failed
constexpr size_t kWonRunBytes = 6 * 1024;    // a few kilobytes at most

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
    FrameLoop loop = {};
    loop.recorder = &run.recorder;
    FrameKeys enter = {};
    enter.keyboard.pressed[KEY_ENTER] = true;
    runFrame(world, loop, enter, 0.0f);
    ASSERT_EQ(world.mode, GameMode::Playing);
    ScriptedPlayer player = makeScriptedPlayer(run.scratch.get(), PlayStyle::TurnsAndBanks);
    FrameKeys held = {};
    while (world.mode == GameMode::Playing && run.steps < kRunLimit) {
        if (world.hitstop > 0.0f) {
            FrameKeys keys = held;
            keys.keyboard.pressed[KEY_SPACE] = false;
            const FrameResult frame = runFrame(world, loop, keys, kStep);
            ASSERT_EQ(frame.steps, 0);
            ++run.heldFrames;
            continue;
        }
        const InputFrame want = scriptedInput(player, world);
        held = keysFor(want);
        const FrameResult frame = runFrame(world, loop, held, kStep);
        ASSERT_EQ(frame.steps, 1);
        ++run.steps;
    }
    ASSERT_EQ(world.mode, GameMode::Won);
}

// The game's --replay PATH with --verify or --link: its exit code and its output.
struct Verified {
    int exitCode;
    std::string out;
};

Verified runTheGame(const std::string& path, const char* mode) {
    const std::string command = std::string("'") + VZ_GAME_EXE + "' --replay '" + path + "' " + mode + " 2>&1";
    Verified v = {-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return v;
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) v.out.append(buffer, got);
    const int status = pclose(pipe);
    v.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return v;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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

    // The game's own check, as a player runs it, on the file and on copies
    // of it that end elsewhere or are cut short.
    const std::string path = std::string(VZ_TEST_BINARY_DIR) + "/won_run.vzr";
    writeBytes(path, bytes);
    // The copy that ends elsewhere says another platform recorded it, so the
    // line names that platform.
    Replay elsewhere = read;
    elsewhere.checksum ^= 1u;
    elsewhere.platform =
        replayPlatform() == ReplayPlatform::Windows ? ReplayPlatform::Browser : ReplayPlatform::Windows;
    const std::string elsewherePath = std::string(VZ_TEST_BINARY_DIR) + "/won_run_elsewhere.vzr";
    writeBytes(elsewherePath, encodeReplay(elsewhere));
    const std::string cutPath = std::string(VZ_TEST_BINARY_DIR) + "/won_run_cut.vzr";
    writeBytes(cutPath, std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    // Crafted as an attacker would, sealed with a good check: a won run said
    // to be lost, and one that goes on for hours after it was won.
    Replay calledLost = read;
    calledLost.end = RunEnd::Lost;
    const std::string calledLostPath = std::string(VZ_TEST_BINARY_DIR) + "/won_run_called_lost.vzr";
    writeBytes(calledLostPath, encodeReplay(calledLost));
    Replay goesOn = read;
    goesOn.inputs.push_back(InputRun{InputFrame{{0.0f, 0.0f}, {640.0f, 360.0f}, false, false},
                                     kReplayMaxSteps - static_cast<uint32_t>(run.steps)});
    const std::string goesOnPath = std::string(VZ_TEST_BINARY_DIR) + "/won_run_goes_on.vzr";
    writeBytes(goesOnPath, encodeReplay(goesOn));
    char checksum[16];
    std::snprintf(checksum, sizeof checksum, "0x%08x", recorded.checksum);
    const struct {
        std::string path;
        int exitCode;
        std::string line;
    } runs[] = {
        {path, 0,
         "REPLAY_MATCHED: " + path + ": won after " + std::to_string(run.steps) + " steps, checksum " +
             checksum + "\n"},
        {elsewherePath, 1,
         "REPLAY_MISMATCHED: " + elsewherePath + ": the end state differs from the recorded one (checksum " +
             checksum + " after " + std::to_string(run.steps) + " steps, recorded " +
             [&] {
                 char c[16];
                 std::snprintf(c, sizeof c, "0x%08x", elsewhere.checksum);
                 return std::string(c);
             }() +
             " by " + replayPlatformName(elsewhere.platform) + ")\n"},
        {cutPath, 2, "REPLAY_REFUSED: " + cutPath + ": the replay is cut short: part of it is missing\n"},
        {calledLostPath, 1,
         "REPLAY_MISMATCHED: " + calledLostPath + ": the run ended won, where the recording says lost (checksum " +
             checksum + " after " + std::to_string(run.steps) + " steps, recorded " + checksum + ")\n"},
        {goesOnPath, 2,
         "REPLAY_REFUSED: " + goesOnPath + ": the replay holds steps after its run was won or lost\n"},
    };
    for (const auto& r : runs) {
        const Verified v = runTheGame(r.path, "--verify");
        EXPECT_EQ(v.exitCode, r.exitCode) << v.out;
        EXPECT_EQ(v.out, r.line);
    }

    // The file as a link: the page opened with it offers the very bytes.
    const Verified linked = runTheGame(path, "--link");
    EXPECT_EQ(linked.exitCode, 0) << linked.out;
    ASSERT_FALSE(linked.out.empty());
    EXPECT_EQ(linked.out.back(), '\n');
    const std::string fragment = linked.out.substr(0, linked.out.size() - 1);
    const ReplayLink link = readReplayLink(fragment.data(), fragment.size());
    ASSERT_EQ(link.state, ReplayLinkState::Offered) << replayLinkMessage(link);
    EXPECT_EQ(encodeReplay(link.replay), bytes);
}

}  // namespace
