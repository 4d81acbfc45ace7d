// The two clocks of a fixed step and the order the step reads them in, on a
// real stepWorld with focus held and not held:
//  - steering and the post-bank assist run on the unscaled step, so focus
//    never weakens a turn nor stretches the assist;
//  - the Hosts, the hostile shots and the Round's travel run on the scaled
//    step, so focus slows them;
//  - the Round moves before the Hosts, so it strikes a Host where it stood;
//  - the intro and hurt countdowns run before the Hosts fire and the shots
//    strike, so a countdown that runs out in a step no longer holds them back
//    in that step.
#include <cmath>

#include "chamber/chamber_setup.h"
#include "game/step.h"
#include "round/round_event.h"
#include "sim_fixture.h"

namespace {

constexpr float kFocusScale = 0.38f;
constexpr Vector2 kRoundStart = {600.0f, 365.0f};
constexpr Vector2 kAhead = {1000.0f, 365.0f};  // the mouse straight ahead of the Round

struct Clock {
    const char* what;
    bool inFlight;
    bool focus;
    float scale;  // of the world's time in this step
};

const Clock kClocks[] = {
    {"housed", false, false, 1.0f},
    {"housed, focus held", false, true, 1.0f},
    {"flying", true, false, 1.0f},
    {"flying, focus held", true, true, kFocusScale},
};

class StepTime : public SimTest {
protected:
    // A NEEDLE Round flying right from kRoundStart in the empty arena.
    void fly() {
        Round& round = world.round;
        round.inFlight = true;
        round.pos = round.prevPos = kRoundStart;
        round.origin = world.body.pos;
        round.vel = {kWeapons[NEEDLE].speed, 0.0f};
        round.radius = 7.0f;
        round.life = 1.0f;
        round.banks = kWeapons[NEEDLE].banks;
        round.weapon = NEEDLE;
    }
    void arrange(const Clock& clock) {
        emptyPlayingWorld();
        if (clock.inFlight) fly();
    }
    void step(bool focus, Vector2 mouse = kAhead) {
        InputFrame input = {};
        input.mouse = mouse;
        input.focusHeld = focus;
        stepWorld(world, input, kStep);
    }
    HostShot& shot(Vector2 pos, Vector2 vel) {
        HostShot& s = world.shots[0];
        s.active = true;
        s.pos = s.prevPos = pos;
        s.vel = vel;
        s.radius = 4.5f;
        s.life = 4.0f;
        return s;
    }
};

float length(Vector2 from, Vector2 to) { return std::hypot(to.x - from.x, to.y - from.y); }

struct SteerCase {
    bool focus;
    float bankTimer;  // s of the post-bank assist left
};

const SteerCase kSteerCases[] = {
    {false, 0.0f},
    {true, 0.0f},
    {false, 0.09f},
    {true, 0.09f},
    {true, 0.005f},  // runs out within a real step, not within a scaled one
};

TEST_F(StepTime, SteeringAndTheBankAssistRunOnTheUnscaledStep) {
    const Weapon& needle = kWeapons[NEEDLE];
    for (const SteerCase& c : kSteerCases) {
        SCOPED_TRACE(testing::Message() << (c.focus ? "focus held" : "no focus") << ", assist "
                                        << c.bankTimer << " s");
        emptyPlayingWorld();
        fly();
        world.round.bankTimer = c.bankTimer;
        world.round.bankNormal = {1.0f, 0.0f};  // off a wall on its left: turning up is free
        step(c.focus, {kRoundStart.x, 150.0f});  // the mouse straight above: a quarter turn

        const float sdt = (c.focus ? kFocusScale : 1.0f) * kStep;
        const float k = c.bankTimer / kAssistWindow;
        const float turn = needle.turnRate * kStep * (1.0f + 1.5f * k);
        const float speed = needle.speed * (1.0f - 0.35f * k);
        const Round& round = world.round;
        ASSERT_TRUE(round.inFlight);
        EXPECT_NEAR(std::atan2(round.vel.y, round.vel.x), -turn, 1e-5f) << "turned by the real step";
        EXPECT_NEAR(std::hypot(round.vel.x, round.vel.y), speed, 1e-2f);
        EXPECT_FLOAT_EQ(round.bankTimer, std::fmax(0.0f, c.bankTimer - kStep));
        EXPECT_NEAR(length(round.prevPos, round.pos), speed * sdt, 1e-3f) << "flew the scaled step";
        EXPECT_FLOAT_EQ(round.life, 1.0f - sdt);
    }
}

TEST_F(StepTime, HostsAndShotsRunOnTheScaledStep) {
    for (const Clock& c : kClocks) {
        SCOPED_TRACE(c.what);
        arrange(c);
        spawnHost(world, {900.0f, 250.0f}, NEEDLE, false);
        Host& host = world.hosts[0];
        host.fireTimer = 5.0f;
        const float phase = host.phase;
        const HostShot& s = shot({300.0f, 500.0f}, {0.0f, -320.0f});

        step(c.focus);

        const float sdt = c.scale * kStep;
        EXPECT_NEAR(length(host.prevPos, host.pos), 62.0f * sdt, 1e-4f) << "a NEEDLE Host's speed";
        EXPECT_FLOAT_EQ(host.fireTimer, 5.0f - sdt);
        EXPECT_FLOAT_EQ(host.phase, phase + sdt);
        ASSERT_TRUE(s.active);
        EXPECT_FLOAT_EQ(s.pos.y, 500.0f - 320.0f * sdt);
        EXPECT_FLOAT_EQ(s.life, 4.0f - sdt);
    }
}

TEST_F(StepTime, TheRoundStrikesAHostWhereItStoodBeforeTheHostsMove) {
    // 2 px between the rims: reached within the step at either clock.
    constexpr Vector2 kHostAt = {kRoundStart.x + 7.0f + 18.0f + 2.0f, kRoundStart.y};
    for (bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "focus held" : "no focus");
        emptyPlayingWorld();
        fly();
        spawnHost(world, kHostAt, NEEDLE, false);
        spawnHost(world, {300.0f, 600.0f}, NEEDLE, false);  // so the chamber is not cleared
        world.hosts[0].fireTimer = world.hosts[1].fireTimer = 5.0f;

        step(focus);

        EXPECT_FALSE(world.hosts[0].active) << "the Host was not taken";
        EXPECT_EQ(world.possessions, 1);
        EXPECT_EQ(world.body.pos.x, kHostAt.x) << "the body is where the Host stood";
        EXPECT_EQ(world.body.pos.y, kHostAt.y);
    }
}

