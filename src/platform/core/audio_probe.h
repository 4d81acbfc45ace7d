// Looking for the sound device without the sound libraries' own chatter. On a
// machine without a sound card, ALSA and OpenAL Soft each print why the
// default device would not open (nine lines on a bare Debian); the layer says
// it once, in its own line. Internal to the platform layer: InitAudioDevice
// calls the pair around opening the device.
#pragma once

void beginQuietDeviceProbe();
void endQuietDeviceProbe();
