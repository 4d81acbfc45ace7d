// The real play loop, headless: the offscreen video driver, OpenAL Soft
// writing its mix to a file, and input pushed through SDL's event queue. One
// session walks a run the way a player would: start, aim, the shake setting,
// focus, launch, pause, resume, restart, close, and then listens to what the
// device played.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "audio/cues.h"
#include "platform_audio/wave_capture.h"
#include "play_driver.h"

namespace {

using namespace play_driver;
using namespace wave_capture;
using SteadyClock = std::chrono::steady_clock;

constexpr Vector2 kAimPoint = {420.0f, 630.0f};  // down and right, clear of walls and Hosts
constexpr Vector2 kBodyStart = {155.0f, 365.0f};
constexpr int kChamberOneWalls = 2;
constexpr int kChamberOneHosts = 3;
constexpr float kFocusScale = 0.38f;
constexpr Color kCyan = {80, 240, 255, 255};  // NEEDLE, the crosshair and the "PAUSED" title

// Where the frame shows what is checked.
constexpr PixelBox kPausedTitle = {400, 248, 880, 310};
constexpr PixelBox kBelowPanelText = {60, 515, 1220, 650};
// A full-white pixel under the pause veil (3, 5, 12, 205), rounded up.
constexpr int kVeiledBrightest = 64;
constexpr PixelBox kShakeLabel = {1130, 3, 1280, 20};
constexpr float kShakeLabelX = 1135.0f;
constexpr float kShakeLabelSize = 10.0f;
constexpr float kShakeLabelSpacing = 1.0f;
constexpr int kCrosshairReach = 17;  // px from the aim point to a tick's far end

// The launch cue of a NEEDLE body.
constexpr float kLaunchHz = 210.0f;
constexpr float kLaunchSeconds = 0.13f;
constexpr float kLaunchExponent = 1.8f;
constexpr float kNeedleLaunchPitch = 0.96f;
// Real time the game stays paused after the launch, so the launch cue sounds
// alone in the mix whatever the Round meets once play resumes.
constexpr float kPauseHoldSeconds = 0.45f;

int activeHosts(const World& world) {
    int count = 0;
    for (const Host& host : world.hosts) {
        count += host.active ? 1 : 0;
    }
    return count;
}

Vector2 unitToward(Vector2 from, Vector2 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    return Vector2{dx / length, dy / length};
}

PixelBox crosshairBox(Vector2 at) {
    return PixelBox{int(at.x) - kCrosshairReach, int(at.y) - kCrosshairReach,
                    int(at.x) + kCrosshairReach + 1, int(at.y) + kCrosshairReach + 1};
}

// Runs frames until one runs fixed steps and checks that the World's clock
// advanced by those steps at `scale` of their length.
void expectClockRate(PlaySession& session, float scale) {
    for (int n = 0; n < kPatience; ++n) {
        const float before = session.world->clock;
        ASSERT_TRUE(playFrame(session));
        if (session.last.steps > 0) {
            EXPECT_NEAR(session.world->clock - before, scale * kStep * float(session.last.steps),
                        1e-5f);
            return;
        }
    }
    ADD_FAILURE() << "no frame ran a fixed step";
}

// A close request: the frame that drains it still runs, every later call
// ends the loop, and closing releases the World, the audio device and the
// window.
void expectCloseRequestEndsLoop(PlaySession& session, void (*request)()) {
    request();
    EXPECT_TRUE(playFrame(session)) << "the request is only read at the end of the next frame";
    EXPECT_FALSE(playFrame(session));
    EXPECT_FALSE(playFrame(session)) << "the loop stays ended";
    closePlay(session);
    EXPECT_EQ(session.world, nullptr);
    EXPECT_FALSE(session.windowOpen);
    EXPECT_FALSE(IsWindowReady());
    EXPECT_FALSE(IsAudioDeviceReady());
}

class PlayLoop : public ::testing::Test {
protected:
    void SetUp() override {
        useWaveDevice();
        testingKeepPresentedFrames(true);
        ASSERT_TRUE(openPlay(session));
        ASSERT_NE(session.world, nullptr);
        ASSERT_TRUE(session.world->audioReady) << "the wave device did not open";
    }
    void TearDown() override { closePlay(session); }

