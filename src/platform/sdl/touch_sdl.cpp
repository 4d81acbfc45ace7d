// The desktop reads no touch screens: the shared touch state stays empty
// (touch_state.cpp), and the mouse is always the main pointer.
#include "platform/platform.h"

bool IsTouchScreenPrimary() { return false; }
