// The fixed step. The order of the updates is part of the game: the body moves
// and launches before the Round flies, the Round flies before the Hosts move
// (so it strikes them where they stood), and the shots and sparks come last.
#include "game/step.h"

#include "chamber/chamber_setup.h"
#include "chamber/hosts.h"
#include "chamber/shots.h"
#include "game/vector_math.h"
#include "render/particles.h"
#include "round/flight.h"
#include "round/sweep.h"

namespace {

// While the Round flies with focus held the world runs slow; steering keeps
// the unscaled step.
constexpr float kFocusTimeScale = 0.38f;
constexpr float kBodySpeed = 215.0f;      // px/s
constexpr float kBodyClearance = 18.0f;   // px from the arena edge and the walls

// Each axis is tried on its own so that a body pushed into a wall slides along
// it on the free axis.
void moveBody(World& world, Vector2 move, float dt) {
    if (move.x * move.x + move.y * move.y > 1.0f) {
        move = normalize(move);
    }
    Body& body = world.body;
    const float x = body.pos.x + move.x * kBodySpeed * dt;
    if (!isBlocked(world, {x, body.pos.y}, kBodyClearance)) {
        body.pos.x = x;
    }
    const float y = body.pos.y + move.y * kBodySpeed * dt;
    if (!isBlocked(world, {body.pos.x, y}, kBodyClearance)) {
        body.pos.y = y;
    }
}

}  // namespace

void stepWorld(World& world, const InputFrame& input, float dt) {
    if (world.mode != GameMode::Playing) {
        return;
    }
    const float scale = (world.round.inFlight && input.focusHeld) ? kFocusTimeScale : 1.0f;
    const float sdt = scale * dt;

    world.clock += sdt;
    if (world.introTimer > 0.0f) {
        world.introTimer -= sdt;
    }
    world.body.prevPos = world.body.pos;
    if (!world.round.inFlight) {
        moveBody(world, input.move, sdt);
        const Vector2 toMouse = {input.mouse.x - world.body.pos.x, input.mouse.y - world.body.pos.y};
        world.body.aim = normalizeOr(toMouse, world.body.aim);
        if (input.launchPressed) {
            launchRound(world, input.mouse);
        }
    }
    if (world.hurtTimer > 0.0f) {
        world.hurtTimer -= sdt;
    }
    updateRound(world, input, sdt, dt);
    updateHosts(world, sdt);
    updateShots(world, sdt);
    updateParticles(world, sdt);

    if (world.clearTimer > 0.0f) {
        world.clearTimer -= sdt;
        if (world.clearTimer <= 0.0f) {
            if (world.chamber >= kChamberCount) {
                world.mode = GameMode::Won;
            } else {
                setupChamber(world, world.chamber + 1);
            }
        }
    }
}

// A point exactly on the inset arena edge is free; walls grow by r with square
// corners and keep the point-in-rectangle rule (left and top edges inside).
bool isBlocked(const World& world, Vector2 p, float r) {
    const Rectangle& arena = world.arena;
    if (arena.x + r > p.x || p.x > arena.x + arena.width - r || arena.y + r > p.y ||
        p.y > arena.y + arena.height - r) {
        return true;
    }
    for (int i = 0; i < world.wallCount; ++i) {
        if (CheckCollisionPointRec(p, grownRect(world.walls[i], r))) {
            return true;
        }
    }
    return false;
}
