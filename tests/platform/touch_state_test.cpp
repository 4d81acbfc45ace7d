// The fingers as the layer keeps them between a backend's events and the
// frame that reads them: landing order, a lift seen for exactly one frame, a
// cancel that is no lift, and a full hand.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/core/touch_state.h"

namespace {

// Feeds finger events in through the touchPoint calls and reads the outcome back through the
// public getters. seen() copies the current list into plain values, and expectSeen() compares it
// entry by entry, so order counts as well as content. The list lives outside the tests, so the
// fixture empties it on both sides of each one. touchEndFrame() stands for the frame boundary,
// where lifted points leave and held ones stay.
struct Seen {
    int id;
    float x;
    bool lifted;
};

std::vector<Seen> seen() {
    std::vector<Seen> points;
    for (int i = 0; i < GetTouchPointCount(); ++i) {
        points.push_back({GetTouchPointId(i), GetTouchPosition(i).x, IsTouchPointLifted(i)});
    }
    return points;
}

void expectSeen(const std::vector<Seen>& want) {
    const std::vector<Seen> got = seen();
    // Stops this helper before it indexes past the shorter list; the calling test itself goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].x, want[i].x);
        EXPECT_EQ(got[i].lifted, want[i].lifted);
    }
}

class TouchState : public testing::Test {
protected:
    void SetUp() override { touchReleaseAll(); }
    void TearDown() override { touchReleaseAll(); }
};

TEST_F(TouchState, FingersAreListedInLandingOrderAndFollowTheirMoves) {
    touchPointDown(7, {10.0f, 0.0f});
    touchPointDown(3, {20.0f, 0.0f});
    touchPointMoved(7, {15.0f, 0.0f});
    touchPointMoved(99, {500.0f, 0.0f});  // never landed: nothing
    expectSeen({{7, 15.0f, false}, {3, 20.0f, false}});
    touchEndFrame();
    expectSeen({{7, 15.0f, false}, {3, 20.0f, false}});
}

TEST_F(TouchState, ATapBetweenTwoFramesIsReadForOneFrame) {
    touchPointDown(1, {10.0f, 0.0f});
    touchPointUp(1, {12.0f, 0.0f});
    // The point shows where the finger lifted, 12, not where it landed.
    expectSeen({{1, 12.0f, true}});
    touchEndFrame();
    expectSeen({});
}

TEST_F(TouchState, ACancelledFingerLeavesWithoutALift) {
    touchPointDown(1, {10.0f, 0.0f});
    touchPointDown(2, {20.0f, 0.0f});
    touchPointCancelled(1);
    expectSeen({{2, 20.0f, false}});
}

TEST_F(TouchState, AFingerLandingAgainUnderALiftedIdIsAPointOfItsOwn) {
    touchPointDown(4, {10.0f, 0.0f});
    touchPointUp(4, {10.0f, 0.0f});
    touchPointDown(4, {30.0f, 0.0f});
    // Two entries now share id 4. The move must reach the one still down, taking 30 to 35, and
    // leave the lifted one at 10.
    touchPointMoved(4, {35.0f, 0.0f});
    expectSeen({{4, 10.0f, true}, {4, 35.0f, false}});
    touchEndFrame();
    expectSeen({{4, 35.0f, false}});
}

TEST_F(TouchState, AFullHandIgnoresTheNextFingerUntilOneLifts) {
    for (int id = 0; id < kMaxTouchPoints; ++id) touchPointDown(id, {float(id), 0.0f});
    touchPointDown(100, {100.0f, 0.0f});
    EXPECT_EQ(GetTouchPointCount(), kMaxTouchPoints);
    EXPECT_NE(GetTouchPointId(kMaxTouchPoints - 1), 100);
    touchPointUp(0, {0.0f, 0.0f});
    // A lifted point stays listed until the frame ends, so its place is free only after this.
    touchEndFrame();
    touchPointDown(100, {100.0f, 0.0f});
    EXPECT_EQ(GetTouchPointCount(), kMaxTouchPoints);
    EXPECT_EQ(GetTouchPointId(kMaxTouchPoints - 1), 100);
}

TEST_F(TouchState, IndicesOutsideTheListReadAsNoFinger) {
    touchPointDown(5, {10.0f, 0.0f});
    // With one finger down only index 0 is valid, so 1 is the first index past the end.
    for (int index : {-1, 1, 50}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GetTouchPointId(index), -1);
        EXPECT_EQ(GetTouchPosition(index).x, 0.0f);
        EXPECT_FALSE(IsTouchPointLifted(index));
    }
}

}  // namespace
