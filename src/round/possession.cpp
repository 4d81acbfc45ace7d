// Possession: the Round takes over the Host it struck. The player's body jumps
// to the Host at once with its weapon, the chain and score grow, and taking
// the last Host of a chamber starts the chamber-cleared countdown.
#include "round/possession.h"

#include "audio/cues.h"
#include "chamber/chamber_setup.h"
#include "round/round_event.h"
#include "round/sweep.h"

namespace {

struct PossessionKind {
    int bonus;  // score on top of chain and banks
    RoundEvent event;
};

constexpr PossessionKind kOrdinary = {0, {30, 360.0f, 7.0f, 0.48f, true, 0.22f, 0.055f}};
constexpr PossessionKind kElite = {2500, {58, 520.0f, 10.0f, 0.9f, true, 0.55f, 0.13f}};

constexpr int kScorePerChain = 100;  // x chain, counted after its increment
constexpr int kScorePerBank = 20;    // x banks left unused
constexpr Vector2 kFallbackAim = {1.0f, 0.0f};

constexpr float kPossessPitch = 0.9f;  // possess cue pitch, plus per weapon index:
constexpr float kPossessPitchPerWeapon = 0.06f;

constexpr float kClearCountdown = 1.45f;  // s of "CHAMBER CLEARED" before the next chamber
constexpr int kClearBonusPerChamber = 100;  // x (chamber + 5)
constexpr int kClearBonusChamberOffset = 5;
constexpr float kClearPitch = 0.95f;  // clear cue pitch, plus per chamber:
constexpr float kClearPitchPerChamber = 0.03f;

}  // namespace

void possessHost(World& world, int index) {
    Host& host = world.hosts[index];
    const PossessionKind& kind = host.elite ? kElite : kOrdinary;
    Round& round = world.round;
    Body& body = world.body;

    host.active = false;
    body.pos = host.pos;
    body.prevPos = host.pos;
    body.weapon = host.weapon;
    round.inFlight = false;
    // The new body faces where the Round was flying.
    body.aim = normalizeOr(round.vel, kFallbackAim);

    world.chain += 1;
    if (world.chain > world.bestChain) {
        world.bestChain = world.chain;
    }
    world.possessions += 1;
    world.score += kScorePerChain * world.chain + kScorePerBank * round.banks + kind.bonus;

    raiseRoundEvent(world, kind.event, host.pos, kWeapons[host.weapon].color);
    playCue(world, SoundCue::possess,
            kPossessPitch + kPossessPitchPerWeapon * static_cast<float>(host.weapon));

    if (countActiveHosts(world) == 0) {
        world.clearTimer = kClearCountdown;
        world.score += kClearBonusPerChamber * (world.chamber + kClearBonusChamberOffset);
        playCue(world, SoundCue::clear,
                kClearPitch + kClearPitchPerChamber * static_cast<float>(world.chamber));
    }
}
