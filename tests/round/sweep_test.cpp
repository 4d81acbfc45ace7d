// Swept tests and vector helpers: entry faces, normals, the tie rules and the
// thresholds that keep degenerate moves from producing contacts or NaNs.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "round/sweep.h"

namespace {

// Checks the sweeps from the single shape up to the whole arena: a circle against one rectangle,
// against the border and walls together, against the border with a running best, and against
// another circle. A contact time t is the fraction of the move from start to end, so 0 is the
// start and 1 the end. The tables hold moves whose times can be worked out by hand, and the
// parameterized tests run once per row. The vector helpers come last, with their fallbacks.
constexpr float kTol = 1e-4f;

// Googletest accepts only letters, digits and underscores in a parameterized test name, so other
// characters become underscores: "moving +x" turns into "moving__x". Names within one table must
// still differ after this, or they collide. The cast is needed because isalnum is undefined for
// negative char values.
std::string testName(const char* text) {
    std::string name;
    for (const char* c = text; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// The rectangle (60, 20, 10, 60) grown by radius 5 spans x 55..75, y 15..85.
constexpr Rectangle kRect = {60.0f, 20.0f, 10.0f, 60.0f};
constexpr float kRadius = 5.0f;

// A miss is expected to leave t at 0 and the normal at zero. A start inside the grown rectangle
// also gives t 0 and a zero normal, so only the hit flag tells these two apart.
struct RectCase {
    const char* name;
    Vector2 start;
    Vector2 end;
    bool hit;
    float t;
    Vector2 normal;
};

// Test listings show the case by its name, not as raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// The entry time is the later of the two axis entries, and its axis gives the normal. From (50, 0)
// to (70, 40), x reaches 55 at 5/20 = 0.25 and y reaches 15 at 15/40 = 0.375, so y wins. From (45,
// 5) to (65, 25) both give 0.5 and x wins. An axis with almost no motion is not divided by; it
// only asks whether the start lies within the grown range, edges included.
const RectCase kRectCases[] = {
    {"enters left face moving +x", {0, 50}, {100, 50}, true, 0.55f, {-1, 0}},
    {"enters right face moving -x", {100, 50}, {0, 50}, true, 0.25f, {1, 0}},
    {"enters top face moving +y", {65, 0}, {65, 100}, true, 0.15f, {0, -1}},
    {"enters bottom face moving -y", {65, 100}, {65, 0}, true, 0.15f, {0, 1}},
    {"starts inside moving +x", {65, 50}, {100, 50}, true, 0.0f, {0, 0}},
    {"starts inside moving -y", {65, 50}, {65, 0}, true, 0.0f, {0, 0}},
    {"starts inside the grown margin moving away", {57, 50}, {0, 50}, true, 0.0f, {0, 0}},
    {"no x motion left of the grown range", {40, 0}, {40, 100}, false, 0.0f, {0, 0}},
    {"no x motion right of the grown range", {80, 0}, {80, 100}, false, 0.0f, {0, 0}},
    {"no x motion inside the grown range tests y alone", {56, 0}, {56, 100}, true, 0.15f, {0, -1}},
    {"no x motion on the grown edge", {55, 0}, {55, 100}, true, 0.15f, {0, -1}},
    {"x motion below 1e-5 counts as none", {54.999996f, 0}, {55.000004f, 100}, false, 0.0f, {0, 0}},
    {"no y motion above the grown range", {0, 10}, {100, 10}, false, 0.0f, {0, 0}},
    {"no y motion inside the grown range tests x alone", {0, 84}, {100, 84}, true, 0.55f, {-1, 0}},
    {"stops short of the face", {0, 50}, {50, 50}, false, 0.0f, {0, 0}},
    {"touches the face exactly at the end", {0, 50}, {55, 50}, true, 1.0f, {-1, 0}},
    {"moving away from outside", {40, 50}, {0, 50}, false, 0.0f, {0, 0}},
    {"passes beside diagonally", {0, 0}, {100, 10}, false, 0.0f, {0, 0}},
    {"corner struck exactly diagonally: x normal wins", {45, 5}, {65, 25}, true, 0.5f, {-1, 0}},
    {"corner with y entered later: y normal", {50, 0}, {70, 40}, true, 0.375f, {0, -1}},
    {"corner with x entered later: x normal", {45, 10}, {65, 30}, true, 0.5f, {-1, 0}},
};

class SweepCircleRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(SweepCircleRect, FindsEarliestEntryAndItsNormal) {
    const RectCase& c = GetParam();
    const SweptHit h = sweepCircleRect(c.start, c.end, kRect, kRadius);
    EXPECT_EQ(h.hit, c.hit);
    EXPECT_NEAR(h.t, c.t, kTol);
    // Normals are compared exactly because their components are whole values, -1, 0 or 1, not
    // computed fractions.
    EXPECT_EQ(h.normal.x, c.normal.x);
    EXPECT_EQ(h.normal.y, c.normal.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, SweepCircleRect, ::testing::ValuesIn(kRectCases),
                         [](const ::testing::TestParamInfo<RectCase>& info) {
                             return testName(info.param.name);
                         });

// The arena (55, 112, 1170, 540) with a Round of radius 7.
World arenaWorld() {
    World world{};
    world.arena = kArena;
    return world;
}

// Unlike the single-rectangle test, a miss here expects t 2, which lies beyond the end of the
// move, so a contact at t 1 or less counts as earlier.
struct WallsCase {
    const char* name;
    Vector2 start;
    Vector2 end;
    int wallCount;
    Rectangle walls[2];
    bool hit;
    float t;
    Vector2 normal;
};

void PrintTo(const WallsCase& c, std::ostream* os) { *os << c.name; }

// With radius 7 the centre may move within x 62..1218 and y 119..645. From x 1200 to 1230 the
// right slab is met at 18/30 = 0.6. A wall with its top at 325 is met at y 318, which from 300 to
// 330 is also 0.6, and so makes a tie. Swapping the same two walls changes the expected normal,
// which shows that index order, not the axis, settles it.
const WallsCase kWallsCases[] = {
    {"nothing in reach: the empty result", {600, 365}, {610, 365}, 0, {}, false, 2.0f, {0, 0}},
    {"right border slab", {1200, 365}, {1230, 365}, 0, {}, true, 0.6f, {-1, 0}},
    {"top border slab", {600, 130}, {600, 100}, 0, {}, true, 11.0f / 30.0f, {0, 1}},
    {"left slab beats top slab at the corner on a tie",
     {70, 127}, {40, 97}, 0, {}, true, 8.0f / 30.0f, {1, 0}},
    {"slab beats a wall on a tie",
     {1200, 300}, {1230, 330}, 1, {{1100, 325, 200, 50}}, true, 0.6f, {-1, 0}},
    {"lower wall index wins a tie (x face first)",
     {600, 300}, {630, 330}, 2, {{625, 200, 50, 300}, {500, 325, 300, 50}}, true, 0.6f, {-1, 0}},
    {"lower wall index wins a tie (y face first)",
     {600, 300}, {630, 330}, 2, {{500, 325, 300, 50}, {625, 200, 50, 300}}, true, 0.6f, {0, -1}},
    {"earlier wall beats a later slab",
     {1100, 365}, {1230, 365}, 1, {{1150, 300, 20, 100}}, true, 43.0f / 130.0f, {-1, 0}},
};

class SweepWalls : public ::testing::TestWithParam<WallsCase> {};

TEST_P(SweepWalls, TakesEarliestContactWithBorderFirstOnTies) {
    const WallsCase& c = GetParam();
    World world = arenaWorld();
    for (int i = 0; i < c.wallCount; ++i) {
        world.walls[i] = c.walls[i];
    }
    // Must match the number of rectangles copied, since the walls to sweep are taken from this
    // count.
    world.wallCount = c.wallCount;
    const SweptHit h = sweepWalls(world, c.start, c.end, 7.0f);
    EXPECT_EQ(h.hit, c.hit);
    EXPECT_NEAR(h.t, c.t, kTol);
    EXPECT_EQ(h.normal.x, c.normal.x);
    EXPECT_EQ(h.normal.y, c.normal.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, SweepWalls, ::testing::ValuesIn(kWallsCases),
                         [](const ::testing::TestParamInfo<WallsCase>& info) {
                             return testName(info.param.name);
                         });

TEST(SweepBorder, ComparesTimesOnlyNotTheRunningBestsHitFlag) {
    const World world = arenaWorld();
    // The right slab is struck at t 0.6.
    struct Row {
        SweptHit seed;
        bool replaced;
    };
    // The slab contact has normal (-1, 0), while the seeds that must survive carry (0, 1), so the
    // normal shows which contact was kept even when both times are 0.6.
    const Row rows[] = {
        {{false, 2.0f, {0, 0}}, true},
        {{true, 1.5f, {0, 0}}, true},   // a seed above 1 is beaten even when flagged
        {{true, 0.3f, {0, 1}}, false},  // an earlier best stays
        {{true, 0.6f, {0, 1}}, false},  // an equal time does not replace
    };
    for (const Row& row : rows) {
        SweptHit best = row.seed;
        // The running best is both input and output: it is overwritten only by a strictly earlier
        // time.
        sweepBorder(world, {1200, 365}, {1230, 365}, 7.0f, best);
        if (row.replaced) {
            EXPECT_TRUE(best.hit);
            EXPECT_NEAR(best.t, 0.6f, kTol);
            EXPECT_EQ(best.normal.x, -1.0f);
        } else {
            // Exact equality is right here, because a seed that is not replaced must come back
            // unchanged.
            EXPECT_EQ(best.t, row.seed.t);
            EXPECT_EQ(best.normal.y, 1.0f);
        }
    }
}

// The time is checked on hits only; on a miss its value is left open.
struct CircleCase {
    const char* name;
    Vector2 start;
    Vector2 end;
    bool hit;
    float t;
};

void PrintTo(const CircleCase& c, std::ostream* os) { *os << c.name; }

// Against a circle of combined radius 5 centred at (55, 0).
const CircleCase kCircleCases[] = {
    {"fast move through the centre line", {0, 0}, {100, 0}, true, 0.5f},
    {"start inside with a zero-length move", {55, 2}, {55, 2}, true, 0.0f},
    {"start exactly touching with a zero-length move", {50, 0}, {50, 0}, true, 0.0f},
    {"start inside moving away", {53, 0}, {0, 0}, true, 0.0f},
    {"tiny move from outside that would touch", {49.9996f, 0}, {50.0004f, 0}, false, 0.0f},
    {"moving apart", {45, 0}, {0, 0}, false, 0.0f},
    {"passing beside", {0, 10}, {100, 10}, false, 0.0f},
    {"stopping short", {0, 0}, {40, 0}, false, 0.0f},
    {"touching exactly at the end", {0, 0}, {50, 0}, true, 1.0f},
};

class SweepCircleCircle : public ::testing::TestWithParam<CircleCase> {};

// The first of the two crossings counts: from x 0 to 100 the circle is entered at 50 and left at
// 60, so t is 0.5 and not 0.6. A start within or on the radius is a hit at t 0 even for a move of
// zero length, which has no direction to solve for. The move of 0.0008 from just outside would
// touch halfway but counts as too short.
TEST_P(SweepCircleCircle, ReportsEarlierRootWithinTheSegment) {
    const CircleCase& c = GetParam();
    // Starts outside the valid range, so a hit that forgot to write t would fail.
    float t = -1.0f;
    const bool hit = sweepCircleCircle(c.start, c.end, {55, 0}, 5.0f, t);
    EXPECT_EQ(hit, c.hit);
    if (c.hit) {
        EXPECT_NEAR(t, c.t, 0.001f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SweepCircleCircle, ::testing::ValuesIn(kCircleCases),
                         [](const ::testing::TestParamInfo<CircleCase>& info) {
                             return testName(info.param.name);
                         });

struct VectorCase {
    const char* name;
    Vector2 result;
    Vector2 expected;
};

TEST(VectorHelpers, ValuesAndFallbacks) {
    // Points almost straight against the axis (1, 0), with a dot product of about -0.995. The lift
    // adds the missing 1.135 along the axis, giving (0.14, 0.0995), and normalising that yields
    // the expected (0.8151, 0.5793).
    const Vector2 back = normalize({-1.0f, 0.1f});
    // A unit vector whose dot product with (1, 0) is 0.14, the limit itself, so it must come back
    // as it is.
    const Vector2 steep = {0.14f, std::sqrt(1.0f - 0.14f * 0.14f)};
    // The 1e-4 threshold belongs to normalizeOr; normalize still scales a vector of length 1e-5 up
    // to (1, 0) and returns zero only for zero input. In the last row the lift of 0.14 turns
    // (-0.14, 0) into (0, 0), which has no direction, hence the axis itself.
    const VectorCase rows[] = {
        {"normalizeOr of (3, 4)", normalizeOr({3, 4}, {9, 9}), {0.6f, 0.8f}},
        {"normalizeOr below 1e-4 gives the fallback", normalizeOr({0.00005f, 0}, {0, 1}), {0, 1}},
        {"normalizeOr does not normalise the fallback", normalizeOr({0, 0}, {0, 2}), {0, 2}},
        {"normalizeOr just above 1e-4", normalizeOr({0.0002f, 0}, {0, 1}), {1, 0}},
        {"normalize of zero", normalize({0, 0}), {0, 0}},
        {"normalize of (0, -5)", normalize({0, -5}), {0, -1}},
        {"normalize of a tiny vector", normalize({0.00001f, 0}), {1, 0}},
        {"ensureAlong keeps v already along the axis", ensureAlong({0.6f, 0.8f}, {1, 0}, 0.14f),
         {0.6f, 0.8f}},
        {"ensureAlong keeps v exactly at minDot", ensureAlong(steep, {1, 0}, 0.14f), steep},
        {"ensureAlong lifts v pointing into the surface", ensureAlong(back, {1, 0}, 0.14f),
         {0.81510f, 0.57932f}},
        {"ensureAlong lifts v running along the surface", ensureAlong({0, 1}, {1, 0}, 0.14f),
         {0.14f / std::sqrt(1.0196f), 1.0f / std::sqrt(1.0196f)}},
        {"ensureAlong falls back to the axis when the lift cancels v",
         ensureAlong({-0.14f, 0}, {1, 0}, 0.0f), {1, 0}},
    };
    for (const VectorCase& row : rows) {
        EXPECT_NEAR(row.result.x, row.expected.x, kTol) << row.name;
        EXPECT_NEAR(row.result.y, row.expected.y, kTol) << row.name;
    }
}

}  // namespace
