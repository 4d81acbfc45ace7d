// The Round's movement through one step and what its path meets: banks off
// the border and the walls, armour bounces off the elite Host, possession of
// any other Host struck, and the recall once no bank is left.
//
// Movement is continuous: each step is cut into at most four swept sub-moves,
// each running to the first contact, resolving it, and going on with the
// remaining time in the new direction. Time left after the fourth is dropped,
// so a Round wedged in a narrow corner simply stops for that step.
#include "round/impact.h"
#include "round/possession.h"

#include "audio/cues.h"
#include "game/vector_math.h"
#include "round/round_event.h"
#include "round/sweep.h"

namespace {

constexpr int kMaxSubMoves = 4;
constexpr float kLeastTime = 1e-5f;       // s; less flight time is not worth a sweep
constexpr float kNoHostContact = 2.0f;    // above any real contact time
constexpr float kWallPushOff = 0.35f;     // px out along the normal, so the next sweep starts clear
constexpr float kBounceClearance = 1.0f;  // px between the Host's rim and the Round after a bounce
constexpr float kBounceTimeBonus = 0.35f; // s of flight added by each armour bounce

constexpr float kBankPitch = 0.92f;  // impact cue pitch of a bank, plus per bank left:
constexpr float kBankPitchPerBank = 0.04f;
constexpr float kBouncePitch = 0.7f;  // impact cue pitch of a bounce, plus per armour left:
constexpr float kBouncePitchPerArmour = 0.15f;
constexpr float kRecallPitch = 0.72f;

constexpr RoundEvent kBankEvent = {10, 240.0f, 5.0f, 0.18f, false, 0.0f, 0.0f};
constexpr RoundEvent kBounceEvent = {34, 420.0f, 8.0f, 0.72f, true, 0.36f, 0.09f};
constexpr RoundEvent kRecallEvent = {18, 235.0f, 5.5f, 0.28f, true, 0.12f, 0.035f};

// Mirrors v about the surface with unit normal n; the speed is kept.
Vector2 reflect(Vector2 v, Vector2 n) {
    const float along = v.x * n.x + v.y * n.y;
    return {v.x - 2.0f * along * n.x, v.y - 2.0f * along * n.y};
}

// The Round strikes a border slab or a wall. Returns false when the flight
// ended (no bank left: recall).
bool bankOffWall(World& world, Vector2 start, Vector2 end, const SweptHit& wall) {
    Round& round = world.round;
    const Vector2 n = wall.normal;
    const Vector2 contact = vLerp(start, end, wall.t);
    round.pos = {contact.x + kWallPushOff * n.x, contact.y + kWallPushOff * n.y};
    if (round.banks <= 0) {
        recallRound(world);
        return false;
    }
    round.banks -= 1;
    round.bankTimer = kAssistWindow;
    round.bankNormal = n;
    round.vel = reflect(round.vel, n);
    raiseRoundEvent(world, kBankEvent, round.pos, kWeapons[round.weapon].color);
    playCue(world, SoundCue::impact,
            kBankPitch + kBankPitchPerBank * static_cast<float>(round.banks));
    return true;
}

// The Round strikes an elite Host that still has armour to lose.
void bounceOffArmour(World& world, Host& host, Vector2 heading) {
    Round& round = world.round;
    host.armour -= 1;
    // Straight back along the heading if the two centres coincide.
    const Vector2 n = normalizeOr({round.pos.x - host.pos.x, round.pos.y - host.pos.y},
                                  {-heading.x, -heading.y});
    round.bankTimer = kAssistWindow;
    round.bankNormal = n;
    const float clearance = host.radius + round.radius + kBounceClearance;
    round.pos = {host.pos.x + n.x * clearance, host.pos.y + n.y * clearance};
    round.vel = reflect(round.vel, n);
    round.life += kBounceTimeBonus;
    raiseRoundEvent(world, kBounceEvent, round.pos, kWeapons[round.weapon].color);
    playCue(world, SoundCue::impact,
            kBouncePitch + kBouncePitchPerArmour * static_cast<float>(host.armour));
}

}  // namespace

void moveRound(World& world, float dt, Vector2 heading) {
    Round& round = world.round;
    float remaining = dt;
    for (int count = 0; count < kMaxSubMoves && remaining > kLeastTime; ++count) {
        if (!round.inFlight) {
            return;
        }
        const Vector2 start = round.pos;
        const Vector2 end = {start.x + remaining * round.vel.x, start.y + remaining * round.vel.y};
        const SweptHit wall = sweepWalls(world, start, end, round.radius);

        // Hosts are struck where they stand; they move later in the step.
        float hostTime = kNoHostContact;
        int struck = -1;
        for (int i = 0; i < kMaxHosts; ++i) {
            const Host& host = world.hosts[i];
            if (!host.active) {
                continue;
            }
            float t = 0.0f;
            if (sweepCircleCircle(start, end, host.pos, host.radius + round.radius, t) &&
                t < hostTime) {
                hostTime = t;
                struck = i;
            }
        }

        // A Host touched at the same time as a wall is struck first.
        if (struck >= 0 && hostTime <= wall.t) {
            round.pos = vLerp(start, end, hostTime);
            Host& host = world.hosts[struck];
            if (!host.elite || host.armour <= 1) {
                possessHost(world, struck);
                return;
            }
            bounceOffArmour(world, host, heading);
            remaining *= 1.0f - hostTime;
        } else if (wall.hit) {
            if (!bankOffWall(world, start, end, wall)) {
                return;
            }
            remaining *= 1.0f - wall.t;
        } else {
            round.pos = end;
            remaining = 0.0f;
        }
    }
}

void recallRound(World& world) {
    Round& round = world.round;
    if (!round.inFlight) {
        return;
    }
    raiseRoundEvent(world, kRecallEvent, round.pos, kWeapons[round.weapon].color);
    round.inFlight = false;
    world.chain = 0;
    world.body.pos = round.origin;
    world.body.prevPos = round.origin;
    playCue(world, SoundCue::impact, kRecallPitch);
}
