// The smallest World in which the Round can fly: the arena, no walls, no
// Hosts, no audio, a run in progress. Cue requests are recorded through the
// cue listener so the tests can check which cues played at which pitch.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "audio/cues.h"
#include "game/world.h"

struct PlayedCue {
    SoundCue cue;
    float pitch;
};

class RoundFixture : public ::testing::Test {
protected:
    World world{};
    std::vector<PlayedCue> cues;

    void SetUp() override {
        world.mode = GameMode::Playing;
        world.arena = kArena;
        world.rngState = kRngSeed;
        world.integrity = 3;
        world.chamber = 1;
        world.body.pos = {155.0f, 365.0f};
        world.body.prevPos = world.body.pos;
        world.body.aim = {1.0f, 0.0f};
        setCueListener(&RoundFixture::record, this);
    }

    void TearDown() override { setCueListener(nullptr, nullptr); }

    // A Round in flight at pos with velocity vel and the weapon's banks.
    Round& fly(Vector2 pos, Vector2 vel, int weapon = NEEDLE) {
        Round& round = world.round;
        round = Round{};
        round.inFlight = true;
        round.pos = pos;
        round.prevPos = pos;
        round.vel = vel;
        round.origin = world.body.pos;
        round.radius = 7.0f;
        round.life = kWeapons[weapon].flightTime;
        round.banks = kWeapons[weapon].banks;
        round.weapon = weapon;
        round.trail[0] = pos;
        round.trailCount = 1;
        return round;
    }

    // Fills the lowest free Host slot, with no random draw; returns its index.
    int addHost(Vector2 pos, int weapon, bool elite = false) {
        for (int i = 0; i < kMaxHosts; ++i) {
            Host& host = world.hosts[i];
            if (!host.active) {
                host = Host{};
                host.active = true;
                host.elite = elite;
                host.pos = pos;
                host.prevPos = pos;
                host.radius = elite ? 42.0f : 21.0f;
                host.armour = elite ? 3 : 1;
                host.weapon = weapon;
                return i;
            }
        }
        return -1;
    }

    void addWall(Rectangle wall) { world.walls[world.wallCount++] = wall; }

    int activeParticles() const {
        int count = 0;
        for (const Particle& p : world.particles) {
            count += p.active ? 1 : 0;
        }
        return count;
    }

    std::vector<float> pitchesOf(SoundCue cue) const {
        std::vector<float> pitches;
        for (const PlayedCue& played : cues) {
            if (played.cue == cue) {
                pitches.push_back(played.pitch);
            }
        }
        return pitches;
    }

private:
    static void record(void* context, SoundCue cue, float pitch) {
        static_cast<RoundFixture*>(context)->cues.push_back({cue, pitch});
    }
};
