// The browser's audio prints nothing to a terminal: nothing to quiet.
#include "platform/core/audio_probe.h"

void beginQuietDeviceProbe() {}

void endQuietDeviceProbe() {}