    PlaySession session = {};
};

// ---- The mix -----------------------------------------------------------------

// The launch cue as the device plays it at `pitch`: the cue's samples read
// `pitch` frames apart, linearly interpolated.
std::vector<float> launchCueAtPitch(float pitch) {
    Wave wave = synthWave(kLaunchHz, kLaunchSeconds, kLaunchExponent, FallingSweep);
    const float* samples = static_cast<const float*>(wave.data);
    std::vector<float> played;
    for (int j = 0;; ++j) {
        const double at = double(j) * double(pitch);
        const int i = int(at);
        if (i + 1 >= int(wave.frameCount)) {
            break;
        }
        const float k = float(at - double(i));
        played.push_back(samples[i] + (samples[i + 1] - samples[i]) * k);
    }
    UnloadWave(wave);
    return played;
}

// The first sound of a mix: its first sounding frame, its last one before
// `gap` frames of silence, and how many silent frames follow it.
struct Stretch {
    int first = -1;
    int last = -1;
    int silenceAfter = 0;
    float seconds() const { return float(last - first + 1) / float(kRate); }
};

Stretch firstStretch(const std::vector<float>& mix, int gap) {
    Stretch s;
    const int n = int(mix.size());
    for (int i = 0; i < n; ++i) {
        if (std::fabs(mix[size_t(i)]) <= kSilence) {
            continue;
        }
        if (s.first < 0) {
            s.first = i;
        } else if (i - s.last > gap) {
            s.silenceAfter = i - s.last - 1;
            return s;
        }
        s.last = i;
    }
    s.silenceAfter = n - s.last - 1;
    return s;
}

// Cosine similarity of the mix from `at` with `expected`.
float similarity(const std::vector<float>& mix, int at, const std::vector<float>& expected) {
    double dot = 0.0, mixEnergy = 0.0, expectedEnergy = 0.0;
    for (size_t j = 0; j < expected.size(); ++j) {
        const size_t i = size_t(at) + j;
        const double m = i < mix.size() ? mix[i] : 0.0;
        dot += m * expected[j];
        mixEnergy += m * m;
        expectedEnergy += double(expected[j]) * expected[j];
    }
    if (mixEnergy <= 0.0 || expectedEnergy <= 0.0) {
        return 0.0f;
    }
    return float(dot / std::sqrt(mixEnergy * expectedEnergy));
}

// The cue starts on a silent frame (sin 0), so it begins a frame or two
// before the first sounding one; the best alignment near there counts.
float bestSimilarity(const std::vector<float>& mix, int firstSounding,
                     const std::vector<float>& expected) {
    float best = -1.0f;
    for (int at = firstSounding - 4; at <= firstSounding + 2; ++at) {
        if (at >= 0) {
            best = std::fmax(best, similarity(mix, at, expected));
        }
    }
    return best;
}

// ---- The run -------------------------------------------------------------------

TEST_F(PlayLoop, PlayerRunFromTitleToClose) {
    World& world = *session.world;
    const float fullLabelWidth =
        MeasureTextEx(GetFontDefault(), "SHAKE: FULL", kShakeLabelSize, kShakeLabelSpacing).x;
    SteadyClock::time_point launchedAt;

    {
        SCOPED_TRACE("title screen, ENTER starts the run");
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(playFrame(session));
        }
        EXPECT_EQ(world.mode, GameMode::Title);
        pressKey(KEY_ENTER);
        EXPECT_EQ(framesUntil(session, [&] { return world.mode != GameMode::Title; }),
                  kInputLatency);
        EXPECT_EQ(world.mode, GameMode::Playing);
        EXPECT_EQ(world.chamber, 1);
        EXPECT_EQ(world.wallCount, kChamberOneWalls);
        EXPECT_EQ(activeHosts(world), kChamberOneHosts);
        EXPECT_FALSE(world.round.inFlight) << "the key that starts the run does not launch";
    }
    {
        SCOPED_TRACE("the mouse moves: the frame's input, the crosshair and the aim follow");
        testingPushMouseMove(kAimPoint.x, kAimPoint.y);
        ASSERT_TRUE(playFrame(session));
        EXPECT_NE(session.last.input.mouse.x, kAimPoint.x) << "seen before it was drained";
        EXPECT_EQ(loadPresented().countNear(crosshairBox(kAimPoint), kCyan, 16), 0);
        ASSERT_TRUE(playFrame(session));
        EXPECT_EQ(session.last.input.mouse.x, kAimPoint.x);
        EXPECT_EQ(session.last.input.mouse.y, kAimPoint.y);
        EXPECT_GT(loadPresented().countNear(crosshairBox(kAimPoint), kCyan, 16), 30)
            << "no crosshair at the pointer";
        if (session.last.steps == 0) {
            ASSERT_GT(framesUntil(session, [&] { return session.last.steps > 0; }), 0);
        }
        const Vector2 expected = unitToward(world.body.pos, kAimPoint);
        EXPECT_NEAR(world.body.aim.x, expected.x, 1e-4f);
        EXPECT_NEAR(world.body.aim.y, expected.y, 1e-4f);
    }
    {
        SCOPED_TRACE("F1 switches the shake label, and switches it back");
        ASSERT_EQ(world.shakeTrauma, 0.0f) << "the label must sit on a steady frame";
        ASSERT_FALSE(world.reduceShake);
        const Presented full = loadPresented();
        pressKey(KEY_F1);
        EXPECT_EQ(framesUntil(session, [&] { return world.reduceShake; }), kInputLatency);
        const Presented reduced = loadPresented();
        pressKey(KEY_F1);
        EXPECT_EQ(framesUntil(session, [&] { return !world.reduceShake; }), kInputLatency);
        const Presented fullAgain = loadPresented();

        const Difference changed = difference(full, reduced, kShakeLabel, 8);
        EXPECT_GT(changed.pixels, 20) << "the label did not change";
        EXPECT_GT(changed.rightmost, int(kShakeLabelX + fullLabelWidth))
            << "\"SHAKE: REDUCED\" is longer than \"SHAKE: FULL\"";
        EXPECT_EQ(difference(full, fullAgain, kShakeLabel, 8).pixels, 0)
            << "the label did not come back";
    }
    {
        SCOPED_TRACE("the right button held is focus; while housed the world runs at full speed");
        testingPushMouseButton(MOUSE_BUTTON_RIGHT, true);
        EXPECT_EQ(framesUntil(session, [&] { return session.last.input.focusHeld; }),
                  kInputLatency);
        expectClockRate(session, 1.0f);
        EXPECT_TRUE(session.last.input.focusHeld) << "held, not pressed once";
    }
    {
        SCOPED_TRACE("a left click launches toward the pointer; focus now slows the world");
        clickButton(MOUSE_BUTTON_LEFT);
        ASSERT_TRUE(playFrame(session));
        EXPECT_FALSE(world.round.inFlight) << "launched before the click was drained";
        ASSERT_TRUE(playFrame(session));
        // A frame at 144 per second may run no fixed step; its press then
        // goes to the next frame's first step.
        if (session.last.steps == 0) {
            EXPECT_FALSE(world.round.inFlight);
            ASSERT_TRUE(playFrame(session));
            ASSERT_GT(session.last.steps, 0);
        }
        ASSERT_TRUE(world.round.inFlight);
        launchedAt = SteadyClock::now();
        EXPECT_EQ(world.round.weapon, NEEDLE);
        const Vector2 expected = unitToward(world.body.pos, kAimPoint);
        const Vector2 heading = unitToward({0.0f, 0.0f}, world.round.vel);
        EXPECT_NEAR(heading.x, expected.x, 0.02f);
        EXPECT_NEAR(heading.y, expected.y, 0.02f);
        expectClockRate(session, kFocusScale);
    }
    Presented playing;
    {
        // Paused right after the launch, with the Round slowed by focus, so
        // nothing else sounds near the launch cue.
        SCOPED_TRACE("ESC pauses: the world freezes under the PAUSED panel");
        pressKey(KEY_ESCAPE);
        ASSERT_TRUE(playFrame(session));
        EXPECT_EQ(world.mode, GameMode::Playing);
        playing = loadPresented();
        ASSERT_TRUE(playFrame(session));
        EXPECT_EQ(world.mode, GameMode::Paused);
        const Presented paused = loadPresented();
        EXPECT_GT(paused.countNear(kPausedTitle, kCyan, 12), 400) << "no \"PAUSED\" title";
        EXPECT_LT(playing.countNear(kPausedTitle, kCyan, 12), 20);
        // The veil lets a fifth of what is under it through: nothing under
        // it comes near full brightness, however bright it was.
        EXPECT_GE(playing.brightest(kBelowPanelText), 200);
        EXPECT_LE(paused.brightest(kBelowPanelText), kVeiledBrightest)
            << "the veil does not dim the arena";

        const Vector2 frozenAt = world.round.pos;
        const float frozenClock = world.clock;
        while (SteadyClock::now() - launchedAt < std::chrono::duration<float>(kPauseHoldSeconds)) {
            ASSERT_TRUE(playFrame(session));
            ASSERT_EQ(session.last.steps, 0);
        }
        EXPECT_EQ(world.round.pos.x, frozenAt.x);
        EXPECT_EQ(world.round.pos.y, frozenAt.y);
        EXPECT_EQ(world.clock, frozenClock);
        EXPECT_TRUE(world.round.inFlight);
    }
    {
        SCOPED_TRACE("ESC again resumes: the panel goes and the Round moves on");
        pressKey(KEY_ESCAPE);
        EXPECT_EQ(framesUntil(session, [&] { return world.mode == GameMode::Playing; }),
                  kInputLatency);
        EXPECT_LT(loadPresented().countNear(kPausedTitle, kCyan, 12), 20);
        const Vector2 resumedAt = world.round.pos;
        EXPECT_GT(framesUntil(session, [&] { return world.round.pos.x != resumedAt.x; }), 0);
    }
    {
        SCOPED_TRACE("releasing the right button ends focus");
        testingPushMouseButton(MOUSE_BUTTON_RIGHT, false);
        EXPECT_EQ(framesUntil(session, [&] { return !session.last.input.focusHeld; }),
                  kInputLatency);
        ASSERT_TRUE(world.round.inFlight);
        expectClockRate(session, 1.0f);
    }
    {
        SCOPED_TRACE("R restarts the run");
        ASSERT_TRUE(world.round.inFlight);
        const float clockBefore = world.clock;
        pressKey(KEY_R);
        EXPECT_EQ(framesUntil(session, [&] { return !world.round.inFlight; }), kInputLatency);
        EXPECT_EQ(world.mode, GameMode::Playing);
        EXPECT_EQ(world.chamber, 1);
        EXPECT_EQ(world.integrity, 3);
        EXPECT_EQ(world.score, 0);
        EXPECT_EQ(activeHosts(world), kChamberOneHosts);
        EXPECT_EQ(world.body.pos.x, kBodyStart.x);
        EXPECT_EQ(world.body.pos.y, kBodyStart.y);
        // The new run's clock starts at 0 before the frame's steps.
        EXPECT_NEAR(world.clock, kStep * float(session.last.steps), 1e-6f);
        EXPECT_GT(clockBefore, world.clock);
    }
    {
        SCOPED_TRACE("the window's close button ends the loop");
        expectCloseRequestEndsLoop(session, testingPushWindowClose);
    }

