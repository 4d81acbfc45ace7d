// The browser's audio prints nothing to a terminal: nothing to quiet.
#include "platform/audio_probe.h"

void beginQuietDeviceProbe() {}

void endQuietDeviceProbe() {}
