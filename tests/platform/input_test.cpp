// Keyboard, mouse and close requests, driven through the real event queue:
// synthetic SDL events are read by EndDrawing like a device's.
#include <functional>

#include "platform/platform_testing.h"
#include "render_fixture.h"

namespace {

using InputTest = PlatformTest;

// Runs one empty frame. EndDrawing reads the queued events, so whatever a test pushes before this
// call shows in the key, mouse and close state after it.
void frame() {
    BeginDrawing();
    EndDrawing();
}

// Scans key codes 0 to 511, so a press that also marks a second key gives 2 instead of 1.
int keysDown() {
    int n = 0;
    for (int key = 0; key < 512; ++key) n += IsKeyDown(key) ? 1 : 0;
    return n;
}

TEST_F(InputTest, KeyIsPressedForExactlyOneFrameAndDownWhileHeld) {
    const int keys[] = {KEY_W, KEY_A, KEY_S, KEY_D, KEY_R, KEY_SPACE, KEY_ENTER, KEY_KP_ENTER,
                        KEY_ESCAPE, KEY_F1, KEY_F11, KEY_LEFT_ALT, KEY_RIGHT_ALT};
    frame();
    for (int key : keys) {
        // Pushing only queues the event. The key state must stay as it was until EndDrawing reads
        // the queue.
        testingPushKey(key, true);
        EXPECT_FALSE(IsKeyPressed(key)) << key << ": seen before the frame ended";
        frame();
        EXPECT_TRUE(IsKeyPressed(key)) << key;
        EXPECT_TRUE(IsKeyDown(key)) << key;
        // A count of 1 shows that the key before this one in the list was let go, and that pairs
        // such as KEY_ENTER and KEY_KP_ENTER stay separate.
        EXPECT_EQ(keysDown(), 1) << key;
        frame();
        EXPECT_FALSE(IsKeyPressed(key)) << key;
        EXPECT_TRUE(IsKeyDown(key)) << key;
        testingPushKey(key, false);
        frame();
        EXPECT_FALSE(IsKeyDown(key)) << key;
        EXPECT_FALSE(IsKeyPressed(key)) << key;
    }
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillCountsAsPressed) {
    frame();
    // Both events are read by the same EndDrawing, which leaves the key up. Comparing the held
    // state of two frames would miss this tap, so the press has to be recorded from the event
    // itself.
    testingPushKey(KEY_SPACE, true);
    testingPushKey(KEY_SPACE, false);
    testingPushMouseButton(MOUSE_BUTTON_LEFT, true);
    testingPushMouseButton(MOUSE_BUTTON_LEFT, false);
    frame();
    EXPECT_TRUE(IsKeyPressed(KEY_SPACE));
    EXPECT_FALSE(IsKeyDown(KEY_SPACE));
    EXPECT_TRUE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
    EXPECT_FALSE(IsMouseButtonDown(MOUSE_BUTTON_LEFT));
    frame();
    EXPECT_FALSE(IsKeyPressed(KEY_SPACE));
    EXPECT_FALSE(IsMouseButtonPressed(MOUSE_BUTTON_LEFT));
}

TEST_F(InputTest, MouseButtonsAndPositionInWindowPixels) {
    frame();
    testingPushMouseMove(300.0f, 200.0f);
    frame();
    EXPECT_EQ(GetMousePosition().x, 300.0f);
    EXPECT_EQ(GetMousePosition().y, 200.0f);
    for (int button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE}) {
        testingPushMouseButton(button, true);
        frame();
        EXPECT_TRUE(IsMouseButtonPressed(button)) << button;
        EXPECT_TRUE(IsMouseButtonDown(button)) << button;
        for (int other : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE}) {
            if (other != button) {
                EXPECT_FALSE(IsMouseButtonDown(other)) << button << "/" << other;
            }
        }
        frame();
        EXPECT_FALSE(IsMouseButtonPressed(button)) << button;
        EXPECT_TRUE(IsMouseButtonDown(button)) << button;
        testingPushMouseButton(button, false);
        frame();
        EXPECT_FALSE(IsMouseButtonDown(button)) << button;
    }
    // The pointer has not moved since the first push, so the button events must leave its position
    // alone.
    EXPECT_EQ(GetMousePosition().x, 300.0f);
}

struct CloseCase {
    const char* name;
    int exitKey;
    std::function<void()> push;
    bool closes;
};

TEST_F(InputTest, WindowClosesOnCloseRequestsButNotOnEscapeWithoutAnExitKey) {
    const CloseCase cases[] = {
        {"quit request", 0, [] { testingPushQuit(); }, true},
        {"window close button", 0, [] { testingPushWindowClose(); }, true},
        {"ESC with exit key 0", 0, [] { testingPushKey(KEY_ESCAPE, true); }, false},
        {"ESC as the exit key", KEY_ESCAPE, [] { testingPushKey(KEY_ESCAPE, true); }, true},
    };
    for (const CloseCase& c : cases) {
        openTestWindow();
        // Has to follow openTestWindow, which sets the exit key to 0 whenever it creates a window.
        SetExitKey(c.exitKey);
        frame();
        ASSERT_FALSE(WindowShouldClose()) << c.name;
        c.push();
        frame();
        EXPECT_EQ(WindowShouldClose(), c.closes) << c.name;
        // No new request is pushed for this frame, so the answer must be remembered from the one
        // before.
        frame();
        EXPECT_EQ(WindowShouldClose(), c.closes) << c.name << ": the request stays";
        // The third case leaves the window open with ESC held. Without this release, the fourth
        // case would push ESC while it is already down.
        testingPushKey(KEY_ESCAPE, false);
        frame();
        SetExitKey(0);
        // openTestWindow returns early while a window is ready, so a window with a pending close
        // request must be closed here or the next case would start with that request.
        if (WindowShouldClose()) CloseWindow();
    }
    openTestWindow();
    EXPECT_FALSE(WindowShouldClose()) << "a reopened window starts afresh";
}

}  // namespace
