// The controller state both backends report into: whatever a device says,
// the game reads sane values, and pad numbers come and go by the layer's rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/pad_state.h"

namespace {

// Reports are doubles, so the table can hold values that a float cannot. kHuge is the largest
// finite float, while 1e300 is finite only as a double.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHuge = std::numeric_limits<float>::max();

struct AxisCase {
    const char* name;
    int axis;
    double reported;
    float read;
};

// Finite values are clamped to -1..1, while NaN and the infinities fall back to the axis's rest, 0
// for a stick and -1 for a trigger. So 1e300 reads 1 but kInf reads 0 on a stick, and the two must
// be told apart before the value is narrowed to a float.
const AxisCase kAxisCases[] = {
    {"stick in travel", GAMEPAD_AXIS_LEFT_X, 0.25f, 0.25f},
    {"stick at full left", GAMEPAD_AXIS_LEFT_X, -1.0f, -1.0f},
    {"stick at full down", GAMEPAD_AXIS_RIGHT_Y, 1.0f, 1.0f},
    {"stick not a number", GAMEPAD_AXIS_LEFT_X, kNaN, 0.0f},
    {"stick not a number, negative", GAMEPAD_AXIS_LEFT_Y, -kNaN, 0.0f},
    {"stick infinite", GAMEPAD_AXIS_LEFT_Y, kInf, 0.0f},
    {"stick minus infinite", GAMEPAD_AXIS_RIGHT_X, -kInf, 0.0f},
    {"stick huge", GAMEPAD_AXIS_RIGHT_X, kHuge, 1.0f},
    {"stick huge negative", GAMEPAD_AXIS_RIGHT_Y, -kHuge, -1.0f},
    {"stick past a float's range", GAMEPAD_AXIS_LEFT_X, 1e300, 1.0f},
    {"stick past a float's range, negative", GAMEPAD_AXIS_LEFT_Y, -1e300, -1.0f},
    {"stick just past its travel", GAMEPAD_AXIS_LEFT_X, 1.00003f, 1.0f},
    {"stick a little past the other end", GAMEPAD_AXIS_LEFT_Y, -1.5f, -1.0f},
    {"trigger half pulled", GAMEPAD_AXIS_RIGHT_TRIGGER, 0.0f, 0.0f},
    {"trigger not a number: released", GAMEPAD_AXIS_RIGHT_TRIGGER, kNaN, -1.0f},
    {"trigger infinite: released", GAMEPAD_AXIS_LEFT_TRIGGER, kInf, -1.0f},
    {"trigger minus infinite: released", GAMEPAD_AXIS_LEFT_TRIGGER, -kInf, -1.0f},
    {"trigger past full", GAMEPAD_AXIS_LEFT_TRIGGER, 3.0f, 1.0f},
    {"trigger below rest", GAMEPAD_AXIS_RIGHT_TRIGGER, -2.0f, -1.0f},
};

// Pad state outlives a single test, so it is cleared on both sides. The last test here, for one,
// ends with every slot open.
class PadState : public ::testing::Test {
protected:
    void SetUp() override { padCloseAll(); }
    void TearDown() override { padCloseAll(); }
};

TEST(PadAxis, WhatADeviceReportsIsMadeSane) {
    for (const AxisCase& c : kAxisCases) {
        EXPECT_EQ(sanePadAxis(c.axis, c.reported), c.read) << c.name;
    }
}

TEST_F(PadState, TheGameReadsOnlySaneAxesWhateverCameBefore) {
    padOpen(0);
    for (const AxisCase& c : kAxisCases) {
        // No row expects 0.5, so a bad report that was merely ignored would leave 0.5 behind and
        // fail the comparison below.
        padAxis(0, c.axis, 0.5f);  // a sane value first: a bad one must not keep it either
        padAxis(0, c.axis, c.reported);
        const float read = GetGamepadAxisMovement(0, c.axis);
        EXPECT_TRUE(std::isfinite(read)) << c.name;
        EXPECT_EQ(read, c.read) << c.name;
    }
}

TEST_F(PadState, APadArrivesAtRest) {
    padOpen(2);
    ASSERT_TRUE(IsGamepadAvailable(2));
    for (int axis = 0; axis < kPadAxisSlots; ++axis) {
        EXPECT_EQ(GetGamepadAxisMovement(2, axis), padAxisRest(axis)) << axis;
    }
    // The loop only compares two functions of the layer with each other. These two lines pin the
    // rest values to actual numbers.
    EXPECT_EQ(padAxisRest(GAMEPAD_AXIS_LEFT_X), 0.0f);
    EXPECT_EQ(padAxisRest(GAMEPAD_AXIS_RIGHT_TRIGGER), -1.0f);
}

TEST_F(PadState, NumbersOutsideTheLayersChangeNothing) {
    padOpen(0);
    // Each list starts just below the valid range and just past its end, where an off-by-one check
    // would fail, then goes further out.
    const int badPads[] = {-1, kPadSlotCount, 400};
    const int badButtons[] = {-1, kPadButtonSlots, 64, 399};
    const int badAxes[] = {-1, kPadAxisSlots, 64};
    for (int pad : badPads) {
        padOpen(pad);
        padButton(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
        padAxis(pad, GAMEPAD_AXIS_LEFT_X, 1.0f);
        EXPECT_FALSE(IsGamepadAvailable(pad)) << pad;
        EXPECT_FALSE(IsGamepadButtonDown(pad, GAMEPAD_BUTTON_RIGHT_FACE_DOWN)) << pad;
        // A pad that is not there reads 0 on this axis, the same as a stick at rest.
        EXPECT_EQ(GetGamepadAxisMovement(pad, GAMEPAD_AXIS_LEFT_X), 0.0f) << pad;
    }
    for (int button : badButtons) {
        // Pad 0 is open, so only the button number can be the reason that nothing is recorded.
        padButton(0, button, true);
        EXPECT_FALSE(IsGamepadButtonDown(0, button)) << button;
        EXPECT_FALSE(IsGamepadButtonPressed(0, button)) << button;
    }
    for (int axis : badAxes) {
        padAxis(0, axis, 1.0f);
        EXPECT_EQ(GetGamepadAxisMovement(0, axis), 0.0f) << axis;
    }
    // Sweeps the valid slots of pad 0 as well: a bad number that was wrapped or written into a
    // neighbouring slot would show up as a held button here or a moved axis below.
    for (int button = 0; button < kPadButtonSlots; ++button) {
        EXPECT_FALSE(IsGamepadButtonDown(0, button)) << button;
    }
    for (int axis = 0; axis < kPadAxisSlots; ++axis) {
        EXPECT_EQ(GetGamepadAxisMovement(0, axis), padAxisRest(axis)) << axis;
    }
}

TEST_F(PadState, AButtonIsPressedUntilTheFrameEndsAndDownWhileHeld) {
    padOpen(1);
    // Starts a new frame, which drops the presses of the last one but keeps held buttons down.
    padBeginFrame();
    padButton(1, GAMEPAD_BUTTON_MIDDLE_RIGHT, true);
    padButton(1, GAMEPAD_BUTTON_MIDDLE_RIGHT, false);  // tapped within one frame
    EXPECT_TRUE(IsGamepadButtonPressed(1, GAMEPAD_BUTTON_MIDDLE_RIGHT));
    EXPECT_FALSE(IsGamepadButtonDown(1, GAMEPAD_BUTTON_MIDDLE_RIGHT));
    padBeginFrame();
    EXPECT_FALSE(IsGamepadButtonPressed(1, GAMEPAD_BUTTON_MIDDLE_RIGHT));
    // Held across frames and reported each frame, as a browser's pad is.
    padButton(1, GAMEPAD_BUTTON_LEFT_TRIGGER_1, true);
    // The press can be read straight after the report, with no frame in between.
    EXPECT_TRUE(IsGamepadButtonPressed(1, GAMEPAD_BUTTON_LEFT_TRIGGER_1));
    for (int frame = 0; frame < 3; ++frame) {
        padBeginFrame();
        // Reporting a button that is already down is not a new press. Only the change from up to
        // down counts, otherwise a pad polled each frame would press again every time.
        padButton(1, GAMEPAD_BUTTON_LEFT_TRIGGER_1, true);
        EXPECT_FALSE(IsGamepadButtonPressed(1, GAMEPAD_BUTTON_LEFT_TRIGGER_1)) << frame;
        EXPECT_TRUE(IsGamepadButtonDown(1, GAMEPAD_BUTTON_LEFT_TRIGGER_1)) << frame;
    }
    padButton(1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
    // Drops the press but keeps the button down, so a button already held when the pad connects
    // does not trigger an action.
    padForgetPresses(1);  // held as the pad arrived
    EXPECT_FALSE(IsGamepadButtonPressed(1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    EXPECT_TRUE(IsGamepadButtonDown(1, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
}

TEST_F(PadState, AFreedNumberIsNotGivenAgainBeforeTheNextFrame) {
    // padFreeSlot gives the lowest free number, so the two pads become 0 and 1.
    padOpen(padFreeSlot());
    padOpen(padFreeSlot());
    ASSERT_TRUE(IsGamepadAvailable(0));
    ASSERT_TRUE(IsGamepadAvailable(1));
    // Held while the pad closes, to show that closing also clears its buttons.
    padButton(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN, true);
    padClose(0);
    EXPECT_FALSE(IsGamepadAvailable(0));
    EXPECT_FALSE(IsGamepadButtonDown(0, GAMEPAD_BUTTON_RIGHT_FACE_DOWN));
    // Number 1 is in use and 0 was closed in this frame, which leaves 2. Holding 0 back lets the
    // game see one frame without that pad before another takes its number.
    EXPECT_EQ(padFreeSlot(), 2) << "number 0 went this frame";
    padBeginFrame();
    EXPECT_EQ(padFreeSlot(), 0);
    // Fills every slot, including number 1, which is still open. With none left the answer is -1,
    // a number that padOpen ignores, as tested above.
    for (int n = 0; n < kPadSlotCount; ++n) padOpen(n);
    EXPECT_EQ(padFreeSlot(), -1);
}

}  // namespace
