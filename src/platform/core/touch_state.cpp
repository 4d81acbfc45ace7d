// Touch points in landing order. A finger that lands again under an id whose
// lifted point is still waiting for its frame gets a point of its own, so
// the lift and the new landing are both read.
#include "platform/core/touch_state.h"

namespace {

struct TouchPointState {
    int id;
    Vector2 position;  // game pixels
    bool lifted;
};

struct TouchState {
    TouchPointState points[kMaxTouchPoints];
    int count;
};

TouchState touches = {};
Rectangle screenArea = {0.0f, 0.0f, 0.0f, 0.0f};
float screenScale = 0.0f;

// The finger still on the glass under this id, or -1.
int liveIndex(int id) {
    for (int i = 0; i < touches.count; ++i) {
        if (touches.points[i].id == id && !touches.points[i].lifted) return i;
    }
    return -1;
}

void removeAt(int index) {
    for (int i = index + 1; i < touches.count; ++i) touches.points[i - 1] = touches.points[i];
    --touches.count;
}

bool validIndex(int index) { return index >= 0 && index < touches.count; }

}  // namespace

void touchPointDown(int id, Vector2 position) {
    const int index = liveIndex(id);
    if (index >= 0) {
        touches.points[index].position = position;
        return;
    }
    if (touches.count == kMaxTouchPoints) return;
    touches.points[touches.count++] = TouchPointState{id, position, false};
}

void touchPointMoved(int id, Vector2 position) {
    const int index = liveIndex(id);
    if (index >= 0) touches.points[index].position = position;
}

void touchPointUp(int id, Vector2 position) {
    const int index = liveIndex(id);
    if (index < 0) return;
    touches.points[index].position = position;
    touches.points[index].lifted = true;
}

void touchPointCancelled(int id) {
    const int index = liveIndex(id);
    if (index >= 0) removeAt(index);
}

void touchEndFrame() {
    for (int i = touches.count - 1; i >= 0; --i) {
        if (touches.points[i].lifted) removeAt(i);
    }
}

void touchReleaseAll() { touches = TouchState{}; }

int GetTouchPointCount() { return touches.count; }

int GetTouchPointId(int index) { return validIndex(index) ? touches.points[index].id : -1; }

Vector2 GetTouchPosition(int index) {
    return validIndex(index) ? touches.points[index].position : Vector2{0.0f, 0.0f};
}

bool IsTouchPointLifted(int index) { return validIndex(index) && touches.points[index].lifted; }

void touchSetScreen(Rectangle area, float unitsPerPixel) {
    screenArea = area;
    screenScale = unitsPerPixel;
}

Rectangle GetTouchScreenArea() { return screenArea; }

float GetTouchScreenScale() { return screenScale; }
