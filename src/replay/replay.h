// A run kept as its inputs, to be watched again, shared and checked.
//
// The fixed step sees only the InputFrame, and a run start depends only on the
// generator's state, so a run is repeated step for step by startRun from the
// recorded generator state and the recorded InputFrame of every fixed step.
// What the frame loop does with the real frame time (the shake and flash
// fading, hitstop counting down) changes no game state; the replay keeps where
// hitstop held the steps, so a playback holds at the same steps, and leaves the
// rest to the frame times of whoever watches.
//
// The file: "VZRP", the format version, the whole length, the build's step id,
// the platform that recorded it, the generator state, the counts of steps,
// runs of equal input and holds, how the run ended and the World's checksum
// at the end; then the runs and
// the holds, range coded (range_coder.h); then a CRC-32 of all before it. A
// run is its buttons, which of its four numbers changed, those numbers, and
// its length in steps; a number is coded as the residual from a prediction
// made from its earlier values (in sixteenths of a pixel where that is exact,
// otherwise in the float's own bits), so a replay repeats the very floats the
// step saw, and a steady walk or sweep costs a few bits a step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/input_frame.h"
#include "game/world.h"

constexpr uint8_t kReplayVersion = 1;
// Four hours of fixed steps: a longer replay is refused as crafted.
constexpr uint32_t kReplayMaxSteps = 4u * 60u * 60u * 120u;
// Bytes of the largest replay read; no run of four hours comes near.
constexpr uint32_t kReplayMaxBytes = 64u << 20;
// Ranges a recorded input stays within: the walk of three devices added up,
// and an aim point within a window of any size the layer maps.
constexpr float kReplayMaxMove = 3.0f;
constexpr float kReplayMaxAim = 32768.0f;  // game pixels either side of 0

enum class RunEnd : uint8_t {
    Won = 1,
    Lost = 2,
    Restarted = 3,  // R ended it
};

// Where a replay was recorded. The step plays the same bits on every
// platform, so a check that does not match names the platform that recorded
// it: the first thing to look at when a run crossed platforms.
enum class ReplayPlatform : uint8_t {
    Desktop = 1,  // Linux and other desktops built natively
    Browser = 2,
    Windows = 3,
};

// One InputFrame given to `steps` fixed steps in a row.
struct InputRun {
    InputFrame input;
    uint32_t steps;
};

struct Replay {
    uint32_t build;       // replayBuildId() of the game that recorded it
    ReplayPlatform platform;
    uint32_t rngAtStart;  // World::rngState as startRun found it
    RunEnd end;
    uint32_t checksum;    // worldChecksum() when the run ended
    std::vector<InputRun> inputs;
    std::vector<uint32_t> holds;  // step counts after which hitstop held, ascending
};

// Why a replay was refused; None for one that was read.
enum class ReplayError {
    None,
    NotAReplay,
    Truncated,
    UnknownVersion,
    Damaged,
    OtherBuild,
    Crafted,
};

// The one line that tells the player why, without the program's name.
const char* replayErrorText(ReplayError error);

// This build's platform, and its name as a line says it ("the browser").
ReplayPlatform replayPlatform();
const char* replayPlatformName(ReplayPlatform platform);

// Identifies the step this build runs: replays from a build with another id
// are refused, since their inputs would steer a different game.
uint32_t replayBuildId();

// A checksum of the World's game state: what the step reads and writes. Not
// the sounds, the audio state, the device, the shake setting, nor the shake,
// flash and hitstop, which the frame times fade; pool slots and walls only
// where in use, the Round's fields only in flight. A pause is the frame's
// doing, not the step's: a paused run sums as the run under way, so a run
// restarted from the pause panel checks against its last step.
uint32_t worldChecksum(const World& world);

// The replay of a run that startRun is about to begin on `world`.
Replay beginReplay(const World& world);
// The input of one more fixed step.
void appendReplayStep(Replay& replay, const InputFrame& input);
// Hitstop held the game after the steps recorded so far.
void appendReplayHold(Replay& replay);
// The run ended as `end`, with the World as it is now.
void endReplay(Replay& replay, RunEnd end, const World& world);
uint32_t replayStepCount(const Replay& replay);

std::vector<unsigned char> encodeReplay(const Replay& replay);
// The check a replay ends with: CRC-32 (zlib's) of the bytes before it.
uint32_t replayCheckOf(const unsigned char* data, size_t size);
// Every replay begins with "VZRP", the format version and its whole length
// (4 bytes): enough to refuse what is no replay before reading on.
constexpr size_t kReplayHeadBytes = 4 + 1 + 4;
// What a replay's first kReplayHeadBytes say (fewer when that is all there
// is): None with the whole length it claims, no more than kReplayMaxBytes;
// else the reason it is refused, as decodeReplay would give it.
ReplayError readReplayHead(const unsigned char* data, size_t size, uint32_t& length);
// Reads a replay, strictly: on any error `out` is left empty and the reason
// returned.
ReplayError decodeReplay(const unsigned char* data, size_t size, Replay& out);
