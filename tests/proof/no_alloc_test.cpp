// Nothing of the fixed step or the frame touches the heap. The counter itself
// is tested first, with every form of operator new, so that a zero from it
// means something; then the busiest World the game can hold is stepped and
// framed with the window open. The whole run and the soak count every one of
// their steps and frames as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "alloc_counter.h"
#include "chamber/chamber_setup.h"
#include "game/frame.h"
#include "game/step.h"

namespace {

struct alignas(64) Wide {
    char bytes[64];
};

// Each row allocates once and frees what it allocated.
struct AllocationCase {
    const char* what;
    void (*allocateOnce)();
};

// Through a volatile pointer, so the compiler cannot drop the pair.
void* volatile kept = nullptr;

const AllocationCase kAllocations[] = {
    {"operator new", [] { kept = ::operator new(24); ::operator delete(kept); }},
    {"operator new[]", [] { kept = ::operator new[](24); ::operator delete[](kept); }},
    {"nothrow new", [] { kept = ::operator new(24, std::nothrow); ::operator delete(kept); }},
    {"nothrow new[]", [] { kept = ::operator new[](24, std::nothrow); ::operator delete[](kept); }},
    {"aligned new", [] {
         kept = ::operator new(sizeof(Wide), std::align_val_t{alignof(Wide)});
         ::operator delete(kept, std::align_val_t{alignof(Wide)});
     }},
    {"aligned new[]", [] {
         kept = ::operator new[](3 * sizeof(Wide), std::align_val_t{alignof(Wide)});
         ::operator delete[](kept, std::align_val_t{alignof(Wide)});
     }},
    {"aligned nothrow new", [] {
         kept = ::operator new(sizeof(Wide), std::align_val_t{alignof(Wide)}, std::nothrow);
         ::operator delete(kept, std::align_val_t{alignof(Wide)});
     }},
    {"new expression", [] {
         int* p = new int(7);
         kept = p;
         delete p;
     }},
    {"std::vector", [] {
         std::vector<int> v(5, 1);
         kept = v.data();
     }},
};

TEST(AllocationCounter, CountsEveryFormOfOperatorNew) {
    for (const AllocationCase& c : kAllocations) {
        SCOPED_TRACE(c.what);
        startCountingAllocations();
        c.allocateOnce();
        EXPECT_EQ(stopCountingAllocations(), 1);
    }
}

TEST(AllocationCounter, CountsNothingOutsideTheWindow) {
    startCountingAllocations();
    stopCountingAllocations();
    kAllocations[0].allocateOnce();
    startCountingAllocations();
    EXPECT_EQ(stopCountingAllocations(), 0);
}

// The aligned forms keep their promise, and the blocks are usable.
TEST(AllocationCounter, AlignedBlocksAreAligned) {
    auto* w = new Wide[3];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % alignof(Wide), 0u);
    w[2].bytes[63] = 1;
    delete[] w;
}

// Every pool of the game at or near its capacity: sixteen Hosts firing from the
// first step, the sparks of a Round launched into the wall it stands against
// every step, and long steered flights that fill the trail.
class BusiestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        initWorld(world());
        startRun(world());
        setupChamber(world(), kChamberCount);
        refill();
    }
    World& world() { return *store; }

    // Outside the counting window: the Hosts the Round took come back, the
    // run never ends and the chamber never clears.
    void refill() {
        World& w = world();
        for (int i = 0; countActiveHosts(w) < kMaxHosts; ++i) {
            spawnHost(w, kSpawnPoints[i % kSpawnPointCount], i % kWeaponCount, false);
        }
        w.introTimer = 0.0f;
        w.clearTimer = 0.0f;
        w.integrity = 3;
        w.mode = GameMode::Playing;
    }

    void note() {
        int sparks = 0;
        int shots = 0;
        for (const Particle& p : world().particles) sparks += p.active ? 1 : 0;
        for (const HostShot& s : world().shots) shots += s.active ? 1 : 0;
        mostSparks = std::max(mostSparks, sparks);
        mostShots = std::max(mostShots, shots);
        longestTrail = std::max(longestTrail, world().round.trailCount);
    }

    // Pressed against the top edge and launching into it, or launched far to
    // the right and steered under focus, by turns of a second.
    InputFrame inputFor(int step) {
        InputFrame in = {};
        const bool intoTheWall = (step / 120) % 2 == 0;
        if (intoTheWall) {
            in.move = {0.0f, -1.0f};
            in.mouse = {world().body.pos.x, world().body.pos.y - 100.0f};
            in.launchPressed = true;
        } else {
            in.mouse = {1e6f, world().body.pos.y + ((step / 30) % 2 == 0 ? 3e5f : -3e5f)};
            in.launchPressed = step % 120 == 0;
            in.focusHeld = true;
        }
        return in;
    }

    std::unique_ptr<World> store = std::make_unique<World>();
    int mostSparks = 0;
    int mostShots = 0;
    int longestTrail = 0;
};

constexpr int kBusySteps = 12000;  // 100 s of game time

TEST_F(BusiestWorld, StepsWithoutTheHeap) {
    long allocations = 0;
    for (int step = 0; step < kBusySteps; ++step) {
        const InputFrame input = inputFor(step);
        startCountingAllocations();
        stepWorld(world(), input, kStep);
        allocations += stopCountingAllocations();
        note();
        refill();
    }
    EXPECT_EQ(allocations, 0);
    // Busy indeed: the spark pool full, the trail full, a shot per Host at least.
    EXPECT_EQ(mostSparks, kMaxParticles);
    EXPECT_EQ(longestTrail, kTrailLength);
    EXPECT_GE(mostShots, kMaxHosts);
}

TEST_F(BusiestWorld, FramesWithoutTheHeap) {
    FrameLoop loop = {};
    long allocations = 0;
    for (int frame = 0; frame < kBusySteps / 8; ++frame) {
        const InputFrame input = inputFor(frame * 8);
        FrameKeys keys = {};
        keys.keyboard.down[KEY_W] = input.move.y < 0.0f;
        keys.keyboard.buttonPressed[MOUSE_BUTTON_LEFT] = input.launchPressed;
        keys.keyboard.buttonDown[MOUSE_BUTTON_RIGHT] = input.focusHeld;
        keys.mouse = input.mouse;
        // Every so often a pause and a resume, and a restart.
        keys.keyboard.pressed[KEY_ESCAPE] = frame % 50 == 0 || frame % 50 == 1;
        keys.keyboard.pressed[KEY_R] = frame % 400 == 399;
        keys.keyboard.pressed[KEY_F1] = frame % 97 == 0;
        startCountingAllocations();
        runFrame(world(), loop, keys, 1.0f / 15.0f);
        allocations += stopCountingAllocations();
        note();
        refill();
    }
    EXPECT_EQ(allocations, 0);
    // One launch a frame: the spark pool fills less, but well past half.
    EXPECT_GT(mostSparks, kMaxParticles / 2);
    EXPECT_GE(mostShots, kMaxHosts);
}

}  // namespace