    SCOPED_TRACE("the launch cue in the mix");
    const std::vector<float> mix = readOutput();
    ASSERT_FALSE(mix.empty()) << "no mix in " << outputPath();
    const std::vector<float> expected = launchCueAtPitch(kNeedleLaunchPitch);
    constexpr int kGap = kRate / 50;  // 20 ms of silence ends a sound
    const Stretch cue = firstStretch(expected, kGap);
    ASSERT_EQ(cue.last, soundingSpan(expected).last) << "the cue itself has a silent gap";

    const Stretch heard = firstStretch(mix, kGap);
    ASSERT_GE(heard.first, 0) << "the mix is silent";
    // The cue's last few per cent lie under the silence threshold, so it is
    // heard a little shorter than its nominal length over its pitch.
    EXPECT_NEAR(heard.seconds(), kLaunchSeconds / kNeedleLaunchPitch, 0.01f);
    EXPECT_NEAR(heard.seconds(), cue.seconds(), 0.002f);
    EXPECT_GT(float(heard.silenceAfter) / float(kRate), kPauseHoldSeconds - 0.2f)
        << "something else sounded right after the launch";
    EXPECT_GT(bestSimilarity(mix, heard.first, expected), 0.99f)
        << "the first sound is not the launch cue at the NEEDLE pitch";
    EXPECT_NEAR(peak(mix, size_t(heard.first), size_t(heard.last) + 1),
                peak(expected, 0, expected.size()), 0.005f);
}

TEST_F(PlayLoop, QuitRequestEndsLoop) {
    ASSERT_TRUE(playFrame(session));
    expectCloseRequestEndsLoop(session, testingPushQuit);
    EXPECT_FALSE(readOutput().empty()) << "the audio device was not closed";
}

}  // namespace
