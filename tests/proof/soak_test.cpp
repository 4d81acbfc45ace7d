// One simulated hour of play with random and hostile input, across restarts
// and all six chambers, with the World checked after every fixed step that the
// test runs itself and after every frame that runFrame runs.
//
// The hour is made of segments, each a stretch of one kind of input: random
// keys and pointer, the pointer a million pixels away or exactly on the body
// or the Round, every input at once, launching into a wall the body is pressed
// against, nothing at all, the scripted player (to
// reach the later chambers and win), and the same through runFrame with
// scripted keys and frame times from 0 to 0.5 s, key mashing included. Won and
// Lost runs are started again; runs are also restarted at random, as R would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "game/frame.h"
#include "game/step.h"
#include "scripted_player.h"
#include "step_rules.h"
#include "world_checks.h"

namespace {

constexpr long kSoakSteps = 432000;    // one hour of fixed steps of 1/120 s
constexpr long kFrameLimit = 2000000;  // frames that run no step still end

// The test's own generator, apart from the game's.
struct TestRandom {
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    float range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(next() & 0xFFFFFF) / 16777215.0f;
    }
    bool chance(float p) { return range(0.0f, 1.0f) < p; }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

enum class Input {
    Random,        // keys and pointer at random, a few launches
    FarPointer,    // the pointer far outside the window, up to a million px
    OnTheBody,     // the pointer exactly on the body, or on the flying Round
    Everything,    // a launch every step, focus held, moving all the while
    IntoTheWall,   // pressed against the edge or a wall, launching into it every step
    Nothing,       // no input at all: the Hosts win
    Player,        // the scripted player with lookahead
    GreedyPlayer,  // straight shots without lookahead, focus held
    Frames,        // runFrame with random keys and frame times
    FramesMash,    // runFrame with every key pressed every frame
    FramesPlayer,  // the scripted player through runFrame's keys
};

struct Segment {
    Input input;
    int weight;
    int shortest;  // fixed steps, or frames for the runFrame kinds
    int longest;
};

const Segment kSegments[] = {
    {Input::Random, 3, 60, 3600},         {Input::FarPointer, 2, 60, 2400},
    {Input::OnTheBody, 2, 60, 2400},      {Input::Everything, 2, 60, 3600},
    {Input::IntoTheWall, 1, 120, 1200},   {Input::Nothing, 1, 600, 6000},
    {Input::Player, 4, 3000, 12000},      {Input::GreedyPlayer, 2, 600, 6000},
    {Input::Frames, 3, 60, 2000},         {Input::FramesMash, 1, 10, 300},
    {Input::FramesPlayer, 2, 1500, 6000},
};

const Vector2 kFarPointers[] = {
    {1e6f, 1e6f},    {-1e6f, -1e6f}, {1e6f, -1e6f},   {-1e6f, 1e6f},        {1e6f, 365.0f},
    {-1e6f, 365.0f}, {640.0f, 1e6f}, {640.0f, -1e6f}, {-5000.0f, 20000.0f}, {1281.0f, -1.0f},
};

// Moves held through a segment; standing still comes last.
const Vector2 kHeldMoves[] = {{1, 1},  {-1, -1}, {1, -1}, {-1, 1}, {1, 0},
                              {-1, 0}, {0, 1},   {0, -1}, {0, 0}};
constexpr int kHeldMoveCount = sizeof kHeldMoves / sizeof kHeldMoves[0];

struct SoakLog {
    long steps = 0;
    long frames = 0;
    long runs = 0;  // run starts, restarts included
    long wins = 0;
    long losses = 0;
    long stepsInChamber[kChamberCount + 1] = {};
    long framesPaused = 0;  // frames that ended Paused
    int mostShots = 0;
    int mostSparks = 0;
    long allocations = 0;
};

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        initWorld(world());
        player = makeScriptedPlayer(scratch.get(), PlayStyle::TurnsAndBanks, 7);
        greedy = makeScriptedPlayer(scratch.get(), PlayStyle::Greedy, 11);
    }

    World& world() { return *worldStore; }

    std::string where() const {
        char text[200];
        const World& w = *worldStore;
        std::snprintf(text, sizeof text,
                      " (step %ld, frame %ld, mode %d, chamber %d, integrity %d)", log.steps,
                      log.frames, static_cast<int>(w.mode), w.chamber, w.integrity);
        return text;
    }

    void countPools() {
        int shots = 0;
        int sparks = 0;
        for (const HostShot& s : world().shots) shots += s.active ? 1 : 0;
        for (const Particle& p : world().particles) sparks += p.active ? 1 : 0;
        if (shots > log.mostShots) log.mostShots = shots;
        if (sparks > log.mostSparks) log.mostSparks = sparks;
    }

    // Start or restart, as ENTER or R would. Before that, a step outside
    // Playing must leave the World exactly as it is.
    void startAgain() {
        if (world().mode != GameMode::Playing) {
            std::memcpy(static_cast<void*>(frozen.get()), &world(), sizeof(World));
            InputFrame everything = {};
            everything.move = {1.0f, 1.0f};
            everything.mouse = {640.0f, 365.0f};
            everything.launchPressed = true;
            everything.focusHeld = true;
            stepWorld(world(), everything, kStep);
            ASSERT_EQ(std::memcmp(frozen.get(), &world(), sizeof(World)), 0)
                << "a step outside Playing changed the World" << where();
        }
        startRun(world());
        ++log.runs;
        ASSERT_EQ(brokenInvariant(world()), nullptr) << brokenInvariant(world()) << where();
    }

    void step(const InputFrame& input) {
        const StepSnapshot before = snapshotOf(world());
        startCountingAllocations();
        stepWorld(world(), input, kStep);
        log.allocations += stopCountingAllocations();
        ++log.steps;
        ++log.stepsInChamber[world().chamber];
        const char* rule = brokenStepRule(before, input, world());
        ASSERT_EQ(rule, nullptr) << rule << where();
        const char* invariant = brokenInvariant(world());
        ASSERT_EQ(invariant, nullptr) << invariant << where();
        countPools();
        if (world().mode == GameMode::Won) ++log.wins;
        if (world().mode == GameMode::Lost) ++log.losses;
    }

    // What the mode keys of one frame make of `mode`, in the game's order:
    // start, restart, pause.
    static GameMode modeAfterKeys(GameMode mode, const FrameKeys& keys, bool& started) {
        started = false;
        const bool ended =
            mode == GameMode::Title || mode == GameMode::Won || mode == GameMode::Lost;
        if ((keys.keyboard.pressed[KEY_ENTER] || keys.keyboard.buttonPressed[MOUSE_BUTTON_LEFT]) && ended) {
            mode = GameMode::Playing;
            started = true;
        }
        if (keys.keyboard.pressed[KEY_R] && mode != GameMode::Title) {
            mode = GameMode::Playing;
            started = true;
        }
        if (keys.keyboard.pressed[KEY_ESCAPE]) {
            if (mode == GameMode::Playing) {
                mode = GameMode::Paused;
            } else if (mode == GameMode::Paused) {
                mode = GameMode::Playing;
            }
        }
        return mode;
    }

    void frame(const FrameKeys& keys, float frameTime) {
        const GameMode startMode = world().mode;
        const bool shakeSetting = world().reduceShake;
        const float clockBefore = world().clock;
        const bool wasFlying = world().round.inFlight;
        bool started = false;
        const GameMode keyed = modeAfterKeys(startMode, keys, started);

        startCountingAllocations();
        const FrameResult result = runFrame(world(), loop, keys, frameTime);
        log.allocations += stopCountingAllocations();
        ++log.frames;
        log.steps += result.steps;
        log.stepsInChamber[world().chamber] += result.steps;

        const GameMode mode = world().mode;
        const bool endedByStep = result.steps > 0 && keyed == GameMode::Playing &&
                                 (mode == GameMode::Won || mode == GameMode::Lost);
        ASSERT_TRUE(mode == keyed || endedByStep)
            << "mode " << static_cast<int>(startMode) << " became " << static_cast<int>(mode)
            << " where the keys allow " << static_cast<int>(keyed) << where();
        ASSERT_TRUE(result.steps >= 0 && result.steps <= 8) << where();
        ASSERT_TRUE(result.steps == 0 || keyed == GameMode::Playing)
            << "steps ran outside Playing" << where();
        ASSERT_TRUE(result.alpha >= 0.0f && result.alpha <= 1.0f) << where();
        ASSERT_EQ(world().reduceShake, shakeSetting != keys.keyboard.pressed[KEY_F1])
            << "F1 did not toggle" << where();
        // A flight already under way may go on after a pause and a resume.
        if (keyed != startMode && (started || !wasFlying)) {
            ASSERT_FALSE(world().round.inFlight)
                << "the click that changed the mode also launched" << where();
        }
        if (started) {
            // Eight steps into a run nothing can have been scored or lost.
            ASSERT_TRUE(world().chamber == 1 && world().possessions == 0 && world().score == 0 &&
                        world().integrity == 3 && world().bestChain == 0)
                << "a start did not begin a fresh run" << where();
            ++log.runs;
        } else if (keyed != GameMode::Playing && startMode != GameMode::Title) {
            ASSERT_EQ(world().clock, clockBefore) << "time passed outside Playing" << where();
        }
        if (mode != GameMode::Title) {
            const char* invariant = brokenInvariant(world());
            ASSERT_EQ(invariant, nullptr) << invariant << where();
        }
        countPools();
        if (mode == GameMode::Paused) ++log.framesPaused;
        if (endedByStep && mode == GameMode::Won) ++log.wins;
        if (endedByStep && mode == GameMode::Lost) ++log.losses;
    }

    // Direct stepping needs a run in progress: start one (as ENTER or R
    // would), or resume a paused one with ESC.
    void ensurePlaying() {
        if (world().mode == GameMode::Paused) {
            FrameKeys esc = {};
            esc.keyboard.pressed[KEY_ESCAPE] = true;
            frame(esc, 0.0f);
        }
        if (world().mode != GameMode::Playing) startAgain();
    }

    InputFrame randomInput(Input kind) {
        InputFrame in = {};
        const World& w = world();
        switch (kind) {
            case Input::Random:
                in.move = {static_cast<float>(rng.below(3) - 1),
                           static_cast<float>(rng.below(3) - 1)};
                in.mouse = {rng.range(0.0f, 1280.0f), rng.range(0.0f, 720.0f)};
                in.launchPressed = rng.chance(0.03f);
                in.focusHeld = segmentFocus;
                break;
            case Input::FarPointer:
                in.move = segmentMove;
                in.mouse = segmentPointer;
                in.launchPressed = rng.chance(0.05f);
                in.focusHeld = segmentFocus;
                break;
            case Input::OnTheBody:
                in.mouse = w.round.inFlight && segmentFocus ? w.round.pos : w.body.pos;
                in.launchPressed = true;
                in.focusHeld = segmentFocus;
                break;
            case Input::Everything:
                in.move = segmentMove;
                in.mouse = segmentPointer;
                in.launchPressed = true;
                in.focusHeld = true;
                break;
            case Input::IntoTheWall:
                // The Round starts 27 px out, inside the wall: it spends its
                // banks and is recalled at once, sparks flying each time.
                in.move = segmentMove;
                in.mouse = {w.body.pos.x + 100.0f * segmentMove.x,
                            w.body.pos.y + 100.0f * segmentMove.y};
                in.launchPressed = true;
                in.focusHeld = segmentFocus;
                break;
            case Input::GreedyPlayer:
                in = scriptedInput(greedy, w);
                break;
            case Input::Player:
                in = scriptedInput(player, w);
                break;
            default:
                break;
        }
        return in;
    }

    FrameKeys randomKeys(Input kind) {
        FrameKeys k = {};
        if (kind == Input::FramesMash) {
            // Every key and button the game reads, pressed and held at once.
            for (const KeyBinding& b : kKeyBindings) k.keyboard.pressed[b.key] = k.keyboard.down[b.key] = true;
            for (const MouseBinding& b : kMouseBindings) {
                k.keyboard.buttonPressed[b.button] = k.keyboard.buttonDown[b.button] = true;
            }
            k.mouse = segmentPointer;
            return k;
        }
        if (kind == Input::FramesPlayer) {
            const InputFrame in = scriptedInput(player, world());
            k.keyboard.down[KEY_W] = in.move.y < 0.0f;
            k.keyboard.down[KEY_S] = in.move.y > 0.0f;
            k.keyboard.down[KEY_A] = in.move.x < 0.0f;
            k.keyboard.down[KEY_D] = in.move.x > 0.0f;
            k.keyboard.buttonPressed[MOUSE_BUTTON_LEFT] = in.launchPressed && rng.chance(0.5f);
            k.keyboard.pressed[KEY_SPACE] = in.launchPressed && !k.keyboard.buttonPressed[MOUSE_BUTTON_LEFT];
            k.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = in.focusHeld;
            k.mouse = in.mouse;
            k.keyboard.pressed[KEY_ENTER] = world().mode == GameMode::Won || world().mode == GameMode::Lost;
            return k;
        }
        k.keyboard.pressed[KEY_ENTER] = rng.chance(0.01f);
        k.keyboard.buttonPressed[MOUSE_BUTTON_LEFT] = rng.chance(0.05f);
        k.keyboard.pressed[KEY_SPACE] = rng.chance(0.05f);
        k.keyboard.pressed[KEY_R] = rng.chance(0.003f);
        k.keyboard.pressed[KEY_F1] = rng.chance(0.01f);
        k.keyboard.pressed[KEY_ESCAPE] = rng.chance(0.02f);
        k.keyboard.down[KEY_W] = rng.chance(0.3f);
        k.keyboard.down[KEY_A] = rng.chance(0.3f);
        k.keyboard.down[KEY_S] = rng.chance(0.3f);
        k.keyboard.down[KEY_D] = rng.chance(0.3f);
        k.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = segmentFocus;
        k.mouse = rng.chance(0.1f) ? segmentPointer
                                   : Vector2{rng.range(-50.0f, 1330.0f), rng.range(-50.0f, 770.0f)};
        return k;
    }

    // Frame times from a stall-free 0 up to half a second, with the edges the
    // loop cares about: exactly one step, 144 Hz, and the 1/15 s cap.
    float randomFrameTime(Input kind) {
        if (kind == Input::FramesPlayer) return kStep;
        switch (rng.below(7)) {
            case 0:
                return 0.0f;
            case 1:
                return kStep;
            case 2:
                return 1.0f / 144.0f;
            case 3:
                return 1.0f / 15.0f;
            case 4:
                return 0.5f;
            case 5:
                return rng.range(0.0f, 1.0f / 30.0f);
            default:
                return rng.range(0.0f, 0.5f);
        }
    }

    Input pickSegment(int& length) {
        int total = 0;
        for (const Segment& s : kSegments) total += s.weight;
        int pick = rng.below(total);
        for (const Segment& s : kSegments) {
            if (pick < s.weight) {
                length = s.shortest + rng.below(s.longest - s.shortest + 1);
                return s.input;
            }
            pick -= s.weight;
        }
        length = 0;
        return Input::Nothing;
    }

    void runSegment(Input kind, int length) {
        segmentFocus = rng.chance(0.5f);
        segmentPointer = kFarPointers[rng.below(sizeof kFarPointers / sizeof kFarPointers[0])];
        const bool moving = kind == Input::IntoTheWall;
        segmentMove = kHeldMoves[rng.below(moving ? kHeldMoveCount - 1 : kHeldMoveCount)];
        const bool frames =
            kind == Input::Frames || kind == Input::FramesMash || kind == Input::FramesPlayer;
        for (int i = 0; i < length && log.steps < kSoakSteps; ++i) {
            if (frames) {
                ASSERT_LT(log.frames, kFrameLimit) << "the soak stopped making progress" << where();
                const FrameKeys keys = randomKeys(kind);
                frame(keys, randomFrameTime(kind));
            } else {
                ensurePlaying();
                if (rng.chance(1.0f / 20000.0f)) startAgain();
                step(randomInput(kind));
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
    }

    std::unique_ptr<World> worldStore = std::make_unique<World>();
    std::unique_ptr<World> scratch = std::make_unique<World>();
    std::unique_ptr<World> frozen = std::make_unique<World>();
    FrameLoop loop = {};
    ScriptedPlayer player = {};
    ScriptedPlayer greedy = {};
    TestRandom rng = {0x5eed1234u};
    SoakLog log;
    bool segmentFocus = false;
    Vector2 segmentPointer = {};
    Vector2 segmentMove = {};
};

TEST_F(Soak, OneHourOfHostileInputKeepsTheWorldSound) {
    while (log.steps < kSoakSteps) {
        int length = 0;
        const Input kind = pickSegment(length);
        runSegment(kind, length);
        ASSERT_FALSE(HasFatalFailure());
    }
    for (int n = 1; n <= kChamberCount; ++n) {
        EXPECT_GT(log.stepsInChamber[n], 0) << "chamber " << n << " was never played";
    }
    EXPECT_GT(log.wins, 0) << "no run was won";
    EXPECT_GT(log.losses, 0) << "no run was lost";
    EXPECT_GT(log.framesPaused, 0) << "the game was never paused";
    EXPECT_EQ(log.mostSparks, kMaxParticles) << "the spark pool never filled";
    EXPECT_EQ(log.allocations, 0) << "the steps or frames allocated on the heap";
    std::printf(
        "soak: %ld steps, %ld frames, %ld runs (%ld won, %ld lost); steps by chamber "
        "%ld/%ld/%ld/%ld/%ld/%ld; at most %d shots and %d sparks live\n",
        log.steps, log.frames, log.runs, log.wins, log.losses, log.stepsInChamber[1],
        log.stepsInChamber[2], log.stepsInChamber[3], log.stepsInChamber[4], log.stepsInChamber[5],
        log.stepsInChamber[6], log.mostShots, log.mostSparks);
}

}  // namespace
