// Shared pieces of the simulation tests: a World at program start held by the
// fixture (so on the heap, not the stack), a count of generator draws between
// two states, and a recorder of the cues the game asks for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "audio/cues.h"
#include "chamber/random.h"
#include "game/world.h"

// How many draws lead from one generator state to another; -1 when more than
// `limit`.
inline int drawsBetween(uint32_t from, uint32_t to, int limit = 100000) {
    static World scratch;
    scratch.rngState = from;
    for (int n = 0; n <= limit; ++n) {
        if (scratch.rngState == to) {
            return n;
        }
        nextRandom(scratch);
    }
    return -1;
}

struct PlayedCue {
    SoundCue cue;
    float pitch;
};

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        initWorld(world);
        setCueListener(&SimTest::recordCue, &cues);
    }
    void TearDown() override { setCueListener(nullptr, nullptr); }

    // An empty arena: no walls, Hosts, shots or sparks, body at rest.
    void emptyPlayingWorld() {
        initWorld(world);
        world.mode = GameMode::Playing;
        world.integrity = 3;
        world.chamber = 1;
        world.body.pos = {155.0f, 365.0f};
        world.body.prevPos = world.body.pos;
        world.body.aim = {1.0f, 0.0f};
    }

    int activeParticles() const {
        int n = 0;
        for (const Particle& p : world.particles) {
            n += p.active ? 1 : 0;
        }
        return n;
    }
    int activeShots() const {
        int n = 0;
        for (const HostShot& s : world.shots) {
            n += s.active ? 1 : 0;
        }
        return n;
    }

    World world;
    std::vector<PlayedCue> cues;

private:
    static void recordCue(void* context, SoundCue cue, float pitch) {
        static_cast<std::vector<PlayedCue>*>(context)->push_back({cue, pitch});
    }
};