enum class Countdown { Intro, Hurt };

struct CountdownCase {
    Countdown timer;
    float left;      // of the countdown, in scaled steps, before the step
    bool heldBack;   // the volley still waits, or the hit still does no damage
};

const CountdownCase kCountdownCases[] = {
    {Countdown::Intro, 0.5f, false},
    {Countdown::Intro, 1.5f, true},
    {Countdown::Hurt, 0.5f, false},
    {Countdown::Hurt, 1.5f, true},
};

TEST_F(StepTime, CountdownsRunOutBeforeTheHostsFireAndTheShotsStrike) {
    for (const CountdownCase& cd : kCountdownCases) {
        for (const Clock& c : kClocks) {
            const bool intro = cd.timer == Countdown::Intro;
            SCOPED_TRACE(testing::Message() << (intro ? "intro" : "hurt") << " with " << cd.left
                                            << " steps left, " << c.what);
            arrange(c);
            const float left = cd.left * c.scale * kStep;
            if (intro) {
                world.introTimer = left;
                spawnHost(world, {300.0f, 250.0f}, NEEDLE, false);
                world.hosts[0].fireTimer = 0.0f;  // a volley waiting for the intro
            } else {
                world.hurtTimer = left;
                // Touching the target (the Round if it flies, else the body)
                // wherever this step leaves it.
                shot(c.inFlight ? Vector2{kRoundStart.x + 5.0f, kRoundStart.y}
                                : Vector2{world.body.pos.x, world.body.pos.y - 10.0f},
                     {-320.0f, 0.0f});
            }

            step(c.focus);

            if (intro) {
                EXPECT_EQ(activeShots(), cd.heldBack ? 0 : 1) << "the volley";
            } else {
                EXPECT_EQ(world.integrity, cd.heldBack ? 3 : 2) << "the hit";
                EXPECT_FALSE(world.shots[0].active) << "the shot struck";
            }
        }
    }
}

}  // namespace
