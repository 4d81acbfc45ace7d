// Beside the contract (platform.h), for the tests and benchmarks and never
// the game: synthetic input that goes through the real SDL event queue (so
// it is read by the next EndDrawing exactly like a real device), and views
// of what the layer actually drew. The desktop backend defines them
// (sdl/testing_sdl.cpp).
#pragma once

#include "platform/platform.h"
#include "platform/core/present_rect.h"

// Queue a key going down or up, by key code (KEY_A, KEY_ESCAPE, ...).
// Key codes with no physical key are ignored.
void testingPushKey(int key, bool down);
// Queue a mouse move to window pixel (x, y): screen units of the window,
// which GetMousePosition maps into the drawing.
void testingPushMouseMove(float x, float y);
// Queue a mouse button going down or up, by button code, at the last mouse position.
void testingPushMouseButton(int button, bool down);
// The pointer in window units, as the last event placed it.
Vector2 testingMouseInWindow();
// Queue what the window system says when the player leaves the window or
// comes back to it, as the window's own events.
enum TestingWindowEvent {
    TESTING_FOCUS_GAINED,
    TESTING_FOCUS_LOST,
    TESTING_MINIMIZED,
    TESTING_RESTORED,
    TESTING_HIDDEN,
    TESTING_SHOWN,
    TESTING_EXPOSED,  // part of the window must be drawn again (uncovered)
};
void testingPushWindowEvent(TestingWindowEvent event);
// Frames EndDrawing has put on the window since it opened.
long testingPresentedFrames();
// Frames EndDrawing slept through instead of presenting, the window being
// minimised or hidden, since it opened.
long testingOffScreenSleeps();
// Queue the application quit request (SDL_QUIT) or the window's close button.
void testingPushQuit();
void testingPushWindowClose();

// A virtual controller of the standard layout, plugged in as a real one is:
// the layer sees it arrive when the next frame's input is read. Returns its
// handle, -1 when none could be made. Its buttons and axes take the layer's
// numbers and ranges; a new one rests with its triggers released. Changes are
// seen when a frame's input is read. The joystick hint that lets a window
// without the keyboard focus read controllers must be set before the window
// opens (SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1): test windows never get it.
int testingPlugPad();
void testingUnplugPad(int pad);
void testingSetPadButton(int pad, int button, bool down);
void testingSetPadAxis(int pad, int axis, float value);

// Samples per pixel of the frame the game draws into; 0 when single-sample.
int testingMsaaSamples();
// FLAG_MSAA_4X_HINT makes the layer draw smooth shape edges itself; with
// this on (before InitWindow) it asks for a 4x multisampled scene instead,
// the other way of smoothing them.
void testingUseMultisampling(bool on);
// Whether shapes are drawn with the layer's own smooth edges.
bool testingSmoothEdges();
// Keeps a copy of every frame EndDrawing presents, for
// testingLoadPresentedFrame; off by default, as it costs a copy per frame.
// Lasts across windows.
void testingKeepPresentedFrames(bool keep);
// The last frame EndDrawing presented (kept as above), resolved to one
// sample per pixel, rows top-first (upright): the whole drawable, bars
// included, at its size in pixels. Empty (data null) without a window,
// before the first EndDrawing, or when frames are not kept.
// UnloadImage it.
Image testingLoadPresentedFrame();
// Waits until the GL has finished every frame submitted so far.
void testingFinishFrames();
// Vertices the batch has taken since the window opened (three a triangle;
// wholly transparent triangles, which are dropped, not counted).
long testingVerticesDrawn();
// Since the window opened: pixels written, a pixel counted again for every
// triangle drawn over it (what filling costs is paid per such pixel), and the draws
// the batch made. Triangles still waiting in the batch are not counted yet.
// Pixels are counted only while testingCountPixels(true) holds (off in play:
// it costs every frame); it lasts across windows.
void testingCountPixels(bool on);
double testingPixelsFilled();
long testingDrawCalls();

// Resizes the window's client area (screen units), as the player dragging
// its border would; the next frames see the new size.
void testingResizeWindow(int width, int height);
// The window's size in screen units and its drawable's in pixels, now.
struct TestingWindowSizes {
    PixelSize window;
    PixelSize drawable;
};
TestingWindowSizes testingWindowSizes();
// The buffer the frame is drawn into, in pixels: the picture's size on the
// window, the drawing size on a smaller window, or the cap.
PixelSize testingSceneBufferSize();
// Caps that buffer lower than the layer would, to make presenting scale;
// 0 x 0 lifts the cap.
void testingLimitScene(int maxWidth, int maxHeight);
// GL errors raised since the last call (and clears them).
int testingTakeGlErrors();

// What a browser does when it takes the GL context away and gives it back:
// every GL object is forgotten (here they stay behind in the still-working
// context, unused), then made again as a restored context has them made.
// testingRestoreGraphics returns what that did.
void testingLoseGraphics();
bool testingRestoreGraphics();
