// The browser's audio prints nothing to a terminal: nothing to quiet.
#include "platform/backend.h"

void beginQuietDeviceProbe() {}

void endQuietDeviceProbe() {}
