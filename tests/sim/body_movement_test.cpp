// The blocked-position test and the body walking under W, A, S, D.
#include <cmath>

#include "chamber/chamber_setup.h"
#include "game/step.h"
#include "sim_fixture.h"

namespace {

// Tests where a circle may stand and how the body moves among such places. The table drives
// isBlocked directly with points on and just beside each edge; the other tests send input through
// stepWorld and read position, previous position and aim from the shared world. The final test
// walks the body through each chamber and measures its clearance independently of isBlocked.
struct BlockedCase {
    const char* what;
    Vector2 p;
    float r;
    bool blocked;
};

// Arena (55, 112, 1170, 540) and one wall (400, 300, 50, 40).
const BlockedCase kBlockedCases[] = {
    {"on the inset left edge", {73.0f, 300.0f}, 18.0f, false},
    {"just past the inset left edge", {72.99f, 300.0f}, 18.0f, true},
    {"on the inset right edge", {1207.0f, 300.0f}, 18.0f, false},
    {"just past the inset right edge", {1207.01f, 300.0f}, 18.0f, true},
    {"on the inset top edge", {600.0f, 130.0f}, 18.0f, false},
    {"just past the inset top edge", {600.0f, 129.99f}, 18.0f, true},
    {"on the inset bottom edge", {600.0f, 634.0f}, 18.0f, false},
    {"just past the inset bottom edge", {600.0f, 634.01f}, 18.0f, true},
    {"on the grown wall's left edge", {390.0f, 320.0f}, 10.0f, true},
    {"left of the grown wall", {389.99f, 320.0f}, 10.0f, false},
    {"on the grown wall's right edge", {460.0f, 320.0f}, 10.0f, false},
    {"inside the grown wall's right edge", {459.99f, 320.0f}, 10.0f, true},
    {"on the grown wall's top edge", {420.0f, 290.0f}, 10.0f, true},
    {"on the grown wall's bottom edge", {420.0f, 350.0f}, 10.0f, false},
    {"in the square corner, 11.3 px from the wall", {392.0f, 292.0f}, 10.0f, true},
    {"free centre of the arena", {700.0f, 500.0f}, 18.0f, false},
};

class BodyMovementTest : public SimTest {
protected:
    void SetUp() override {
        SimTest::SetUp();
        emptyPlayingWorld();
    }
    // Holds one input for the given number of fixed steps; 120 steps make one second.
    void walk(Vector2 move, int steps) {
        InputFrame input = {};
        input.move = move;
        input.mouse = {1000.0f, 365.0f};
        for (int i = 0; i < steps; ++i) {
            stepWorld(world, input, kStep);
        }
    }
};

TEST_F(BodyMovementTest, BlockedTestUsesInsetEdgesAndSquareGrownWalls) {
    world.walls[0] = {400.0f, 300.0f, 50.0f, 40.0f};
    world.wallCount = 1;
    for (const BlockedCase& c : kBlockedCases) {
        EXPECT_EQ(isBlocked(world, c.p, c.r), c.blocked) << c.what;
    }
}

TEST_F(BodyMovementTest, BlockedTestReadsOnlyTheWallsInUse) {
    world.walls[0] = {400.0f, 300.0f, 50.0f, 40.0f};
    // The rectangle stays in slot 0 while the count is zero, so a leftover wall must not block.
    world.wallCount = 0;
    EXPECT_FALSE(isBlocked(world, {420.0f, 320.0f}, 10.0f));
}

struct WalkCase {
    const char* keys;
    Vector2 move;
    Vector2 expectedDelta;  // after one second
};

// A diagonal has the same total speed as a straight walk, so each axis gets 215 / 1.414, about 152
// px per second.
constexpr float kDiagonal = 215.0f / 1.41421356f;

const WalkCase kWalkCases[] = {
    {"D", {1.0f, 0.0f}, {215.0f, 0.0f}},
    {"W", {0.0f, -1.0f}, {0.0f, -215.0f}},
    {"W+D", {1.0f, -1.0f}, {kDiagonal, -kDiagonal}},
    {"S+A", {-1.0f, 1.0f}, {-kDiagonal, kDiagonal}},
    {"none", {0.0f, 0.0f}, {0.0f, 0.0f}},
};

TEST_F(BodyMovementTest, WalksAt215PixelsPerSecondDiagonalsIncluded) {
    for (const WalkCase& c : kWalkCases) {
        SCOPED_TRACE(c.keys);
        // Each row starts from a fresh world, so nothing carries over from the previous walk.
        emptyPlayingWorld();
        world.body.pos = world.body.prevPos = {640.0f, 380.0f};
        walk(c.move, 120);
        EXPECT_NEAR(world.body.pos.x - 640.0f, c.expectedDelta.x, 0.02f);
        EXPECT_NEAR(world.body.pos.y - 380.0f, c.expectedDelta.y, 0.02f);
    }
}

TEST_F(BodyMovementTest, PrevPosAndAimFollowTheStep) {
    world.body.pos = {640.0f, 380.0f};
    InputFrame input = {};
    input.move = {1.0f, 0.0f};
    // The pointer's x is where the body arrives after one step, 640 + 1.79, so the new aim is
    // straight down. Aiming from the old position would give an x of about 0.018, well outside the
    // tolerance.
    input.mouse = {640.0f + 215.0f / 120.0f, 480.0f};
    stepWorld(world, input, kStep);
    EXPECT_EQ(world.body.prevPos.x, 640.0f);
    EXPECT_NEAR(world.body.aim.x, 0.0f, 1e-4f) << "aimed from where the body now stands";
    EXPECT_NEAR(world.body.aim.y, 1.0f, 1e-4f);

    input.move = {0.0f, 0.0f};
    // Pointer and body coincide, which leaves no direction to aim in.
    input.mouse = world.body.pos;
    const Vector2 aim = world.body.aim;
    stepWorld(world, input, kStep);
    EXPECT_EQ(world.body.aim.x, aim.x) << "a pointer on the body keeps the aim";
    EXPECT_EQ(world.body.aim.y, aim.y);
}

TEST_F(BodyMovementTest, SlidesAlongAWallItIsPushedInto) {
    world.walls[0] = {475.0f, 220.0f, 34.0f, 170.0f};
    world.wallCount = 1;
    world.body.pos = {440.0f, 250.0f};
    walk({1.0f, 1.0f}, 60);
    // The body's centre must stop at 475 - 18 = 457. A blocked x move is dropped whole, so it may
    // rest short of that by less than one step, while y keeps its full diagonal speed.
    EXPECT_LE(world.body.pos.x, 457.0f);
    EXPECT_GT(world.body.pos.x, 457.0f - 215.0f / 120.0f);
    EXPECT_NEAR(world.body.pos.y, 250.0f + 60.0f * kDiagonal / 120.0f, 0.01f);
}

// Distance from a point to a rectangle's nearest point.
float distanceToRect(Vector2 p, Rectangle r) {
    // On each axis at most one of the two differences is positive; both are zero when the point
    // lies within that span, so a point inside the rectangle has distance 0.
    const float dx = fmaxf(fmaxf(r.x - p.x, 0.0f), p.x - (r.x + r.width));
    const float dy = fmaxf(fmaxf(r.y - p.y, 0.0f), p.y - (r.y + r.height));
    return sqrtf(dx * dx + dy * dy);
}

TEST_F(BodyMovementTest, NeverComesWithin18PixelsOfAWallOrTheEdge) {
    const Vector2 moves[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int chamber = 1; chamber <= kChamberCount; ++chamber) {
        SCOPED_TRACE(chamber);
        setupChamber(world, chamber);
        // Has to follow setupChamber, so that the body walks among the walls alone.
        for (Host& h : world.hosts) h.active = false;
        InputFrame input = {};
        input.mouse = {1000.0f, 365.0f};
        // Long pushes in each of eight directions, in a changing order, so the
        // body ends up against edges, faces and corners.
        for (int leg = 0; leg < 48; ++leg) {
            // Since 5 and 8 share no factor, any eight legs in a row use all eight directions.
            // Chamber 1 starts with indices 1, 6, 3, 0, and each chamber begins at a different
            // one.
            input.move = moves[(leg * 5 + chamber) % 8];
            for (int i = 0; i < 180; ++i) {
                stepWorld(world, input, kStep);
                const Vector2 p = world.body.pos;
                ASSERT_GE(p.x - world.arena.x, 18.0f);
                ASSERT_GE(world.arena.x + world.arena.width - p.x, 18.0f);
                ASSERT_GE(p.y - world.arena.y, 18.0f);
                ASSERT_GE(world.arena.y + world.arena.height - p.y, 18.0f);
                for (int w = 0; w < world.wallCount; ++w) {
                    // Measures true distance, which at corners is more lenient than the square
                    // test in isBlocked.
                    ASSERT_GE(distanceToRect(p, world.walls[w]), 18.0f) << "wall " << w;
                }
            }
        }
    }
}

}  // namespace
