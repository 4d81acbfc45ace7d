// The generator: its sequence from the process seed and the 24-bit mapping of
// a draw into a range, both ends included.
#include "sim_fixture.h"

namespace {

using RandomTest = SimTest;

TEST_F(RandomTest, FirstValuesAfterTheSeed) {
    const uint32_t expected[] = {0x9a9f01a9u, 0x2fe9837cu, 0xef479b5fu, 0x99a2dc69u};
    ASSERT_EQ(world.rngState, 0xc0ffee17u);
    for (uint32_t value : expected) {
        EXPECT_EQ(nextRandom(world), value);
        EXPECT_EQ(world.rngState, value);
    }
}

struct RangeCase {
    uint32_t state;      // state before the draw
    uint32_t next;       // the state the draw moves to
    float lo, hi;
    float expected;
};

// The first two states lead to low 24 bits all zero and all one: u is exactly
// 0 and exactly 1, so both ends of any range can come out.
const RangeCase kRangeCases[] = {
    {0x1ba00d00u, 0x5a000000u, 0.45f, 1.40f, 0.45f},
    {0x17bcda67u, 0x12ffffffu, 0.45f, 1.40f, 1.40f},
    {0x1ba00d00u, 0x5a000000u, -3.0f, 5.0f, -3.0f},
    {0x17bcda67u, 0x12ffffffu, 0.0f, 6.2831855f, 6.2831855f},
    // Only the low 24 bits count: 0x9f01a9 of the seed's first value.
    {0xc0ffee17u, 0x9a9f01a9u, 0.0f, 1.0f, 10420649.0f / 16777215.0f},
    {0xc0ffee17u, 0x9a9f01a9u, 10.0f, 20.0f, 10420649.0f / 16777215.0f * 10.0f + 10.0f},
};

TEST_F(RandomTest, RangeMapsTheLow24BitsWithBothEndsReachable) {
    for (const RangeCase& c : kRangeCases) {
        world.rngState = c.state;
        EXPECT_EQ(randomRange(world, c.lo, c.hi), c.expected) << std::hex << c.state;
        EXPECT_EQ(world.rngState, c.next) << "one draw is one step";
    }
}

}  // namespace
