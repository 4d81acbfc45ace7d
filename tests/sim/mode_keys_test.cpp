// The frame's mode keys: start, restart, reduced shake and pause, and the
// rule that a click which changes the mode never also launches.
#include <vector>

#include "frame_keys.h"
#include "sim_fixture.h"

namespace {

constexpr float kSixtyHz = 1.0f / 60.0f;  // two fixed steps

// Each row is one frame with all its keys pressed together, so the table also fixes the order in
// which they are handled. ENTER comes before R, since together they start two runs from the title.
// A launch appears only in rows that are Playing both before and after the frame, which is why R
// with a click launches from Playing but not from Paused.
struct ModeKeyCase {
    const char* what;
    GameMode before;
    std::vector<Key> keys;
    GameMode after;
    int runStarts;  // run starts in the frame (each draws chamber 1's six values)
    bool launches;
};

// No row with Suspend ends in Playing. A run in progress, or one started in that same frame, ends
// up Paused, while Title and Lost stay as they are.
const ModeKeyCase kModeKeyCases[] = {
    {"ENTER on the title starts", GameMode::Title, {Key::Enter}, GameMode::Playing, 1, false},
    {"a click on the title starts without launching", GameMode::Title, {Key::Left},
     GameMode::Playing, 1, false},
    {"SPACE on the title does nothing", GameMode::Title, {Key::Space}, GameMode::Title, 0, false},
    {"R on the title does nothing", GameMode::Title, {Key::R}, GameMode::Title, 0, false},
    {"ESC on the title does nothing", GameMode::Title, {Key::Esc}, GameMode::Title, 0, false},
    {"ENTER and R on the title start twice", GameMode::Title, {Key::Enter, Key::R},
     GameMode::Playing, 2, false},
    {"a click on the won panel starts without launching", GameMode::Won, {Key::Left},
     GameMode::Playing, 1, false},
    {"ENTER on the lost panel starts", GameMode::Lost, {Key::Enter}, GameMode::Playing, 1, false},
    {"R on the won panel restarts", GameMode::Won, {Key::R}, GameMode::Playing, 1, false},
    {"R on the lost panel restarts", GameMode::Lost, {Key::R}, GameMode::Playing, 1, false},
    {"ESC on the lost panel does nothing", GameMode::Lost, {Key::Esc}, GameMode::Lost, 0, false},
    {"R and a click while paused restart without launching", GameMode::Paused,
     {Key::R, Key::Left}, GameMode::Playing, 1, false},
    {"ENTER while playing does not restart", GameMode::Playing, {Key::Enter}, GameMode::Playing,
     0, false},
    {"a click while playing launches", GameMode::Playing, {Key::Left}, GameMode::Playing, 0,
     true},
    {"SPACE while playing launches", GameMode::Playing, {Key::Space}, GameMode::Playing, 0, true},
    {"R and a click while playing restart and launch in the new run", GameMode::Playing,
     {Key::R, Key::Left}, GameMode::Playing, 1, true},
    {"ENTER or a click while paused does nothing", GameMode::Paused, {Key::Enter, Key::Left},
     GameMode::Paused, 0, false},
    {"ESC pauses", GameMode::Playing, {Key::Esc}, GameMode::Paused, 0, false},
    {"ESC with a click pauses without launching", GameMode::Playing, {Key::Esc, Key::Left},
     GameMode::Paused, 0, false},
    {"ESC resumes without launching", GameMode::Paused, {Key::Esc, Key::Left}, GameMode::Playing,
     0, false},
    {"losing the player pauses without launching", GameMode::Playing,
     {Key::Suspend, Key::Left}, GameMode::Paused, 0, false},
    {"losing the player keeps a pause", GameMode::Paused, {Key::Suspend}, GameMode::Paused, 0,
     false},
    {"ESC cannot resume while the player is away", GameMode::Paused, {Key::Suspend, Key::Esc},
     GameMode::Paused, 0, false},
    {"losing the player on the title does nothing", GameMode::Title, {Key::Suspend},
     GameMode::Title, 0, false},
    {"a start in the frame the player leaves is paused at once", GameMode::Won,
     {Key::Suspend, Key::Enter}, GameMode::Paused, 1, false},
    {"losing the player on the lost panel does nothing", GameMode::Lost, {Key::Suspend},
     GameMode::Lost, 0, false},
};

class ModeKeysTest : public SimTest {
protected:
    // A world in the given mode; outside the title screen a run is under way
    // with a score that a run start would clear.
    void prepare(GameMode mode) {
        initWorld(world);
        // A new FrameLoop keeps whatever the previous row's frame left in it out of this one.
        loop = FrameLoop{};
        if (mode != GameMode::Title) {
            // A run start sets the mode to Playing and clears the score, so both are written only
            // after it. Setting them earlier would lose the state the row asks for.
            startRun(world);
            world.score = 777;
        }
        world.mode = mode;
    }
    FrameLoop loop = {};
};

TEST_F(ModeKeysTest, KeysChangeTheModeAsTheTableSays) {
    for (const ModeKeyCase& c : kModeKeyCases) {
        SCOPED_TRACE(c.what);
        prepare(c.before);
        // This is read after prepare because startRun draws from the generator too, and the count
        // below must cover the frame alone.
        const uint32_t before = world.rngState;
        runFrame(world, loop, keysOf(c.keys), kSixtyHz);

        EXPECT_EQ(world.mode, c.after);
        EXPECT_EQ(world.round.inFlight, c.launches);
        if (c.before != GameMode::Title) {
            // A surviving 777 shows that no run started, and a zero that at least one did. The
            // title has no earlier score to lose, so its rows rely on the draw count.
            EXPECT_EQ(world.score == 0, c.runStarts > 0);
        }
        // Chamber 1 draws six values per run start; a launch throws 12 sparks.
        const int draws = 6 * c.runStarts + (c.launches ? 48 : 0);
        // R with a click while playing gives 6 + 48 = 54 draws, as each spark takes four, and
        // ENTER with R on the title gives 12. A new draw made anywhere in these frames, even for
        // looks alone, breaks the equality.
        EXPECT_EQ(drawsBetween(before, world.rngState), draws);
    }
}

// Each of the two frames counts F1 as a fresh press, so the second undoes the first. The mode is
// checked in between because F1 must not act as a start, pause or resume.
TEST_F(ModeKeysTest, F1TogglesReducedShakeInEveryMode) {
    for (GameMode mode : {GameMode::Title, GameMode::Playing, GameMode::Paused, GameMode::Won,
                          GameMode::Lost}) {
        prepare(mode);
        runFrame(world, loop, keysOf({Key::F1}), kSixtyHz);
        EXPECT_TRUE(world.reduceShake);
        EXPECT_EQ(world.mode, mode);
        runFrame(world, loop, keysOf({Key::F1}), kSixtyHz);
        EXPECT_FALSE(world.reduceShake);
    }
}

// No prepare comes between the two frames, so the setting has to survive the run start itself,
// which does clear the score.
TEST_F(ModeKeysTest, RunStartKeepsReducedShake) {
    prepare(GameMode::Title);
    runFrame(world, loop, keysOf({Key::F1}), kSixtyHz);
    runFrame(world, loop, keysOf({Key::Enter}), kSixtyHz);
    EXPECT_TRUE(world.reduceShake);
}

// Opposite keys cancel, and a diagonal stays (1, 1), so move can be longer than 1. Key::Right sets
// focus and adds nothing to the movement: with A held, x is still -1.
struct InputCase {
    std::vector<Key> keys;
    Vector2 move;
    bool focus;
};

const InputCase kInputCases[] = {
    {{Key::W}, {0.0f, -1.0f}, false},
    {{Key::S, Key::D}, {1.0f, 1.0f}, false},
    {{Key::A, Key::D}, {0.0f, 0.0f}, false},
    {{Key::A, Key::Right}, {-1.0f, 0.0f}, true},
};

TEST_F(ModeKeysTest, InputFrameIsBuiltFromTheKeysAndPointer) {
    for (const InputCase& c : kInputCases) {
        // Using a paused world shows that the input is built whether or not the game is running.
        prepare(GameMode::Paused);
        const FrameResult r = runFrame(world, loop, keysOf(c.keys, {12.0f, 34.0f}), kSixtyHz);
        EXPECT_EQ(r.input.move.x, c.move.x);
        EXPECT_EQ(r.input.move.y, c.move.y);
        EXPECT_EQ(r.input.focusHeld, c.focus);
        EXPECT_EQ(r.input.mouse.x, 12.0f);
        EXPECT_EQ(r.input.mouse.y, 34.0f);
    }
}

TEST_F(ModeKeysTest, ClockRunsOnTheTitleAndFeedbackDecaysInEveryMode) {
    for (GameMode mode : {GameMode::Title, GameMode::Paused, GameMode::Won, GameMode::Lost}) {
        prepare(mode);
        world.clock = 2.0f;
        world.shakeTrauma = 0.5f;
        world.flash = 0.05f;
        runFrame(world, loop, keysOf({}), 0.1f);  // capped to 1/15 s
        const float dt = 1.0f / 15.0f;
        EXPECT_FLOAT_EQ(world.clock, mode == GameMode::Title ? 2.0f + dt : 2.0f);
        // Trauma fades by 1.35 per second, so one capped frame takes 0.5 to 0.41. It does so even
        // in the three modes where the clock stands still.
        EXPECT_FLOAT_EQ(world.shakeTrauma, 0.5f - 1.35f * dt);
        EXPECT_EQ(world.flash, 0.0f) << "never below zero";
    }
}

}  // namespace
